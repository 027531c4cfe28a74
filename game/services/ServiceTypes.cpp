/*
 * Makes three service components known to the type registry, each under its class name, in a
 * single call.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/AutoDetectConnection.h"
#include "game/services/NotifyCtrl.h"
#include "game/services/ReviewGameCtrl.h"
#include "platform/runtime/registry.h"

void RegisterServiceTypes(TypeRegistry& r) {
  r.RegisterComponent<AutoDetectConnection>("AutoDetectConnection");
  r.RegisterComponent<NotifyCtrl>("NotifyCtrl");
  r.RegisterComponent<ReviewGameCtrl>("ReviewGameCtrl");
}
