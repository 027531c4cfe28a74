/*
 * Splits a 3D transform into the flat position and angle a Box2D body can hold, plus the rest. Of
 * takes the pose apart, and RotationFor puts a new body angle back on top of what was left over.
 * ToBodyFrame keeps scale and mirroring for the shapes, as it undoes only the body's turn and
 * shift.
 */
#include "engine/physics/Pose2D.h"

#include <cmath>

#include "platform/runtime/transform.h"

Affine2D Affine2D::FromMatrix(const glm::mat4& m) {
  return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]};
}

Affine2D Affine2D::Rigid(Vector2 position, float angle) {
  float cs = std::cos(angle), sn = std::sin(angle);
  return {cs, sn, -sn, cs, position.x, position.y};
}

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // Uses the linear part already inverted: the old translation has to be undone in the result's
  // own space.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Pose2D Pose2D::Of(const Transform& t) {
  Pose2D p;
  p.world = Affine2D::FromMatrix(t.localToWorldMatrix());
  p.position = {p.world.tx, p.world.ty};
  p.z = t.localToWorldMatrix()[3][2];
  Quaternion q = t.rotation();
  // The up axis, not the right axis: a mirrored figure's right axis points
  // left while its up axis still shows how far it is turned.
  Vector3 up = q * Vector3(0, 1, 0);
  // An up axis pointing straight along z has no direction in the plane, so the angle stays 0.
  if (up.x * up.x + up.y * up.y > 1e-12f) p.angle = std::atan2(-up.x, up.y);
  p.unturned = glm::angleAxis(-p.angle, Vector3(0, 0, 1)) * q;
  return p;
}

Quaternion Pose2D::RotationFor(float bodyAngle) const {
  return glm::normalize(glm::angleAxis(bodyAngle, Vector3(0, 0, 1)) * unturned);
}

Affine2D ToBodyFrame(const Affine2D& world, Vector2 origin, float angle) {
  return Affine2D::Rigid(origin, angle).Inverse() * world;
}
