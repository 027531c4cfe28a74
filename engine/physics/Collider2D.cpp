/*
 * Keeps the physics side of a collider in step with the component. Live changes, destruction and
 * changed settings are passed to the PhysicsSystem, while DescribeShape gives the box, circle or
 * edge as a LocalShape in the collider's own space. Setters store the value before they notify,
 * and they notify only while a ShapeRecord exists; until then the value just stays in the
 * component. Bounds and point tests work from the description and the transform, touch queries
 * from the system.
 */
#include "platform/runtime/physics/Collider2D.h"

#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "engine/physics/ShapeGeometry.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/CircleCollider2D.h"
#include "platform/runtime/physics/EdgeCollider2D.h"
#include "platform/runtime/physics/PhysicsMaterial2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"

namespace {
// A collider with a shape must go back to the system that holds its body, which need not be the
// current one.
PhysicsSystem* SystemOf(const ShapeRecord* s) { return s ? s->body->system : PhysicsSystem::Current(); }
}  // namespace

Collider2D::~Collider2D() {
  // The world's teardown always runs the hooks first; this only guards a
  // component freed some other way.
  if (_shape) {
    _destroyPending = true;
    _shape->body->system->RefreshCollider(*this);
  }
}

void Collider2D::OnLiveChanged(bool) {
  if (PhysicsSystem* ps = SystemOf(_shape)) ps->RefreshCollider(*this);
}

void Collider2D::OnDestroyInternal() {
  if (PhysicsSystem* ps = SystemOf(_shape)) ps->RefreshCollider(*this);
}

void Collider2D::ShapeChanged() {
  if (_shape) _shape->body->system->ColliderShapeChanged(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  if (_shape) _shape->body->system->ColliderTriggerChanged(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D* material) {
  _material = material;
  if (_shape) _shape->body->system->ColliderMaterialChanged(*this);
}

namespace {
// The collider's own material wins over the one on its body; null means that neither has one and
// the callers use their defaults.
const PhysicsMaterial2D* MaterialOf(const Collider2D& c) {
  if (c.sharedMaterial()) return c.sharedMaterial();
  Rigidbody2D* rb = c.attachedRigidbody();
  return rb ? rb->sharedMaterial() : nullptr;
}
}  // namespace

float Collider2D::friction() const {
  const PhysicsMaterial2D* m = MaterialOf(*this);
  return m ? m->friction() : PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::bounciness() const {
  const PhysicsMaterial2D* m = MaterialOf(*this);
  return m ? m->bounciness() : 0.0f;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // With a shape the answer is the body it is really fixed to; without one the hierarchy is
  // searched instead.
  if (_shape) return _shape->body->rigidbody;
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

Bounds2D Collider2D::bounds() const {
  // Works from the settings and the transform's present pose, so a collider without a shape has
  // bounds too.
  LocalShape local;
  DescribeShape(local);
  return ShapeBounds(local, Pose2D::Of(*transform()).world);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (!isActiveAndEnabled()) return false;
  LocalShape local;
  DescribeShape(local);
  return ShapeContains(local, Pose2D::Of(*transform()).world, point);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return _shape && other && _shape->body->system->IsTouching(*this, *other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  return _shape && _shape->body->system->IsTouchingLayers(*this, layerMask);
}

// ---------------------------------------------------------------- shapes

void BoxCollider2D::SetSize(Vector2 size) {
  // The sign is dropped before the comparison: a size of (-2, 3) over a stored (2, 3) counts as no
  // change and notifies nobody.
  size = {std::fabs(size.x), std::fabs(size.y)};
  if (size == _size) return;
  _size = size;
  ShapeChanged();
}

void BoxCollider2D::DescribeShape(LocalShape& out) const {
  out.kind = LocalShape::Kind::Box;
  out.offset = offset();
  out.size = _size;
}

void CircleCollider2D::SetRadius(float radius) {
  radius = std::fabs(radius);
  if (radius == _radius) return;
  _radius = radius;
  ShapeChanged();
}

void CircleCollider2D::DescribeShape(LocalShape& out) const {
  out.kind = LocalShape::Kind::Circle;
  out.offset = offset();
  out.radius = _radius;
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::DescribeShape(LocalShape& out) const {
  out.kind = LocalShape::Kind::Edge;
  out.offset = offset();
  out.points = _points;
}
