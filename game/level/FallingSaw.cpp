#include "game/level/FallingSaw.h"

#include "platform/runtime/registry.h"

void FallingSaw::Reflect(ClassBuilder<FallingSaw>& b) { b.Field("_rigid2D", &FallingSaw::_rigid2D); }

void FallingSaw::Awake() { _rigid2D = GetComponent<Rigidbody2D>(); }

void FallingSaw::Update() {
  Rigidbody2D* rb = _rigid2D.get();
  if (!rb) return;
  // A clamped saw drops straight: the sideways drift goes with the clamp.
  if (rb->velocity().y > kMaxVerticalSpeed) rb->SetVelocity({0, kMaxVerticalSpeed});
  if (rb->velocity().y < -kMaxVerticalSpeed) rb->SetVelocity({0, -kMaxVerticalSpeed});
}
