// Collider2D: the base of 2D collision shapes. A collider belongs to the
// nearest Rigidbody2D on its object or its ancestors; without one it is a
// static shape that follows its object's transform. Sizes and offsets are in
// the object's local units: the world scale applies, a rotation about z
// turns the shape, and a mirrored object (180° about y) mirrors the offset in
// x. The object's layer decides what the collider meets (the project's
// collision matrix) and which queries find it.
//
// Disabling a collider, deactivating or destroying its object ends its
// contacts at once: the other side gets its exit before the call returns.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"
#include "platform/runtime/physics/Bounds2D.h"

template <class C>
class ClassBuilder;
class PhysicsMaterial2D;
class Rigidbody2D;
struct LocalShape;
struct ShapeRecord;

class Collider2D : public Component {
 public:
  static void Reflect(ClassBuilder<Collider2D>& b);

  ~Collider2D() override;

  // A trigger reports overlaps (OnTriggerEnter2D/Stay2D/Exit2D) and never
  // pushes anything. Changing it ends the current contacts.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Centre of the shape in the object's local units.
  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 offset);

  // The collider's own material (may be null).
  const PhysicsMaterial2D* sharedMaterial() const { return _material; }
  void SetSharedMaterial(const PhysicsMaterial2D* material);
  // What the contacts use: the collider's material, else its body's, else
  // friction 0.4 and bounciness 0.
  float friction() const;
  float bounciness() const;

  // The body the collider belongs to, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // The world box around the shape, from the transform as it is now.
  Bounds2D bounds() const;
  // Whether the world point lies inside the shape (edges contain nothing).
  bool OverlapPoint(Vector2 point) const;

  // Whether this collider touches `other` now (solid or trigger contact).
  bool IsTouching(const Collider2D* other) const;
  // Whether it touches a collider of these layers now.
  bool IsTouchingLayers(int layerMask = ~0) const;

  // Engine side: the shape in the object's local units.
  virtual void DescribeShape(LocalShape& out) const = 0;

 protected:
  Collider2D() = default;
  // Subclasses call this after a field that changes the shape.
  void ShapeChanged();

  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;

 private:
  friend class PhysicsSystem;

  bool _isTrigger = false;
  Vector2 _offset{0.0f, 0.0f};
  const PhysicsMaterial2D* _material = nullptr;
  ShapeRecord* _shape = nullptr;  // the physics system's fixtures while live
};
