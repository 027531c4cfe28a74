/*
 * Moves its object after a target while leaving z alone. Desired gives the wanted point, Clamp
 * holds the view inside the level, and LateUpdate eases towards the result with a velocity kept
 * between frames. Start and SnapToTarget jump there at once.
 */
#include "platform/runtime/render/CameraFollow.h"

#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/time.h"

void CameraFollow::Reflect(ClassBuilder<CameraFollow>& b) {
  b.Property("target", &CameraFollow::target, &CameraFollow::SetTargetRef)
      .Property("offset", &CameraFollow::offset, &CameraFollow::SetOffset)
      .Property("smoothTime", &CameraFollow::smoothTime, &CameraFollow::SetSmoothTime)
      .Property("lookAhead", &CameraFollow::lookAhead, &CameraFollow::SetLookAhead)
      .Property("useBounds", &CameraFollow::useBounds, &CameraFollow::SetUseBounds)
      .Property("boundsMin", &CameraFollow::boundsMin, &CameraFollow::SetBoundsMin)
      .Property("boundsMax", &CameraFollow::boundsMax, &CameraFollow::SetBoundsMax)
      .Operation("SnapToTarget", &CameraFollow::SnapToTarget);
}

Vector2 CameraFollow::Desired() const {
  // Needs a target; both callers check for one first.
  Transform* t = _target.get();
  Vector3 p = t->position();
  Vector2 d(p.x + _offset.x, p.y + _offset.y);
  if (_lookAhead != 0.0f) {
    // A figure turned 180° about y (or mirrored by scale) faces left.
    float facing = t->right().x * t->lossyScale().x;
    // The sign is that of turn times scale, so a figure both turned and mirrored looks right
    // again.
    d.x += facing < 0 ? -_lookAhead : _lookAhead;
  }
  return d;
}

Vector2 CameraFollow::Clamp(Vector2 c) const {
  if (!_useBounds) return c;
  // Without a camera the view counts as a point, and the position itself is kept inside the
  // bounds.
  Vector2 half(0, 0);
  if (Camera* cam = GetComponent<Camera>()) {
    half.y = cam->orthographicSize();
    half.x = half.y * cam->aspect();
  }
  for (int axis = 0; axis < 2; ++axis) {
    // The corners may be given in either order.
    float lo = std::min(_boundsMin[axis], _boundsMax[axis]);
    float hi = std::max(_boundsMin[axis], _boundsMax[axis]);
    // With half a view of 5, bounds 0 to 20 allow 5 to 15; bounds 0 to 8 leave no room, so the
    // centre is 4.
    if (hi - lo <= 2.0f * half[axis]) c[axis] = 0.5f * (lo + hi);  // the level is narrower than the view
    else c[axis] = Mathf::Clamp(c[axis], lo + half[axis], hi - half[axis]);
  }
  return c;
}

void CameraFollow::SnapToTarget() {
  if (!_target) return;
  Vector2 d = Clamp(Desired());
  Vector3 p = transform()->position();
  transform()->SetPosition({d.x, d.y, p.z});
  // Left-over speed would carry the camera off the target in the next frame.
  _velocity = {0, 0};
}

void CameraFollow::Start() { SnapToTarget(); }

void CameraFollow::LateUpdate() {
  if (!_target) return;
  const float dt = Time::deltaTime();
  Vector3 p = transform()->position();
  Vector2 goal = Clamp(Desired());
  Vector2 cur(p.x, p.y);
  if (_smoothTime <= 0.0f) {
    cur = goal;
    _velocity = {0, 0};
  } else if (dt > 0.0f) {
    // Exact step of a critically damped spring: the fastest approach that
    // does not oscillate. Crossing the goal (possible when it jumps back
    // towards a camera still moving) is cut at the goal.
    const float omega = 2.0f / _smoothTime;
    // Starting at rest 10 away, with smoothTime 0.2 and dt 0.1: omega is 10, e about 0.37, temp
    // 10, so about 7.4 remains.
    const float e = std::exp(-omega * dt);
    for (int axis = 0; axis < 2; ++axis) {
      float change = cur[axis] - goal[axis];
      float temp = (_velocity[axis] + omega * change) * dt;
      _velocity[axis] = (_velocity[axis] - omega * temp) * e;
      float next = goal[axis] + (change + temp) * e;
      // Starting exactly on the goal is no crossing, so the remaining speed may still carry the
      // camera off it.
      if ((change > 0) != (next - goal[axis] > 0) && change != 0.0f) {
        next = goal[axis];
        _velocity[axis] = 0;
      }
      cur[axis] = next;
    }
  }
  // The goal is inside the bounds, but a camera that started outside could still be on its way in.
  cur = Clamp(cur);
  transform()->SetPosition({cur.x, cur.y, p.z});
}
