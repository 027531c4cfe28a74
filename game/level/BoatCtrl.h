// BoatCtrl: a boat on the water. It bobs ("nhun") when the runner steps in.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class BoatCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<BoatCtrl>& b);

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Ref<Animator> _myAnim;
};
