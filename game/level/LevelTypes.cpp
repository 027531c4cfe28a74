/*
 * Binds two component classes to the names the registry knows them by.
 */
#include "game/level/LevelTypes.h"

#include "game/level/OrangeCtrl.h"
#include "game/level/PendulumCtrl.h"
#include "platform/runtime/registry.h"

void RegisterLevelTypes(TypeRegistry& r) {
  r.RegisterComponent<OrangeCtrl>("OrangeCtrl");
  r.RegisterComponent<PendulumCtrl>("PendulumCtrl");
}
