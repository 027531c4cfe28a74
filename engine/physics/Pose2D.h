// Pose2D: a transform as the physics sees it. Box2D bodies have a position
// and an angle only; scale and mirroring (180° about y) go into the shapes,
// through the map from an object's local units to its body's frame.
#pragma once

#include "platform/runtime/math.h"

class Transform;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // The x/y part of a 3D matrix; z is dropped.
  static Affine2D FromMatrix(const glm::mat4& m);
  // A rotation by `angle` radians, then a translation.
  static Affine2D Rigid(Vector2 position, float angle);

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // The inverse map; the identity for a degenerate map (scale 0).
  Affine2D Inverse() const;
  // this ∘ o: o first, then this.
  Affine2D operator*(const Affine2D& o) const;
};

struct Pose2D {
  Vector2 position{0.0f, 0.0f};  // world origin of the transform
  float angle = 0.0f;            // radians, counter-clockwise: the turn of the object's up axis
  float z = 0.0f;                // world z, kept when bodies are written back
  Quaternion unturned{1, 0, 0, 0};  // the world rotation with `angle` taken out about z
  Affine2D world;                // local units to world, scale and mirroring included

  static Pose2D Of(const Transform& t);
  // The world rotation for a body angle, keeping the rest of the rotation.
  Quaternion RotationFor(float bodyAngle) const;
};

// The map from `world`'s local units into the frame of a body at
// (origin, angle).
Affine2D ToBodyFrame(const Affine2D& world, Vector2 origin, float angle);
