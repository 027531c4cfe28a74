// Stand-ins for the level classes the runner reaches only by their registered
// names (the floor switch, the try-skin stand, the prison gate), for runs in
// which the real classes are not built yet. One registration for every test
// file, so the order the tests run in does not matter.
#pragma once

#include <string>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/ParticleSystem.h"

namespace runner_test {

class SwitchStandIn : public Behaviour {
 public:
  static void Reflect(ClassBuilder<SwitchStandIn>& b) {
    b.Field("_hasShow", &SwitchStandIn::_hasShow).Operation("OnShowPlatform", &SwitchStandIn::OnShowPlatform);
  }
  void OnShowPlatform() {
    ++shown;
    _hasShow = true;
  }
  bool _hasShow = false;
  int shown = 0;
};

class StandStandIn : public Behaviour {
 public:
  static void Reflect(ClassBuilder<StandStandIn>& b) {
    b.Field("Unlock", &StandStandIn::Unlock)
        .Field("SkinID", &StandStandIn::SkinID)
        .Field("Hero", &StandStandIn::Hero)
        .Field("FxBuff", &StandStandIn::FxBuff)
        .Operation("OnChangeSkin", &StandStandIn::OnChangeSkin);
  }
  void OnChangeSkin() { ++emptied; }
  UnlockTypes Unlock = UnlockTypes::Free;
  std::string SkinID = "Skin3";
  HeroType Hero = HeroType::Iron;
  Ref<ParticleSystem> FxBuff;
  int emptied = 0;
};

class PrisonStandIn : public Behaviour {
 public:
  static void Reflect(ClassBuilder<PrisonStandIn>& b) { b.Operation("OnOpenLock", &PrisonStandIn::OnOpenLock); }
  void OnOpenLock() { ++opened; }
  int opened = 0;
};

// The two lifts the front sensor pauses; each counts the pauses it was asked for.
class ElevatorStandIn : public Behaviour {
 public:
  static void Reflect(ClassBuilder<ElevatorStandIn>& b) {
    b.Operation("OnStopElevator", &ElevatorStandIn::OnStopElevator);
  }
  void OnStopElevator() { ++stops; }
  int stops = 0;
};

class ChildPlatformStandIn : public Behaviour {
 public:
  static void Reflect(ClassBuilder<ChildPlatformStandIn>& b) { b.Operation("OnStop", &ChildPlatformStandIn::OnStop); }
  void OnStop() { ++stops; }
  int stops = 0;
};

// Which stand-ins this run registered (none once the real classes exist).
inline bool gSwitch = false, gStand = false, gPrison = false, gElevator = false, gChildPlatform = false;

inline void RegisterStandIns(TypeRegistry& r) {
  if (!r.Find("FadeSwitchCtrl")) gSwitch = r.RegisterComponent<SwitchStandIn>("FadeSwitchCtrl") != nullptr;
  if (!r.Find("TrySkinCtrl")) gStand = r.RegisterComponent<StandStandIn>("TrySkinCtrl") != nullptr;
  if (!r.Find("ImprisionCtrl")) gPrison = r.RegisterComponent<PrisonStandIn>("ImprisionCtrl") != nullptr;
  if (!r.Find("Elevator")) gElevator = r.RegisterComponent<ElevatorStandIn>("Elevator") != nullptr;
  if (!r.Find("AddChildPlatform"))
    gChildPlatform = r.RegisterComponent<ChildPlatformStandIn>("AddChildPlatform") != nullptr;
}

// Registers whichever stand-ins are needed; safe to call from every fixture.
inline void UseStandIns() { TypeRegistry::Global().RegisterModule("runner-stand-ins", RegisterStandIns); }

}  // namespace runner_test
