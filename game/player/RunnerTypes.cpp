/*
 * Enters the runner's and the level kit's classes in the registry the caller passes, one call per
 * class. FxPremium goes in as a struct, the rest as components.
 */
#include "game/player/RunnerTypes.h"

#include "game/level/AutoArrow.h"
#include "game/level/BlockLayout.h"
#include "game/level/CheckPointCtrl.h"
#include "game/level/MelonCtrl.h"
#include "game/level/ParallaxLayer.h"
#include "game/level/PikeTrapCtrl.h"
#include "game/level/PushGround.h"
#include "game/level/ThrowGround.h"
#include "game/player/FxPremium.h"
#include "game/player/GroundCheck.h"
#include "game/player/InputMgr.h"
#include "game/player/StandCheck.h"
#include "game/player/StickmanCtrl.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime/registry.h"

void RegisterRunnerTypes(TypeRegistry& r) {
  // The name is a separate string, not derived from the type, so renaming a C++ class leaves the
  // registered name alone. Change a string only together with whatever looks the class up by it.
  r.RegisterStruct<FxPremium>("FxPremium");
  r.RegisterComponent<GroundCheck>("GroundCheck");
  r.RegisterComponent<StandCheck>("StandCheck");
  r.RegisterComponent<WallJump>("WallJump");
  r.RegisterComponent<TopCheck>("TopCheck");
  r.RegisterComponent<InputMgr>("InputMgr");
  r.RegisterComponent<StickmanCtrl>("StickmanCtrl");
  r.RegisterComponent<PushGround>("PushGround");
  r.RegisterComponent<ThrowGround>("ThrowGround");
  r.RegisterComponent<CheckPointCtrl>("CheckPointCtrl");
  r.RegisterComponent<MelonCtrl>("MelonCtrl");
  r.RegisterComponent<PikeTrapCtrl>("PikeTrapCtrl");
  r.RegisterComponent<AutoArrow>("AutoArrow");
  r.RegisterComponent<BlockLayout>("BlockLayout");
  r.RegisterComponent<ParallaxLayer>("ParallaxLayer");
}
