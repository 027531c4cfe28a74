// Affine2: a 2D affine map (rotation, scale, shear, translation). Shape builders
// map local points through it before feathering, so the anti-aliased edge is
// always one pixel wide in the final space, whatever the object's scale.
#pragma once

#include <cmath>

#include "platform/runtime/math.h"

struct Affine2 {
  // x' = a*x + c*y + tx,  y' = b*x + d*y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Identity() { return {}; }
  static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2 Rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The x/y part of a 3D transform (Transform::localToWorldMatrix()); z is dropped.
  static Affine2 FromMatrix(const glm::mat4& m) { return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]}; }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this ∘ o: apply o first, then this.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // Average linear scale: how much a unit length grows (area-preserving mean).
  float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
  // Negative determinant: the map mirrors (flipX, or a 180° turn about y).
  bool Mirrors() const { return Determinant() < 0; }
};
