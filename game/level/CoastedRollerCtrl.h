// CoastedRollerCtrl: a roller cart driven by a force along its own right
// axis while `move` is set. Levels bind its operations to level events:
// drive right or left, let it coast (friction stops it), or put it back
// upright and at rest where the level started it.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/physics/Rigidbody2D.h"

template <class C>
class ClassBuilder;

class CoastedRollerCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CoastedRollerCtrl>& b);

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

  void OnMoveRight();
  void OnMoveLeft();
  void OnStop();
  void OnReset();

  bool move = false;
  bool isGrounded = false;
  Ref<Rigidbody2D> rb;
  float speed = 20.0f;        // driving strength
  float rotationSpeed = 2.0f;  // kept for the level data; nothing reads it

 private:
  float _realSpeed = 0;
  Vector2 _startPoint{0, 0};
};
