#include "game/GameTypes.h"

#include "game/flow/FlowTypes.h"
#include "game/services/RemoteConfigRegistration.h"
#include "platform/runtime/registry.h"

void RegisterGameTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.RegisterModule("flow", RegisterFlowTypes);
  r.RegisterModule("remote-config", RegisterRemoteConfigTypes);
}
