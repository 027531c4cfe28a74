/*
 * Binds each level class to the string that scene data uses to ask for it. The registration is a
 * template over the class, so each one needs its class's header included above as well as its line
 * below.
 */
#include "game/level/LevelTypes.h"

#include "game/level/AICtrl.h"
#include "game/level/AddChildPlatform.h"
#include "game/level/BoatCtrl.h"
#include "game/level/CloudPushCtrl.h"
#include "game/level/CoastedRollerCtrl.h"
#include "game/level/Elevator.h"
#include "game/level/ElevatorCtrl.h"
#include "game/level/FallGround.h"
#include "game/level/FallingSaw.h"
#include "game/level/FinishBox.h"
#include "game/level/FanCtrl.h"
#include "game/level/LoopingSaw.h"
#include "game/level/OrangeCtrl.h"
#include "game/level/PendulumCtrl.h"
#include "game/level/SawRotate.h"
#include "game/level/SawTrapCtrl.h"
#include "game/level/SpikeCtrl.h"
#include "game/level/SpingCtrl.h"
#include "game/level/TNTCtrl.h"
#include "game/level/TeleportCtrl.h"
#include "platform/runtime/registry.h"

// The strings equal the class names, but the compiler does not check that. After renaming a class,
// keep its old string or change the scenes with it, or they will ask for a name that is not
// registered.
void RegisterLevelTypes(TypeRegistry& r) {
  r.RegisterComponent<OrangeCtrl>("OrangeCtrl");
  r.RegisterComponent<PendulumCtrl>("PendulumCtrl");
  // Hazards.
  r.RegisterComponent<SawTrapCtrl>("SawTrapCtrl");
  r.RegisterComponent<SawRotate>("SawRotate");
  r.RegisterComponent<LoopingSaw>("LoopingSaw");
  r.RegisterComponent<FallingSaw>("FallingSaw");
  r.RegisterComponent<SpikeCtrl>("SpikeCtrl");
  r.RegisterComponent<TNTCtrl>("TNTCtrl");
  r.RegisterComponent<FanCtrl>("FanCtrl");
  r.RegisterComponent<SpingCtrl>("SpingCtrl");
  r.RegisterComponent<CloudPushCtrl>("CloudPushCtrl");
  // Moving and reactive platforms.
  ElevatorCtrl::RegisterEnums(r);
  r.RegisterComponent<ElevatorCtrl>("ElevatorCtrl");
  r.RegisterComponent<AddChildPlatform>("AddChildPlatform");
  r.RegisterComponent<Elevator>("Elevator");
  r.RegisterComponent<CoastedRollerCtrl>("CoastedRollerCtrl");
  r.RegisterComponent<BoatCtrl>("BoatCtrl");
  r.RegisterComponent<FallGround>("FallGround");
  r.RegisterComponent<TeleportCtrl>("TeleportCtrl");
  // Rival runners and the race.
  AICtrl::RegisterEnums(r);
  r.RegisterComponent<AICtrl>("AICtrl");
  // No include above bears this class's name; its declaration arrives through one of the other
  // headers, so take care when trimming them.
  r.RegisterComponent<StartAI>("StartAI");
  r.RegisterComponent<FinishBox>("FinishBox");
}
