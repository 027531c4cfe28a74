/*
 * Carries collider shapes through an affine map. PlaceShape builds what a body gets, with sizes
 * held at kMinExtent or more, while ShapeBounds and ShapeContains answer questions about the same
 * local shape without that floor. A placed box keeps only two lengths and an angle, so shear is
 * lost there but not in the bounds, which use the mapped corners.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

std::vector<Vector2> BoxCorners(const LocalShape& s, const Affine2D& m) {
  Vector2 h{std::fabs(s.size.x) * 0.5f, std::fabs(s.size.y) * 0.5f};
  return {m.Apply(s.offset + Vector2(-h.x, -h.y)), m.Apply(s.offset + Vector2(h.x, -h.y)),
          m.Apply(s.offset + Vector2(h.x, h.y)), m.Apply(s.offset + Vector2(-h.x, h.y))};
}
}  // namespace

int BodyShape::PieceCount() const {
  // Four points make three segments; fewer than two make none.
  if (kind == LocalShape::Kind::Edge) return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1;
  return 1;
}

bool BodyShape::Matches(const BodyShape& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case LocalShape::Kind::Box:
      return Near(center, o.center) && Near(half, o.half) && Near(angle, o.angle);
    case LocalShape::Kind::Circle:
      return Near(center, o.center) && Near(radius, o.radius);
    case LocalShape::Kind::Edge:
      if (points.size() != o.points.size()) return false;
      for (size_t i = 0; i < points.size(); ++i)
        if (!Near(points[i], o.points[i])) return false;
      return true;
  }
  return false;
}

BodyShape PlaceShape(const LocalShape& s, const Affine2D& m) {
  BodyShape out;
  out.kind = s.kind;
  // The columns of the map are the images of the local x and y axes, so their lengths are the
  // scales along them.
  Vector2 ex{m.a, m.b}, ey{m.c, m.d};
  float lx = Length(ex), ly = Length(ey);
  switch (s.kind) {
    case LocalShape::Kind::Box: {
      out.center = m.Apply(s.offset);
      // Size 2 at scale 3 gives a half extent of 3; at scale 0 it gives kMinExtent. Negative sizes
      // count as positive.
      out.half = {std::max(std::fabs(s.size.x) * 0.5f * lx, kMinExtent),
                  std::max(std::fabs(s.size.y) * 0.5f * ly, kMinExtent)};
      // Measured from the up axis, like the body angle, so mirroring leaves it alone.
      if (ly > 1e-9f) out.angle = std::atan2(-ey.x, ey.y);
      else if (lx > 1e-9f) out.angle = std::atan2(ex.y, ex.x) + (m.Determinant() < 0 ? Mathf::PI : 0.0f);
      break;
    }
    case LocalShape::Kind::Circle:
      out.center = m.Apply(s.offset);
      // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 1)
      // becomes 1.
      out.radius = std::max(std::fabs(s.radius) * std::max(lx, ly), kMinExtent);
      break;
    case LocalShape::Kind::Edge:
      for (Vector2 p : s.points) {
        Vector2 q = m.Apply(p + s.offset);
        // Measured from the last point kept, so a run of tiny steps still yields a point once it
        // has gone far enough. A shape that collapses to one point ends up with no pieces.
        if (!out.points.empty() && Length(q - out.points.back()) < kMinExtent) continue;
        out.points.push_back(q);
      }
      break;
  }
  return out;
}

Bounds2D ShapeBounds(const LocalShape& s, const Affine2D& m) {
  std::vector<Vector2> pts;
  if (s.kind == LocalShape::Kind::Box) {
    pts = BoxCorners(s, m);
  } else if (s.kind == LocalShape::Kind::Circle) {
    Vector2 c = m.Apply(s.offset);
    float r = std::fabs(s.radius) * std::max(Length({m.a, m.b}), Length({m.c, m.d}));
    pts = {c - Vector2(r, r), c + Vector2(r, r)};
  } else {
    for (Vector2 p : s.points) pts.push_back(m.Apply(p + s.offset));
  }
  // An edge without points gets an empty box at the object's origin.
  if (pts.empty()) return {{m.tx, m.ty}, {0, 0}};
  Vector2 lo = pts[0], hi = pts[0];
  for (Vector2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

bool ShapeContains(const LocalShape& s, const Affine2D& m, Vector2 point) {
  if (s.kind == LocalShape::Kind::Edge) return false;
  // Inverse returns the identity for a collapsed map, which would compare the world point with
  // local sizes.
  if (std::fabs(m.Determinant()) < 1e-12f) return false;
  // In local space the box is upright, however it is turned or sheared in the world.
  Vector2 local = m.Inverse().Apply(point) - s.offset;
  if (s.kind == LocalShape::Kind::Box)
    return std::fabs(local.x) <= std::fabs(s.size.x) * 0.5f && std::fabs(local.y) <= std::fabs(s.size.y) * 0.5f;
  // A circle under a non-uniform scale is sized by the larger axis.
  Vector2 c = m.Apply(s.offset);
  float r = std::fabs(s.radius) * std::max(Length({m.a, m.b}), Length({m.c, m.d}));
  return Length(point - c) <= r;
}
