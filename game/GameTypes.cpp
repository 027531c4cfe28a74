#include "game/GameTypes.h"

#include "game/flow/FlowTypes.h"
#include "platform/runtime/registry.h"

void RegisterGameTypes() { TypeRegistry::Global().RegisterModule("flow", RegisterFlowTypes); }
