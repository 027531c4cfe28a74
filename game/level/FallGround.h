// FallGround: crumbling ground. Each time the runner steps on, the ground's
// animator is told "fall" 0.25 s later; its animation shakes the block, drops
// it and brings it back.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class FallGround : public Behaviour {
 public:
  static constexpr float kFallDelay = 0.25f;

  static void Reflect(ClassBuilder<FallGround>& b);

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine IEFall();

  Ref<Animator> _myAnim;
};
