// EdgeCollider2D: an open line through `points` (slopes, thin floors). Its
// segments collide from both sides; they contain no area, so point tests and
// ray casts starting on them find nothing inside.
#pragma once

#include <vector>

#include "platform/runtime/physics/Collider2D.h"

class EdgeCollider2D final : public Collider2D {
 public:
  static void Reflect(ClassBuilder<EdgeCollider2D>& b);

  // Local points, shifted by the offset. At least two distinct points make a
  // shape; fewer leave the collider without one (with a warning).
  // Default (-0.5, 0) to (0.5, 0).
  const std::vector<Vector2>& points() const { return _points; }
  void SetPoints(std::vector<Vector2> points);

  void DescribeShape(LocalShape& out) const override;

 private:
  std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};
