/*
 * Pushes a cart along its own right axis in each physics step while move is set. The sign of
 * _realSpeed carries the direction, and the level operations change only these two values, apart
 * from the reset.
 */
#include "game/level/CoastedRollerCtrl.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void CoastedRollerCtrl::Reflect(ClassBuilder<CoastedRollerCtrl>& b) {
  b.Field("move", &CoastedRollerCtrl::move)
      .Field("isGrounded", &CoastedRollerCtrl::isGrounded)
      .Field("rb", &CoastedRollerCtrl::rb)
      .Field("speed", &CoastedRollerCtrl::speed)
      .Field("rotationSpeed", &CoastedRollerCtrl::rotationSpeed)
      .Operation("OnMoveRight", &CoastedRollerCtrl::OnMoveRight)
      .Operation("OnMoveLeft", &CoastedRollerCtrl::OnMoveLeft)
      .Operation("OnStop", &CoastedRollerCtrl::OnStop)
      .Operation("OnReset", &CoastedRollerCtrl::OnReset);
}

void CoastedRollerCtrl::Start() {
  _realSpeed = speed;
  // Read once at the start, as the place OnReset returns to.
  _startPoint = Vector2(transform()->position());
}

void CoastedRollerCtrl::FixedUpdate() {
  if (!move) return;
  // With speed 20 and a fixed step of 0.02 s the force is 20 * 0.02 * 100 = 40; after OnMoveLeft
  // it is -40. The axis turns with the cart, so on a slope the force follows the slope.
  if (Rigidbody2D* body = rb.get())
    body->AddForce(Vector2(transform()->right()) * (_realSpeed * Time::fixedDeltaTime() * 100.0f));
}

void CoastedRollerCtrl::OnCollisionEnter2D(const Collision2D&) { isGrounded = true; }
void CoastedRollerCtrl::OnCollisionExit2D(const Collision2D&) { isGrounded = false; }

void CoastedRollerCtrl::OnMoveRight() {
  move = true;
  _realSpeed = speed;
}

void CoastedRollerCtrl::OnMoveLeft() {
  move = true;
  _realSpeed = -speed;
}

void CoastedRollerCtrl::OnStop() { move = false; }

void CoastedRollerCtrl::OnReset() {
  move = false;
  transform()->SetPosition({_startPoint.x, _startPoint.y, 0});
  transform()->SetEulerAngles({0, 0, 0});
  if (Rigidbody2D* body = rb.get()) {
    // Without clearing both speeds the cart would keep rolling from its start point.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}
