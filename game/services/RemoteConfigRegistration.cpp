/*
 * Ties the name "RemoteConfigCtrl" to its component class in the registry.
 */
#include "game/services/RemoteConfigRegistration.h"

#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime/registry.h"

void RegisterRemoteConfigTypes(TypeRegistry& r) { r.RegisterComponent<RemoteConfigCtrl>("RemoteConfigCtrl"); }
