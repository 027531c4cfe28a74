/*
 * Cuts polygons for partly filled images, either along a straight line or as a pie slice around a
 * centre. Both functions return a new point list and leave the input as it was; an empty list
 * means nothing remains.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ImageFill {

// Walks the edges and keeps the side where dot(normal, point) <= limit, adding a point where an
// edge crosses the line.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, Vector2 normal, float limit) {
  std::vector<Vector2> out;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % n];
    const float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
    if (da <= 0) out.push_back(a);
    // Strict comparisons keep an end lying on the line from being added twice. Distances of -1 and
    // 3 put the crossing a quarter of the way from a to b.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

namespace {
// Where the ray from `c` at angle `theta` leaves the outline.
Vector2 RayExit(const std::vector<Vector2>& outline, Vector2 c, float theta) {
  const Vector2 d{std::cos(theta), std::sin(theta)};
  float best = 0;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = outline[i], e = outline[(i + 1) % n] - p;
    const float denom = d.x * e.y - d.y * e.x;
    if (std::fabs(denom) < 1e-12f) continue;
    const Vector2 w = p - c;
    const float t = (w.x * e.y - w.y * e.x) / denom;
    // Here t is the distance along the ray and u the position along the edge from 0 to 1.
    const float u = (w.x * d.y - w.y * d.x) / denom;
    // The small tolerance on u keeps a ray through a corner from slipping between two edges. The
    // farthest hit wins, and with no hit the result is the centre.
    if (t > best && u >= -1e-5f && u <= 1 + 1e-5f) best = t;
  }
  return c + d * best;
}
}  // namespace

std::vector<Vector2> Radial(const std::vector<Vector2>& outline, Vector2 center, float amount, float startDegrees,
                            bool clockwise) {
  if (amount >= 1) return outline;
  if (amount <= 0 || outline.size() < 3) return {};
  constexpr float kTwoPi = 2.0f * Mathf::PI;
  const float start = startDegrees * Mathf::Deg2Rad;
  const float dir = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * kTwoPi;
  // Outline points inside the sweep, ordered along it.
  std::vector<std::pair<float, Vector2>> inside;
  for (const Vector2& p : outline) {
    const Vector2 v = p - center;
    // Angles are measured from the start in the fill direction. Starting at 90 degrees clockwise,
    // a point at 0 gives 90, and one at 135 gives -45, which wraps to 315.
    float s = std::fmod((std::atan2(v.y, v.x) - start) * dir, kTwoPi);
    if (s < 0) s += kTwoPi;
    // Points at either end of the sweep are left out because the two ray exits already supply
    // them.
    if (s > 1e-5f && s < sweep - 1e-5f) inside.emplace_back(s, p);
  }
  std::sort(inside.begin(), inside.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::vector<Vector2> out;
  out.reserve(inside.size() + 3);
  // The order is centre, start edge, outline points along the sweep, end edge, which closes into a
  // slice.
  out.push_back(center);
  out.push_back(RayExit(outline, center, start));
  for (auto& [s, p] : inside) out.push_back(p);
  out.push_back(RayExit(outline, center, start + dir * sweep));
  return out;
}

}  // namespace ImageFill
