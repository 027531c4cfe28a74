// AnimatorSystem: advances every live animator once a frame, in the animation
// step, before the skeletal figures. Creating one adds it to the world and
// makes it the system animators register with; destroying it restores the
// previous one.
//
//   World world;
//   AnimatorSystem animators(world);  // adopts animators that are already live
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

class World;
class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  explicit AnimatorSystem(World& world);
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  static AnimatorSystem* Current();

  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
  int animatorCount() const;

  // Used by Animator's live hook: joins the current system / leaves its own.
  static void Register(Animator* animator);
  static void Unregister(Animator* animator);

 private:
  void Compact();

  World& _world;
  AnimatorSystem* _previous = nullptr;
  std::vector<Animator*> _animators;
  bool _holes = false;
  bool _iterating = false;
};
