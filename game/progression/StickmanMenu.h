// StickmanMenu: one of the four stick figures of the menu band. Until it has
// become a player it idles about (a random flourish every 0 to 5 s); in
// upgrade mode its floating price button (a ColliderButton) offers its next
// step. The four members (BandMembers.h) say what a step buys.
#pragma once

#include <string>
#include <vector>

#include "game/flow/ColliderButton.h"
#include "game/flow/Unlock.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"
#include "platform/skeleton.h"

template <class C>
class ClassBuilder;

class StickmanMenu : public Behaviour {
 public:
  static constexpr float kIdleMaxSeconds = 5.0f;
  static constexpr const char* kIdleLoop = "Menu Movement/Idle1";
  static constexpr const char* kHint = "hint";

  static void Reflect(ClassBuilder<StickmanMenu>& b);

  // The set-up before the first frame: the first flourish time, the price
  // button pointed at OnClickUpgrade and hidden.
  void Start() override;
  // The idle flourishes, while the figure is not a player.
  void Update() override;
  // The price button was pressed: buy the next step (nothing in the base).
  virtual void OnClickUpgrade() {}
  // Upgrade mode begins: the price button shows.
  virtual void ShowHint();
  // Upgrade mode ends: hint off, the price button leaves.
  void HideHint();

  bool hasUnlock() const { return _hasUnlock; }
  int stepUpgrade() const { return _stepUpgrade; }
  const std::vector<Unlock>& unlocks() const { return _unlocks; }
  ColliderButton* button() const { return _btnUpgrade.get(); }
  SkeletonAnimation* figure() const { return _skeleton.get(); }

 protected:
  void SetHint(bool on);
  // The members' OnPlayAnim: after an upgrade animation the tracks are
  // cleared and the figure reset once; `anim` ("" for the next idle) plays
  // once on track 0, and its end plays the next idle.
  void PlayBandAnim(const std::string& anim);
  // The idle a player plays next ("" while it is not one).
  virtual std::string NextPlayerIdle() { return {}; }

  Ref<SkeletonAnimation> _skeleton;
  Ref<Animator> _animUpgrade;
  std::vector<Unlock> _unlocks;
  Ref<ColliderButton> _btnUpgrade;
  float _countIdle = 0.0f;
  float _timeIdle = 0.0f;
  bool _idleDone = true;
  bool _hasUnlock = false;
  int _stepUpgrade = 0;
  bool _cleaTrack = false;
  // The band's own stream, seeded by the member's name: its idles are
  // chosen the same way on every run, and they take no numbers from the
  // world's generator, so adding or removing a member changes nothing
  // elsewhere (a wheel's push, a pet's wander).
  RandomSource _random;
};
