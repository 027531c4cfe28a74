// RaycastHit2D: the result of a ray cast. Tests true when something was hit.
#pragma once

#include "platform/runtime/math.h"

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;    // null: nothing was hit
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a collider without one
  // The body's transform when there is a body, else the collider's.
  Transform* transform = nullptr;
  Vector2 point{0.0f, 0.0f};   // world point where the ray met the surface
  Vector2 normal{0.0f, 0.0f};  // surface normal there, unit length
  float distance = 0.0f;       // from the origin, world units
  float fraction = 0.0f;       // distance divided by the cast's length

  explicit operator bool() const { return collider != nullptr; }
};
