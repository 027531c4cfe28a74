// Collision2D: what a behaviour's OnCollisionEnter2D/Exit2D receives. It is
// seen from the receiving side: `collider` is the other one, `otherCollider`
// is the receiver's own. Valid only during the call; store Ref<> to keep any
// of its objects.
#pragma once

#include <vector>

#include "platform/runtime/math.h"

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vector2 point{0.0f, 0.0f};   // world units
  Vector2 normal{0.0f, 0.0f};  // unit length, from the other collider towards the receiver's
  float separation = 0.0f;     // negative while overlapping
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other side's collider
  Collider2D* otherCollider = nullptr;    // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;       // the other side's body; null for a collider without one
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body, or null
  // The other side's rigid-body object when it has one, else its collider's.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Where the shapes touched when the collision began; empty on exit.
  std::vector<ContactPoint2D> contacts;
  // The other side's linear velocity minus the receiver's, in units per
  // second, when the collision began (before the step resolved it).
  Vector2 relativeVelocity{0.0f, 0.0f};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The contact at `index`; a zeroed point when out of range.
  ContactPoint2D GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<size_t>(index)];
  }
};
