/*
 * Binds each creature class to the name scenes use for it. The strings are therefore part of the
 * scene format: renaming one means changing the scenes that carry it.
 */
#include "game/creatures/CreatureTypes.h"

#include "game/creatures/ButterflyCtrl.h"
#include "game/creatures/ChickenClick.h"
#include "game/creatures/ChickenJockyCtrl.h"
#include "game/creatures/PiglinChecker.h"
#include "game/creatures/PiglinCtrl.h"
#include "platform/runtime/registry.h"

void RegisterCreatureTypes(TypeRegistry& r) {
  r.RegisterComponent<ChickenJockyCtrl>("ChickenJockyCtrl");
  r.RegisterComponent<ChickenClick>("ChickenClick");
  r.RegisterComponent<ButterflyCtrl>("ButterflyCtrl");
  r.RegisterComponent<PiglinCtrl>("PiglinCtrl");
  r.RegisterComponent<PiglinChecker>("PiglinChecker");
}
