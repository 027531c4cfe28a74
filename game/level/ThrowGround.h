// ThrowGround: a throw pad. A runner entering its "ThrowGround" trigger is
// thrown to the right by the runner's own contact handling; the pad only plays
// its push animation when told.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class ThrowGround : public Behaviour {
 public:
  static void Reflect(ClassBuilder<ThrowGround>& b);

  void Awake() override;
  // Sets the trigger "push" on the pad's animator.
  void OnPlayAnim();

 private:
  Ref<Animator> _myAnim;
};
