// WallJump: the front sensor of a runner. When its trigger meets a "Ground"
// wall it tells its runner what kind of wall it is (a ledge it can pull up
// onto, a climbable wall, monkey bars) and pauses a lift it bumps into; at a
// dash-tunnel entry it raises Dash.
#pragma once

#include <functional>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class WallJump : public Behaviour {
 public:
  // A wall whose top edge is below the sensor's height plus this margin
  // (world units) is a ledge.
  static constexpr float kLedgeMargin = 0.2f;

  static void Reflect(ClassBuilder<WallJump>& b);

  // Stores the wall callback, replacing an earlier one; empty raises nothing.
  void OnSetEvent(std::function<void(WallType)> act);

  // World y of the top edge of `collider` as the ledge test reads it: the
  // object's y plus the collider's offset plus half the box's height.
  static float TopOf(const Collider2D* collider);

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  void Raise(WallType type);

  std::function<void(WallType)> _evtWallJump;
};
