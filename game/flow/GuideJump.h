// GuideJump: the zone of the tutorial level where the runner first has to
// jump. The runner entering it starts the jump step of the control tutorial
// (for a player who has not done it) and the zone switches off: once per load.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class GuideJump : public Behaviour {
 public:
  static void Reflect(ClassBuilder<GuideJump>&) {}

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  bool _fired = false;
};
