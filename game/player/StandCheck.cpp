#include "game/player/StandCheck.h"

#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

// No fields: the sensor is a point with a test.
void StandCheck::Reflect(ClassBuilder<StandCheck>&) {}

bool StandCheck::OnGround() const {
  const Vector3 p = transform()->position();
  return Physics2D::OverlapCircle({p.x, p.y}, kRadius, kMask) != nullptr;
}
