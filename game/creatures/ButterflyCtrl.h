// ButterflyCtrl: a group of butterflies resting over a level. Each child is
// one butterfly (a skeletal figure with "idle" and "fly"), sized 0.8 to 1.2
// and turned at random. When the runner enters the group's trigger they all
// scatter, each to its own point up to 20 across and 15 above the group (its
// flight takes the offset's length over 2 units per second), and are gone
// when they get there. A group scatters once.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/skeleton/SkeletonAnimation.h"

class ButterflyCtrl : public Behaviour {
 public:
  static constexpr const char* ANIM_IDLE = "idle";
  static constexpr const char* ANIM_FLY = "fly";
  static constexpr float FLY_SPEED = 2.0f;  // units per second, over the offset's length

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;

  const std::vector<Ref<SkeletonAnimation>>& butterflies() const { return _allButterfly; }
  bool scattered() const { return _scattered; }

 private:
  std::vector<Ref<SkeletonAnimation>> _allButterfly;
  bool _scattered = false;
};
