#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
// A mitre longer than this many offsets is cut short (needle-sharp corners).
constexpr float kMiterLimit = 4.0f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Rgba8 Tinted(const Color& c, const Color& tint, float alphaScale = 1.0f) {
  Color t = c * tint;
  t.a *= alphaScale;
  return Rgba8::From(t);
}

// Keeps red, green and blue, so that only the alpha changes across a ramp.
Rgba8 Transparent(Rgba8 c) {
  c.a = 0;
  return c;
}

// Shoelace sum, positive for counter-clockwise points with y up; a unit square gives 1. Starting j
// at the last point includes the closing edge, and the products are taken in double to limit
// rounding when a small shape lies far from the origin.
float SignedArea(std::span<const Vector2> p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return static_cast<float>(a * 0.5);
}

// Drops repeated points (and a closing repeat of the first) that would give
// zero-length edges and undefined normals.
void Clean(std::vector<Vector2>& pts, std::vector<Rgba8>& cols, float eps) {
  // Compacts both arrays in place, with w as the number of points kept; cols must be as long as
  // pts.
  size_t w = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // Compares with the last point kept, not the last one read, so a long run of tiny steps still
    // yields a point once it has moved further than eps.
    if (w > 0 && glm::distance(pts[i], pts[w - 1]) <= eps) continue;
    pts[w] = pts[i];
    cols[w] = cols[i];
    ++w;
  }
  while (w > 1 && glm::distance(pts[w - 1], pts[0]) <= eps) --w;
  pts.resize(w);
  cols.resize(w);
}

// Outward offset directions at each vertex of a closed polygon of the given
// orientation, scaled so that moving by `m * d` moves both edges by d.
std::vector<Vector2> Miters(const std::vector<Vector2>& p, bool ccw) {
  size_t n = p.size();
  std::vector<Vector2> normals(n), miters(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 e = glm::normalize(p[(i + 1) % n] - p[i]);
    // The edge direction turned a quarter to the outside: for a counter-clockwise shape the bottom
    // edge (1, 0) gives (0, -1).
    normals[i] = ccw ? Vector2(e.y, -e.x) : Vector2(-e.y, e.x);
  }
  for (size_t i = 0; i < n; ++i) {
    Vector2 n0 = normals[(i + n - 1) % n], n1 = normals[i];
    float denom = 1.0f + glm::dot(n0, n1);
    // At a right angle the normals (0, -1) and (1, 0) give (1, -1), which is one unit from both
    // edges. When the path doubles back the normals cancel and the divisor nears zero, so one
    // normal is used alone.
    Vector2 m = denom > 1e-4f ? (n0 + n1) / denom : n1;
    float len = glm::length(m);
    // The limit of 4 is reached at an inner angle of about 29 degrees; sharper corners keep their
    // direction but lose length.
    if (len > kMiterLimit) m *= kMiterLimit / len;
    miters[i] = m;
  }
  return miters;
}

bool IsConvex(const std::vector<Vector2>& p, bool ccw) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    // A cross product of zero passes, so points in the middle of a straight side do not send a
    // shape to EarClip.
    if (ccw ? c < 0 : c > 0) return false;
  }
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise a, b, c; points on an edge count as inside so that a
  // touching reflex vertex blocks the ear.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple polygon; emits index triples into `out`.
void EarClip(const std::vector<Vector2>& p, bool ccw, std::vector<uint32_t>& out) {
  std::vector<uint32_t> v(p.size());
  // Clockwise input is read backwards, so the tests below can assume counter-clockwise order.
  for (uint32_t i = 0; i < v.size(); ++i) v[i] = ccw ? i : static_cast<uint32_t>(v.size() - 1 - i);
  size_t guard = 0;
  size_t i = 0;
  // The guard counts candidates refused in a row; a full round without an ear ends the loop.
  // Normally three vertices remain and the fan at the end adds the last triangle, n - 2 in all.
  while (v.size() > 3 && guard < v.size()) {
    size_t n = v.size();
    uint32_t a = v[(i + n - 1) % n], b = v[i % n], c = v[(i + 1) % n];
    // Strictly positive, so reflex and straight corners are refused and no ear is without area.
    bool ear = Cross(p[b] - p[a], p[c] - p[b]) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      uint32_t q = v[k];
      if (q == a || q == b || q == c) continue;
      // A different vertex at the same place as a corner would count as inside and block the ear,
      // so outlines that touch themselves at a point need this exception.
      if (p[q] == p[a] || p[q] == p[b] || p[q] == p[c]) continue;
      if (InTriangle(p[q], p[a], p[b], p[c])) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {a, b, c});
      v.erase(v.begin() + static_cast<long>(i % n));
      // Cutting an ear can turn refused neighbours into ears, so the count starts again.
      guard = 0;
    } else {
      ++i;
      ++guard;
    }
  }
  // A self-touching or numerically degenerate rest: close it with a fan
  // rather than leave a hole.
  for (size_t k = 1; k + 1 < v.size(); ++k) out.insert(out.end(), {v[0], v[k], v[k + 1]});
}

// Fills a polygon already in the command's space, with a colour per point and
// a one-pixel ramp centred on the edge.
void FillTarget(DrawList& list, std::vector<Vector2> pts, std::vector<Rgba8> cols) {
  const float feather = list.pixel();
  Clean(pts, cols, feather * 1e-3f);
  if (pts.size() < 3) return;
  // The sign tells which way round the points go, so callers may pass either order; the size is
  // used for the thickness below.
  float area = SignedArea(pts);
  float perimeter = 0;
  for (size_t i = 0; i < pts.size(); ++i) perimeter += glm::distance(pts[i], pts[(i + 1) % pts.size()]);
  if (std::fabs(area) <= feather * feather * 1e-4f || perimeter <= 0) return;
  const bool ccw = area > 0;

  // Thinner than a pixel: fade by the coverage instead.
  const float thickness = 2.0f * std::fabs(area) / perimeter;
  // For a long strip this is nearly its width: 100 by 0.25 pixels gives 2 * 25 / 200.5, about
  // 0.25, so it is drawn at a quarter of its alpha. Shapes at least a pixel thick by this measure
  // keep theirs.
  const float alphaScale = std::min(1.0f, thickness / feather);
  auto solid = [alphaScale](Rgba8 c) {
    c.a = static_cast<uint8_t>(std::lround(c.a * alphaScale));
    return c;
  };

  // The interior, from the corners only (no collinear split points: a fan
  // over them would make triangles of no area).
  {
    const uint32_t base = list.nextVertex();
    for (size_t i = 0; i < pts.size(); ++i) list.AddVertex(pts[i], solid(cols[i]));
    std::vector<uint32_t> tris;
    if (IsConvex(pts, ccw)) {
      // Zig-zag across the shape rather than a fan from one corner: each
      // triangle shares an edge with the one before, so the rasteriser
      // gathers them back into one polygon.
      uint32_t lo = 0, hi = static_cast<uint32_t>(pts.size()) - 1;
      bool fromLow = true;
      // Five points give (0, 1, 4), (1, 3, 4) and (1, 2, 3), after which lo and hi are neighbours
      // and nothing is left to fill.
      while (hi - lo >= 2) {
        if (fromLow) {
          tris.insert(tris.end(), {lo, lo + 1, hi});
          ++lo;
        } else {
          tris.insert(tris.end(), {lo, hi - 1, hi});
          --hi;
        }
        fromLow = !fromLow;
      }
    } else {
      EarClip(pts, ccw, tris);
    }
    // The triangles index into pts, so base shifts them to where these vertices sit in the list.
    for (size_t t = 0; t < tris.size(); t += 3) list.AddTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
  }

  // The ramp.
  const size_t n = pts.size();
  std::vector<Vector2> miters = Miters(pts, ccw);
  const uint32_t base = list.nextVertex();
  for (size_t i = 0; i < n; ++i) list.AddVertex(pts[i], solid(cols[i]));
  // The ramp has full colour on the outline and reaches zero alpha one feather outside it; the
  // mitred offset keeps its width even along both edges of a corner.
  for (size_t i = 0; i < n; ++i) list.AddVertex(pts[i] + miters[i] * feather, Transparent(cols[i]));
  const uint32_t nn = static_cast<uint32_t>(n);
  for (uint32_t i = 0; i < nn; ++i) {
    uint32_t j = (i + 1) % nn;
    // Vertices base + i lie on the outline and base + nn + i are their faded partners; each edge
    // gets a quad of two triangles, and j wraps to close the ring.
    list.AddTriangle(base + i, base + j, base + nn + j);
    list.AddTriangle(base + i, base + nn + j, base + nn + i);
  }
}

// Maps a local path through the list's transform, colouring by local height.
void FillLocal(DrawList& list, std::span<const Vector2> path, const Paint& paint) {
  if (path.size() < 3) return;
  const Affine2& xf = list.transform();
  const Color& tint = list.tint();
  std::vector<Vector2> pts;
  std::vector<Rgba8> cols;
  pts.reserve(path.size());
  cols.reserve(path.size());
  float lo = path[0].y, hi = path[0].y;
  // Heights are taken before the transform, so a gradient turns with a rotated shape.
  for (Vector2 p : path) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  // A path with no height would divide by zero below, so it takes the top colour throughout.
  const bool gradient = paint.IsGradient() && hi > lo;
  for (Vector2 p : path) {
    pts.push_back(xf.Apply(p));
    // With heights from 0 to 4, a point at 1 gets a quarter of the way from bottom to top.
    Color c = gradient ? Mathf::LerpColor(paint.bottom, paint.top, (p.y - lo) / (hi - lo)) : paint.top;
    cols.push_back(Tinted(c, tint));
  }
  FillTarget(list, std::move(pts), std::move(cols));
}

// Closed stroke in the command's space: four rings (fade, solid, solid, fade).
void StrokeTarget(DrawList& list, std::vector<Vector2> pts, float width, Rgba8 color) {
  const float feather = list.pixel();
  std::vector<Rgba8> cols(pts.size(), color);
  Clean(pts, cols, feather * 1e-3f);
  if (pts.size() < 2 || width <= 0) return;
  if (width < feather) {
    // A hairline: the two ramps alone, faded by how much of a pixel it covers.
    color.a = static_cast<uint8_t>(std::lround(color.a * width / feather));
    width = 0;
  }
  float area = SignedArea(pts);
  // Either orientation serves here, since the rings lie evenly on both sides of the path and
  // reversing the mitres only swaps them.
  const bool ccw = area >= 0;
  const size_t n = pts.size();
  std::vector<Vector2> miters = Miters(pts, ccw);
  const float hw = width * 0.5f;
  // From outside to inside: a width of 4 with a feather of 1 gives 3, 2, -2 and -3.
  const float offsets[4] = {hw + feather, hw, -hw, -(hw + feather)};
  const uint32_t base = list.nextVertex();
  for (int ring = 0; ring < 4; ++ring)
    for (size_t i = 0; i < n; ++i)
      list.AddVertex(pts[i] + miters[i] * offsets[ring], (ring == 0 || ring == 3) ? Transparent(color) : color);
  const uint32_t nn = static_cast<uint32_t>(n);
  // Three bands join the four rings: the outer ramp, the solid part and the inner ramp.
  for (uint32_t ring = 0; ring < 3; ++ring) {
    for (uint32_t i = 0; i < nn; ++i) {
      uint32_t j = (i + 1) % nn;
      uint32_t a = base + ring * nn, b = base + (ring + 1) * nn;
      list.AddTriangle(a + i, a + j, b + j);
      list.AddTriangle(a + i, b + j, b + i);
    }
  }
}

void StrokeLocal(DrawList& list, std::span<const Vector2> path, float width, const Color& color) {
  if (path.size() < 2) return;
  const Affine2& xf = list.transform();
  std::vector<Vector2> pts;
  pts.reserve(path.size());
  for (Vector2 p : path) pts.push_back(xf.Apply(p));
  // The points are transformed first and the width is scaled by a single mean factor, so a stroke
  // stays equally wide all round even if the transform stretches one axis more.
  StrokeTarget(list, std::move(pts), width * xf.MeanScale(), Tinted(color, list.tint()));
}

// A feathered pie slice around `c` from direction angle a0 sweeping `sweep`
// radians (positive = counter-clockwise): round joins and caps of lines.
void Wedge(DrawList& list, Vector2 c, float hw, float a0, float sweep, Rgba8 color) {
  const float feather = list.pixel();
  // Uses the outer radius, where the chords are longest and flat pieces would show most.
  int segs = Shapes::ArcSegments(hw + feather, std::fabs(sweep), feather);
  const uint32_t center = list.AddVertex(c, color);
  const uint32_t first = list.nextVertex();
  // One spoke more than there are segments, each with a solid vertex at hw followed by a faded one
  // a feather further out.
  for (int k = 0; k <= segs; ++k) {
    float a = a0 + sweep * float(k) / segs;
    Vector2 d(std::cos(a), std::sin(a));
    list.AddVertex(c + d * hw, color);
    list.AddVertex(c + d * (hw + feather), Transparent(color));
  }
  for (int k = 0; k < segs; ++k) {
    // Solid vertices are two apart, so i1 is the next spoke's solid vertex and adding 1 gives the
    // faded one. The first triangle fills the slice, the other two its ramp.
    uint32_t i0 = first + 2 * k, i1 = i0 + 2;
    list.AddTriangle(center, i0, i1);
    list.AddTriangle(i0, i1, i1 + 1);
    list.AddTriangle(i0, i1 + 1, i0 + 1);
  }
}

Rgba8 Lerp8(Rgba8 a, Rgba8 b, float t) {
  // The bytes are promoted to int before subtracting, so a falling channel works; t must lie
  // between 0 and 1 for the result to fit a byte.
  auto l = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

}  // namespace

namespace Shapes {

float LocalPixel(const DrawList& list) {
  float s = list.transform().MeanScale();
  // A pixel of 0.01 under a scale of 2 is 0.005 in local units. A scale of zero falls back to the
  // unscaled pixel instead of dividing by it.
  return s > 0 ? list.pixel() / s : list.pixel();
}

int ArcSegments(float radius, float radians, float pixel) {
  float rpx = pixel > 0 ? std::fabs(radius) / pixel : std::fabs(radius);
  // Keep the chord within a third of a pixel of the true curve.
  // Clamped as floats: a huge radius makes the angle 0 and the count infinite.
  float full = 8;
  if (rpx > 0.34f) full = std::ceil(Mathf::PI / std::acos(1.0f - 0.33f / std::max(rpx, 0.34f)));
  full = std::isnan(full) ? 256.0f : std::clamp(full, 8.0f, 256.0f);
  const float segments = std::ceil(full * std::fabs(radians) / kTwoPi);
  return std::isnan(segments) ? 1 : static_cast<int>(std::clamp(segments, 1.0f, 256.0f * 64));
}

std::vector<Vector2> BoxPath(Vector2 c, Vector2 size) {
  Vector2 h = glm::abs(size) * 0.5f;
  return {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
}

std::vector<Vector2> RoundedBoxPath(Vector2 c, Vector2 size, float radius, float pixel) {
  Vector2 h = glm::abs(size) * 0.5f;
  // Limits the radius to half the shorter side: a 4 by 2 box with radius 5 uses 1 and gets
  // half-round ends.
  float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
  if (r <= 0) return BoxPath(c, size);
  int segs = ArcSegments(r, Mathf::PI * 0.5f, pixel);
  std::vector<Vector2> out;
  out.reserve(4 * (segs + 1));
  // Arc centres counter-clockwise from the bottom right with y up, matching arcs that start at
  // -90, 0, 90 and 180 degrees. The straight sides are simply the gaps between one arc's end and
  // the next one's start.
  const Vector2 corners[4] = {{h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
  for (int q = 0; q < 4; ++q) {
    float a0 = -Mathf::PI * 0.5f + q * Mathf::PI * 0.5f;
    for (int k = 0; k <= segs; ++k) {
      float a = a0 + Mathf::PI * 0.5f * float(k) / segs;
      out.push_back(c + corners[q] + Vector2(std::cos(a), std::sin(a)) * r);
    }
  }
  return out;
}

std::vector<Vector2> EllipsePath(Vector2 c, Vector2 radii, float pixel) {
  Vector2 r = glm::abs(radii);
  // The longer radius sets the count for the whole ellipse, and three points are the least that
  // enclose an area.
  int segs = std::max(3, ArcSegments(std::max(r.x, r.y), kTwoPi, pixel));
  std::vector<Vector2> out(segs);
  // Stops short of a full turn, since the path closes itself and must not repeat its first point.
  for (int k = 0; k < segs; ++k) {
    float a = kTwoPi * float(k) / segs;
    out[k] = c + Vector2(std::cos(a) * r.x, std::sin(a) * r.y);
  }
  return out;
}

std::vector<Vector2> CapsulePath(Vector2 a, Vector2 b, float radius, float pixel) {
  float r = std::fabs(radius);
  Vector2 d = b - a;
  float len = glm::length(d);
  // Without a length there is no direction to take from atan2, so the shape becomes a circle.
  if (len < 1e-6f) return EllipsePath(a, {r, r}, pixel);
  // The direction from a to b less a quarter turn. The first half circle thus starts on the right
  // of b and passes round its far side, and the second goes on round a, giving one
  // counter-clockwise outline.
  float base = std::atan2(d.y, d.x) - Mathf::PI * 0.5f;
  int segs = ArcSegments(r, Mathf::PI, pixel);
  std::vector<Vector2> out;
  out.reserve(2 * (segs + 1));
  for (int k = 0; k <= segs; ++k) {
    float t = base + Mathf::PI * float(k) / segs;
    out.push_back(b + Vector2(std::cos(t), std::sin(t)) * r);
  }
  for (int k = 0; k <= segs; ++k) {
    float t = base + Mathf::PI + Mathf::PI * float(k) / segs;
    out.push_back(a + Vector2(std::cos(t), std::sin(t)) * r);
  }
  return out;
}

void FillBox(DrawList& list, Vector2 center, Vector2 size, const Paint& paint) {
  FillLocal(list, BoxPath(center, size), paint);
}

void FillRoundedBox(DrawList& list, Vector2 center, Vector2 size, float radius, const Paint& paint) {
  FillLocal(list, RoundedBoxPath(center, size, radius, LocalPixel(list)), paint);
}

void FillCircle(DrawList& list, Vector2 center, float radius, const Paint& paint) {
  FillEllipse(list, center, {radius, radius}, paint);
}

void FillEllipse(DrawList& list, Vector2 center, Vector2 radii, const Paint& paint) {
  FillLocal(list, EllipsePath(center, radii, LocalPixel(list)), paint);
}

void FillPolygon(DrawList& list, std::span<const Vector2> points, const Paint& paint) {
  FillLocal(list, points, paint);
}

void FillCapsule(DrawList& list, Vector2 a, Vector2 b, float radius, const Paint& paint) {
  FillLocal(list, CapsulePath(a, b, radius, LocalPixel(list)), paint);
}

void VerticalGradient(DrawList& list, Vector2 center, Vector2 size, const Color& top, const Color& bottom) {
  FillLocal(list, BoxPath(center, size), Paint(top, bottom));
}

// The last point is joined to the first, so this draws closed outlines; Polyline draws open ones.
void StrokePath(DrawList& list, std::span<const Vector2> path, float width, const Color& color) {
  StrokeLocal(list, path, width, color);
}

void StrokeBox(DrawList& list, Vector2 center, Vector2 size, float width, const Color& color) {
  StrokeLocal(list, BoxPath(center, size), width, color);
}

void StrokeRoundedBox(DrawList& list, Vector2 center, Vector2 size, float radius, float width, const Color& color) {
  StrokeLocal(list, RoundedBoxPath(center, size, radius, LocalPixel(list)), width, color);
}

void StrokeCircle(DrawList& list, Vector2 center, float radius, float width, const Color& color) {
  StrokeEllipse(list, center, {radius, radius}, width, color);
}

void StrokeEllipse(DrawList& list, Vector2 center, Vector2 radii, float width, const Color& color) {
  StrokeLocal(list, EllipsePath(center, radii, LocalPixel(list)), width, color);
}

void StrokePolygon(DrawList& list, std::span<const Vector2> points, float width, const Color& color) {
  StrokeLocal(list, points, width, color);
}

void StrokeCapsule(DrawList& list, Vector2 a, Vector2 b, float radius, float width, const Color& color) {
  StrokeLocal(list, CapsulePath(a, b, radius, LocalPixel(list)), width, color);
}

void Polyline(DrawList& list, std::span<const Vector2> points, float width, const Color& start, const Color& end,
              LineCap cap, bool closed) {
  if (points.empty() || width <= 0) return;
  const Affine2& xf = list.transform();
  const float feather = list.pixel();
  std::vector<Vector2> p;
  p.reserve(points.size() + 1);
  for (Vector2 q : points) {
    Vector2 t = xf.Apply(q);
    // Repeats are dropped after the transform, by distance on screen, because a zero-length
    // segment has no direction to normalise.
    if (p.empty() || glm::distance(t, p.back()) > feather * 1e-3f) p.push_back(t);
  }
  if (closed) {
    // Back to the first point, which then has a join like any other.
    if (p.size() > 1 && glm::distance(p.back(), p.front()) <= feather * 1e-3f) p.pop_back();
    // With fewer than three distinct points there is nothing to go round, and the line is treated
    // as open, caps included.
    closed = p.size() >= 3;
    // Three points become A, B, C, A, so the segment loop draws the closing side without a special
    // case.
    if (closed) p.push_back(p.front());
  }
  float w = width * xf.MeanScale();
  float alphaScale = 1.0f;
  if (w < feather) {
    // A hairline: the two ramps alone, faded by how much of a pixel it covers.
    alphaScale = w / feather;
    w = 0;
  }
  Rgba8 c0 = Tinted(start, list.tint(), alphaScale), c1 = Tinted(end, list.tint(), alphaScale);
  const float hw = w * 0.5f;

  if (p.size() == 1) {
    // A zero-length line is a dot with round caps and nothing with butt caps.
    if (cap == LineCap::Round) Wedge(list, p[0], hw, 0, kTwoPi, c0);
    return;
  }
  std::vector<float> along(p.size(), 0.0f);
  for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::distance(p[i - 1], p[i]);
  const float total = along.back();
  std::vector<Rgba8> cols(p.size());
  // Colours follow the distance travelled, not the point number: with segments of length 1 and 3,
  // the middle point is a quarter of the way from start to end.
  for (size_t i = 0; i < p.size(); ++i) cols[i] = Lerp8(c0, c1, total > 0 ? along[i] / total : 0);

  const size_t n = p.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector2 d = glm::normalize(p[i + 1] - p[i]);
    // The left side of the direction of travel, with y up.
    Vector2 nl(-d.y, d.x);
    Vector2 a = p[i], b = p[i + 1];
    // Butt ends are feathered across the end line, centred on it.
    bool buttStart = !closed && cap == LineCap::Butt && i == 0;
    bool buttEnd = !closed && cap == LineCap::Butt && i + 2 == n;
    const float offs[4] = {hw + feather, hw, -hw, -(hw + feather)};
    uint32_t base = list.nextVertex();
    for (int k = 0; k < 4; ++k) {
      bool edge = k == 0 || k == 3;
      list.AddVertex(a + nl * offs[k], edge ? Transparent(cols[i]) : cols[i]);
      list.AddVertex(b + nl * offs[k], edge ? Transparent(cols[i + 1]) : cols[i + 1]);
    }
    for (uint32_t k = 0; k < 3; ++k) {
      // The vertices were added in pairs, start then end, for each of the four offsets, so the
      // next offset is two further on.
      uint32_t a0 = base + 2 * k, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
      list.AddTriangle(a0, b0, b1);
      list.AddTriangle(a0, b1, a1);
    }
    // Adds a quad that has full colour on the end line and fades to nothing one feather beyond it;
    // `out` must point away from the segment.
    auto buttFeather = [&](Vector2 at, Vector2 out, Rgba8 col) {
      uint32_t q = list.nextVertex();
      list.AddVertex(at + nl * hw, col);
      list.AddVertex(at - nl * hw, col);
      list.AddVertex(at + out * feather + nl * hw, Transparent(col));
      list.AddVertex(at + out * feather - nl * hw, Transparent(col));
      list.AddTriangle(q, q + 1, q + 3);
      list.AddTriangle(q, q + 3, q + 2);
    };
    if (buttStart) buttFeather(a, -d, cols[i]);
    if (buttEnd) buttFeather(b, d, cols[i + 1]);
  }
  // Round joins: fill the gap on the outer side of each bend.
  auto join = [&](Vector2 from, Vector2 at, Vector2 to, Rgba8 col) {
    Vector2 d0 = glm::normalize(at - from), d1 = glm::normalize(to - at);
    float turn = std::atan2(Cross(d0, d1), glm::dot(d0, d1));
    // Skips bends whose outer gap is under a tenth of a pixel: at a half width of 2 pixels, turns
    // below 0.05 radians. Hairlines have hw = 0 and so get no joins.
    if (std::fabs(turn) * hw < feather * 0.1f) return;
    // Left turn: the outer side is on the right.
    Vector2 n0 = turn > 0 ? Vector2(d0.y, -d0.x) : Vector2(-d0.y, d0.x);
    // Going east and then north turns by +90 degrees, so the slice runs from -90 to 0 degrees,
    // from the first segment's outer side to the second's.
    Wedge(list, at, hw, std::atan2(n0.y, n0.x), turn, col);
  };
  for (size_t i = 1; i + 1 < n; ++i) join(p[i - 1], p[i], p[i + 1], cols[i]);
  if (closed) {
    // The last point repeats p[0], so the one before the closing corner is p[n - 2].
    join(p[n - 2], p[0], p[1], cols[0]);
    return;
  }
  if (cap == LineCap::Round) {
    Vector2 ds = glm::normalize(p[1] - p[0]);
    Vector2 de = glm::normalize(p[n - 1] - p[n - 2]);
    // Starts at the left side and sweeps half a turn counter-clockwise behind the line; the end
    // cap starts at the right side and sweeps round the front.
    Wedge(list, p[0], hw, std::atan2(ds.x, -ds.y), Mathf::PI, cols[0]);
    Wedge(list, p[n - 1], hw, std::atan2(-de.x, de.y), Mathf::PI, cols[n - 1]);
  }
}

void Line(DrawList& list, Vector2 a, Vector2 b, float width, const Color& color, LineCap cap) {
  const Vector2 pts[2] = {a, b};
  // When a and b coincide, Polyline's rule for a single point applies.
  Polyline(list, pts, width, color, color, cap);
}

void TexturedQuad(DrawList& list, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color) {
  const Affine2& xf = list.transform();
  Rgba8 c = Tinted(color, list.tint());
  // The corners go round from min, so the next three indices follow i. uvMin belongs to the min
  // corner; swapping the two v values flips the picture vertically.
  uint32_t i = list.AddVertex(xf.Apply({min.x, min.y}), c, {uvMin.x, uvMin.y});
  list.AddVertex(xf.Apply({max.x, min.y}), c, {uvMax.x, uvMin.y});
  list.AddVertex(xf.Apply({max.x, max.y}), c, {uvMax.x, uvMax.y});
  list.AddVertex(xf.Apply({min.x, max.y}), c, {uvMin.x, uvMax.y});
  list.AddTriangle(i, i + 1, i + 2);
  list.AddTriangle(i, i + 2, i + 3);
}

}  // namespace Shapes
