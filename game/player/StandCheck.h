// StandCheck: the stand sensor at a runner's feet. It tells a safe stand from
// an edge: the runner asks it on landing and on stopping whether there is
// ground under this second point of its feet.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class StandCheck : public Behaviour {
 public:
  // World units; the circle tested around the sensor's position.
  static constexpr float kRadius = 0.1f;
  // Ground layer (8) only: an obstacle under this point is not a safe stand.
  static constexpr int kMask = 256;

  static void Reflect(ClassBuilder<StandCheck>& b);

  // Whether a ground collider lies within kRadius, computed on each call.
  bool OnGround() const;
};
