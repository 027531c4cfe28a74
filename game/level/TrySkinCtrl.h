// TrySkinCtrl: a try-skin stand (its collider tagged "TrySkin"). At level
// start it draws a hero the player does not own (never the default hero) and
// dresses its figure in that hero's skin. The runner reads Unlock, SkinID,
// Hero and FxBuff when it enters: a Free stand gives the skin at once, any
// other asks for a rewarded advert first. OnChangeSkin then empties the stand
// for the rest of the level. With every hero already open there is nothing
// to offer, and the stand starts empty.
#pragma once

#include <string>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class TrySkinCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TrySkinCtrl>& b);

  void Start() override;
  void Update() override;

  // Called by the runner once it wears the skin: the stand goes empty.
  void OnChangeSkin();

  // The skin name of a hero: "Skin" followed by its number + 2.
  static std::string SkinFor(HeroType hero);
  // True when the store holds the hero as open (the default hero always is).
  static bool IsHeroOpen(HeroType hero);
  bool IsEmpty() const { return _empty; }

  UnlockTypes Unlock = UnlockTypes::Free;
  Ref<ParticleSystem> FxBuff;
  std::string SkinID;
  HeroType Hero = HeroType::Default;

 private:
  bool DrawHero();

  Ref<SkeletonAnimation> _skelSkin;
  Ref<GameObject> _fxCharge;
  Ref<GameObject> _board;
  Ref<Transform> _player;
  bool _empty = false;
};
