// AutoArrow: the sensor of an arrow trap. When the runner walks into it, it
// sets the trigger "delay" on the trap's animator (on the parent object),
// whose animation then shoots the "Arrow" the runner is knocked back by.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class AutoArrow : public Behaviour {
 public:
  static void Reflect(ClassBuilder<AutoArrow>& b);

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Ref<Animator> _myAnim;
};
