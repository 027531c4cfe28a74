// The physics system's bookkeeping for each simulated body, collider shape
// and joint. Components point at their record; Box2D user data points back,
// so a contact or query result leads to the collider and body it belongs to.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Pose2D.h"
#include "engine/physics/ShapeGeometry.h"

class Collider2D;
class GameObject;
class HingeJoint2D;
class PhysicsSystem;
class Rigidbody2D;
class Transform;
struct ShapeRecord;

struct BodyRecord {
  PhysicsSystem* system = nullptr;
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null: a static body that follows `owner`
  GameObject* owner = nullptr;
  Transform* transform = nullptr;
  size_t index = 0;  // place in the system's list of bodies

  // The transform's pose version when body and transform last agreed; any
  // other value means the transform was moved by hand (or by its parent).
  uint64_t syncedVersion = 0;
  Vector2 lastPosition{0.0f, 0.0f};  // what body and transform agreed on
  float lastAngle = 0.0f;            // radians
  Pose2D pose;                       // the transform's pose at that time
  int depth = 0;                     // ancestors of the transform

  std::vector<ShapeRecord*> shapes;

  // Constraints and pending MovePosition/MoveRotation.
  bool special = false;
  bool moveToPosition = false;
  bool moveToAngle = false;
  b2Vec2 movePosition{0.0f, 0.0f};
  float moveAngle = 0.0f;
  b2Vec2 savedVelocity{0.0f, 0.0f};
  float savedAngularVelocity = 0.0f;
  b2Vec2 frozenPosition{0.0f, 0.0f};
  bool moved = false;  // moved by MovePosition in the last step: write it back
  bool awakeAfterStep = false;  // in the system's list of bodies awake after the last step
};

struct ShapeRecord {
  Collider2D* collider = nullptr;
  GameObject* go = nullptr;
  Transform* transform = nullptr;
  BodyRecord* body = nullptr;
  std::vector<b2Fixture*> fixtures;
  BodyShape placed;  // the shape as Box2D has it, in the body's frame
  int layer = 0;
  bool trigger = false;
  size_t index = 0;  // place in the system's list of shapes

  // On a child object of the body's object: its own pose relative to the
  // body is followed separately.
  bool onChild = false;
  size_t childIndex = 0;
  uint64_t syncedVersion = 0;
  // Where it hung when the owner was chosen; a change means re-choosing.
  Transform* parentSeen = nullptr;
  int depthSeen = 0;
};

struct JointRecord {
  HingeJoint2D* hinge = nullptr;
  b2RevoluteJoint* joint = nullptr;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;  // null: pinned to the world
};

// Box2D 2.4 offers user data through non-const accessors only.
inline ShapeRecord* ShapeOf(const b2Fixture* f) {
  return f ? reinterpret_cast<ShapeRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
inline BodyRecord* BodyOf(const b2Body* b) {
  return b ? reinterpret_cast<BodyRecord*>(const_cast<b2Body*>(b)->GetUserData().pointer) : nullptr;
}
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
