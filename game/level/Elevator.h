// Elevator: a lift moved by its animator. It carries the runner as a
// CarryPlatform does; bumped from the side by a runner's front sensor, it
// freezes where it is for 1.5 s.
#pragma once

#include "game/level/CarryPlatform.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class Elevator : public CarryPlatform {
 public:
  static constexpr float kFreeze = 1.5f;

  static void Reflect(ClassBuilder<Elevator>& b);

  void OnStopElevator();

 private:
  Routine IEStopElevator();

  Ref<Animator> _animElevator;
};
