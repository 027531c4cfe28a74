// SawRotate: a blade that spins in place, _speed degrees per second about z
// (positive turns counter-clockwise). Its collider is level data.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class SawRotate : public Behaviour {
 public:
  static void Reflect(ClassBuilder<SawRotate>& b);

  void Update() override;

 private:
  Ref<Transform> _saw;
  float _speed = 0;
};
