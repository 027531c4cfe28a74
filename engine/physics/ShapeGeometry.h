// ShapeGeometry: collider shapes, first in their object's local units
// (LocalShape, described by each collider class), then placed in the frame
// of the body they belong to (BodyShape, what Box2D is given).
#pragma once

#include <vector>

#include "engine/physics/Pose2D.h"
#include "platform/runtime/physics/Bounds2D.h"

struct LocalShape {
  enum class Kind { Box, Circle, Edge };
  Kind kind = Kind::Box;
  Vector2 offset{0.0f, 0.0f};
  Vector2 size{1.0f, 1.0f};     // Box
  float radius = 0.5f;          // Circle
  std::vector<Vector2> points;  // Edge, before the offset
};

struct BodyShape {
  LocalShape::Kind kind = LocalShape::Kind::Box;
  Vector2 center{0.0f, 0.0f};  // Box, Circle
  Vector2 half{0.0f, 0.0f};    // Box half extents
  float angle = 0.0f;          // Box, radians
  float radius = 0.0f;         // Circle
  std::vector<Vector2> points;  // Edge: consecutive points at least kMinExtent apart

  // Box2D pieces this shape needs: one per box or circle, one per edge segment.
  int PieceCount() const;
  // Equal within a tolerance far below anything visible.
  bool Matches(const BodyShape& o) const;
};

// Shapes never get thinner than this (world units): an object at scale 0 (a
// runner growing in) still has a valid shape, just a tiny one.
inline constexpr float kMinExtent = 0.005f;

BodyShape PlaceShape(const LocalShape& shape, const Affine2D& toBody);
// The axis-aligned box around the shape under `world`.
Bounds2D ShapeBounds(const LocalShape& shape, const Affine2D& world);
// Whether the world point lies inside the shape under `world` (edges hold none).
bool ShapeContains(const LocalShape& shape, const Affine2D& world, Vector2 point);
