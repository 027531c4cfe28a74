// SpingCtrl: a spring. A runner that drops onto it from above (its feet
// higher than the spring's base) is launched upward with _xForce through its
// own OnSpringPush, and the spring plays "push". A body entering at or below
// the spring's height is left alone.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class SpingCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<SpingCtrl>& b);

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  void Push();

  float _xForce = 0;
  Ref<Animator> _myAnim;
  Ref<GameObject> _player;
};
