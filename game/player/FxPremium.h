// FxPremium: an effect object on the runner that shows only while the runner
// wears one particular hero.
#pragma once

#include "game/flow/Enums.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"

struct FxPremium {
  HeroType Hero = HeroType::Default;
  Ref<GameObject> Fx;

  static void Reflect(ClassBuilder<FxPremium>& b) { b.Field("Hero", &FxPremium::Hero).Field("Fx", &FxPremium::Fx); }
};
