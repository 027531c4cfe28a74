/*
 * Holds a body's settings and passes them on to its Box2D body while a BodyRecord exists. With a
 * record, getters for motion and pose read the live body; without one they fall back on stored
 * fields or the transform, and forces are dropped. The lifecycle hooks all end in Refresh, which
 * leaves the work to the PhysicsSystem. Angles are degrees at this interface and radians towards
 * Box2D and the system.
 */
#include "platform/runtime/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/Collider2D.h"

namespace {
// A body with a record stays with the system that made the record its own; others use the current
// system, which may be null, so callers test the result.
PhysicsSystem* SystemOf(const BodyRecord* rec) { return rec ? rec->system : PhysicsSystem::Current(); }
float NonNegative(float v, const char* what, const Rigidbody2D& rb) {
  // NaN fails the comparison, so it ends in the warning just as negatives and infinity do.
  if (v >= 0.0f && std::isfinite(v)) return v;
  Debug::LogWarning(std::string("Rigidbody2D on '") + PathOf(rb.gameObject()) + "': " + what + " " + std::to_string(v) +
                    " must be 0 or more; using 0");
  return 0.0f;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // The world's teardown always runs the hooks first; this only guards a
  // component freed some other way.
  if (_record) {
    // Set before the call, so the system can tell from the component that it is going away.
    _destroyPending = true;
    _record->system->RefreshRigidbody(*this);
  }
}

void Rigidbody2D::Refresh() {
  if (PhysicsSystem* ps = SystemOf(_record)) ps->RefreshRigidbody(*this);
}

void Rigidbody2D::OnAwakeInternal() { Refresh(); }
void Rigidbody2D::OnLiveChanged(bool) { Refresh(); }
void Rigidbody2D::OnHierarchyActiveChanged(bool) { Refresh(); }
void Rigidbody2D::OnDestroyInternal() { Refresh(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == _bodyType) return;
  _bodyType = type;
  if (_record) _record->system->RigidbodyTypeChanged(*this);
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is caught too. Zero, negatives and infinity all become
  // 0.0001.
  if (!(mass >= 0.0001f) || !std::isfinite(mass)) {
    Debug::LogWarning("Rigidbody2D on '" + PathOf(gameObject()) + "': mass " + std::to_string(mass) +
                      " is too small; using 0.0001");
    mass = 0.0001f;
  }
  _mass = mass;
  if (_record) _record->system->RigidbodyMassChanged(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_record) {
    _record->body->SetGravityScale(scale);
    // Box2D does not wake a body when its gravity scale changes; a sleeping one would hang where
    // it is.
    _record->body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  _drag = NonNegative(drag, "drag", *this);
  if (_record) _record->body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  _angularDrag = NonNegative(drag, "angularDrag", *this);
  if (_record) _record->body->SetAngularDamping(_angularDrag);
}

// The stored value is only what was last set; once a body exists, collisions and forces change the
// real one.
Vector2 Rigidbody2D::velocity() const { return _record ? FromB2(_record->body->GetLinearVelocity()) : _velocity; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  _velocity = v;
  if (_record) _record->body->SetLinearVelocity(ToB2(v));  // wakes the body when non-zero
}

float Rigidbody2D::angularVelocity() const {
  return _record ? _record->body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_record) _record->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetConstraints(int constraints) {
  // Read before the mask is overwritten, to tell below whether the rotation lock really changed.
  bool rotationWas = freezeRotation();
  _constraints = constraints & RigidbodyConstraints2D::FreezeAll;
  if (!_record) return;
  if (rotationWas != freezeRotation()) {
    _record->body->SetFixedRotation(freezeRotation());
    // Box2D recomputes the mass from the shapes when fixed rotation changes, so the configured
    // mass has to be applied again.
    _record->system->RigidbodyMassChanged(*this);
  }
  // Box2D can lock rotation but not position, so a frozen axis needs work around each step.
  if (_constraints & RigidbodyConstraints2D::FreezePosition) _record->system->RigidbodyNeedsStepWork(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? _constraints | RigidbodyConstraints2D::FreezeRotation
                        : _constraints & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == _simulated) return;
  _simulated = simulated;
  if (_record) _record->system->RigidbodySimulatedChanged(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  _collisionDetection = mode;
  if (_record) _record->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(const PhysicsMaterial2D* material) {
  _material = material;
  if (_record) _record->system->RigidbodyMaterialChanged(*this);
}

Vector2 Rigidbody2D::position() const {
  if (_record) return FromB2(_record->body->GetPosition());
  return Vector2(transform()->position());
}

void Rigidbody2D::SetPosition(Vector2 p) {
  // A teleport sets position and angle together, so the half that is not changing is read back
  // from the current state.
  if (PhysicsSystem* ps = SystemOf(_record)) ps->TeleportRigidbody(*this, p, rotation() * Mathf::Deg2Rad);
  else transform()->SetPosition(Vector3(p.x, p.y, transform()->position().z));
}

float Rigidbody2D::rotation() const {
  if (_record) return _record->body->GetAngle() * Mathf::Rad2Deg;
  return Pose2D::Of(*transform()).angle * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  // Without a system the transform is turned directly; RotationFor keeps its tilt and mirroring,
  // which a plain z rotation would wipe out.
  if (PhysicsSystem* ps = SystemOf(_record)) ps->TeleportRigidbody(*this, position(), degrees * Mathf::Deg2Rad);
  else transform()->SetRotation(Pose2D::Of(*transform()).RotationFor(degrees * Mathf::Deg2Rad));
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  // Without a body there is no mass distribution to ask, so the origin stands in for the centre.
  return _record ? FromB2(_record->body->GetWorldCenter()) : position();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!_record) return;
  b2Body* b = _record->body;
  // A force acts over the step, an impulse at once. With mass 2, an impulse of 6 adds 3 units per
  // second immediately, while a force of 6 adds that much over a whole second. The true wakes a
  // sleeping body.
  if (mode == ForceMode2D::Force) b->ApplyForceToCenter(ToB2(force), true);
  else b->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
  if (!_record) return;
  // Turns the vector by the body's angle without shifting it: at 90 degrees, (1, 0) becomes (0,
  // 1).
  AddForce(FromB2(_record->body->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
  if (!_record) return;
  b2Body* b = _record->body;
  // The point is in world space; away from the centre of mass it also makes the body spin.
  if (mode == ForceMode2D::Force) b->ApplyForce(ToB2(force), ToB2(position), true);
  else b->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_record) return;
  b2Body* b = _record->body;
  if (mode == ForceMode2D::Force) b->ApplyTorque(torque, true);
  else b->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (!_record) {
    SetPosition(p);
    return;
  }
  // Only a request: the body stays put until the system handles it, and a second call before then
  // replaces the target. Without a record the move happens at once.
  _record->moveToPosition = true;
  _record->movePosition = ToB2(p);
  _record->system->RigidbodyNeedsStepWork(*this);
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!_record) {
    SetRotation(degrees);
    return;
  }
  _record->moveToAngle = true;
  _record->moveAngle = degrees * Mathf::Deg2Rad;
  _record->system->RigidbodyNeedsStepWork(*this);
}

bool Rigidbody2D::IsTouching(const Collider2D* collider) const {
  if (!_record || !collider) return false;
  // One touching collider is enough, so the search stops at the first.
  for (ShapeRecord* s : _record->shapes)
    if (_record->system->IsTouching(*s->collider, *collider)) return true;
  return false;
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
  if (!_record) return false;
  for (ShapeRecord* s : _record->shapes)
    if (_record->system->IsTouchingLayers(*s->collider, layerMask)) return true;
  return false;
}

bool Rigidbody2D::IsAwake() const { return _record && _record->body->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (_record) _record->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (_record) _record->body->SetAwake(true);
}
