// FallingSaw: a saw that drops under its body's physics (level data); its
// fall and rise are held to 10 units per second, checked every frame.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/physics/Rigidbody2D.h"

template <class C>
class ClassBuilder;

class FallingSaw : public Behaviour {
 public:
  static constexpr float kMaxVerticalSpeed = 10.0f;

  static void Reflect(ClassBuilder<FallingSaw>& b);

  void Awake() override;
  void Update() override;

 private:
  Ref<Rigidbody2D> _rigid2D;
};
