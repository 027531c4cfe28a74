// Rigidbody2D: puts its object under 2D physics. Colliders on the object and
// on its children (down to the next Rigidbody2D) make up the body's shape.
// Units: world units (metres), seconds, kilograms; angles in degrees.
// Settings made while the object is inactive are kept and used when it
// becomes active. The component's `enabled` flag has no effect on it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;
class Collider2D;
class PhysicsMaterial2D;
struct BodyRecord;

enum class RigidbodyType2D {
  Dynamic = 0,    // moved by gravity, forces and contacts
  Kinematic = 1,  // moved only by its velocity and MovePosition; pushes dynamic bodies
  Static = 2,     // never moves by itself
};

enum class ForceMode2D {
  Force = 0,    // continuous: velocity change = force × fixed step ÷ mass, over the next step
  Impulse = 1,  // at once: velocity change = impulse ÷ mass
};

enum class CollisionDetectionMode2D {
  Discrete = 0,
  Continuous = 1,  // swept against other moving bodies too (fast projectiles)
};

// Bits of Rigidbody2D::constraints.
struct RigidbodyConstraints2D {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1;
  static constexpr int FreezePositionY = 2;
  static constexpr int FreezeRotation = 4;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody2D final : public Component {
 public:
  static void Reflect(ClassBuilder<Rigidbody2D>& b);

  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _bodyType; }
  // Switching keeps the body where it is and keeps its velocity (a switch to
  // Static stops it). Contacts that go on touching across the switch report
  // neither exit nor enter.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
  // true: Kinematic; false: Dynamic.
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  // Kilograms, above 0 (smaller values are raised to 0.0001, with a warning).
  // The colliders' shapes give the centre of mass and the rotational inertia.
  float mass() const { return _mass; }
  void SetMass(float mass);
  // Multiplies the project's gravity for this body; 0 floats.
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  // Linear damping, 1/s, 0 and up: each step v ← v ÷ (1 + step × drag).
  float drag() const { return _drag; }
  void SetDrag(float drag);
  // Angular damping, 1/s, 0 and up. Default 0.05.
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  // Units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // RigidbodyConstraints2D bits. Frozen position axes keep their value and
  // lose that part of the velocity every step.
  int constraints() const { return _constraints; }
  void SetConstraints(int constraints);
  bool freezeRotation() const { return (_constraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void SetFreezeRotation(bool freeze);

  // false: the body leaves the simulation (no contacts, not found by
  // queries); its contacts end at once. It still follows its transform.
  bool simulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  CollisionDetectionMode2D collisionDetectionMode() const { return _collisionDetection; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // Used by this body's colliders that have no material of their own.
  const PhysicsMaterial2D* sharedMaterial() const { return _material; }
  void SetSharedMaterial(const PhysicsMaterial2D* material);

  // World position of the body (its object's origin), and its rotation about
  // z in degrees. Setting them teleports body and transform together.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 worldCenterOfMass() const;

  // Dynamic bodies only; others ignore forces. A Force lasts for the next
  // step (forces added in one step add up); an Impulse changes the velocity
  // now. Newtons and newton-seconds in world axes.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // `force` in the body's own axes (its rotation about z).
  void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Applied at a world point, so it may also turn the body.
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
  // Newton-metres (Force) or N·m·s (Impulse), counter-clockwise positive.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Moves the body to `position` during the next step, sweeping through what
  // is between (kinematic lifts pushing bodies); its velocity is kept.
  void MovePosition(Vector2 position);
  // Turns the body to `degrees` during the next step.
  void MoveRotation(float degrees);

  // Whether any of this body's colliders touches `collider` now (solid or trigger).
  bool IsTouching(const Collider2D* collider) const;
  // Whether any of this body's colliders touches a collider of these layers.
  bool IsTouchingLayers(int layerMask = ~0) const;

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void Sleep();
  void WakeUp();

 protected:
  void OnAwakeInternal() override;
  void OnLiveChanged(bool live) override;
  void OnHierarchyActiveChanged(bool active) override;
  void OnDestroyInternal() override;

 private:
  friend class PhysicsSystem;
  void Refresh();

  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  float _mass = 1.0f;
  float _gravityScale = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  Vector2 _velocity{0.0f, 0.0f};   // kept while there is no simulated body
  float _angularVelocity = 0.0f;   // degrees per second, likewise
  int _constraints = RigidbodyConstraints2D::None;
  bool _simulated = true;
  CollisionDetectionMode2D _collisionDetection = CollisionDetectionMode2D::Discrete;
  const PhysicsMaterial2D* _material = nullptr;
  BodyRecord* _record = nullptr;  // the physics system's body while the object is active
};
