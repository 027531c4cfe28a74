// Bounds2D: an axis-aligned box in world units.
#pragma once

#include "platform/runtime/math.h"

// Keeps only the centre and full size, and works the corners out from them on each call.
struct Bounds2D {
  Vector2 center{0.0f, 0.0f};
  Vector2 size{0.0f, 0.0f};

  Vector2 extents() const { return size * 0.5f; }
  Vector2 min() const { return center - extents(); }
  Vector2 max() const { return center + extents(); }
  // Edges count as inside; a negative width or height puts min above max, so nothing matches.
  bool Contains(Vector2 p) const {
    Vector2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
};
