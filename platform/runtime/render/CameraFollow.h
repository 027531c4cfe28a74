// CameraFollow: keeps the camera of its object on a target, eased with a
// critically damped spring (never overshoots a target that stops), looking
// ahead in the target's facing direction, and kept inside the level bounds.
// Runs in LateUpdate, after the target has moved.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class CameraFollow final : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CameraFollow>& b);

  // What to follow; empty (or destroyed) leaves the camera where it is.
  const Ref<Transform>& target() const { return _target; }
  void SetTarget(Transform* target) { _target = target; }
  void SetTargetRef(const Ref<Transform>& target) { _target = target; }
  // Added to the target's position, world units.
  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 o) { _offset = o; }
  // Seconds the spring takes to close most of the gap (about 63 % per
  // smoothTime); 0 snaps at once.
  float smoothTime() const { return _smoothTime; }
  void SetSmoothTime(float s) { _smoothTime = s < 0 ? 0 : s; }
  // World units to look ahead along x in the target's facing direction (the
  // sign of its right axis: a 180° turn about y faces left); 0 = off.
  float lookAhead() const { return _lookAhead; }
  void SetLookAhead(float units) { _lookAhead = units; }

  // With useBounds the view never shows beyond [boundsMin, boundsMax]; a
  // level smaller than the view is centred on that axis.
  bool useBounds() const { return _useBounds; }
  void SetUseBounds(bool on) { _useBounds = on; }
  Vector2 boundsMin() const { return _boundsMin; }
  void SetBoundsMin(Vector2 v) { _boundsMin = v; }
  Vector2 boundsMax() const { return _boundsMax; }
  void SetBoundsMax(Vector2 v) { _boundsMax = v; }

  // Jumps onto the target now, with no easing (level start, respawn).
  void SnapToTarget();

  void Start() override;
  void LateUpdate() override;

 private:
  Vector2 Desired() const;
  Vector2 Clamp(Vector2 center) const;

  Ref<Transform> _target;
  Vector2 _offset{0, 0};
  float _smoothTime = 0.25f;
  float _lookAhead = 0;
  bool _useBounds = false;
  Vector2 _boundsMin{-100, -100};
  Vector2 _boundsMax{100, 100};
  Vector2 _velocity{0, 0};
};
