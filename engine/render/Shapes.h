// Shapes: builders that append anti-aliased vector shapes to a DrawList. Points
// and sizes are in local units, mapped through list.transform(); every filled
// edge and line gets a one-pixel alpha ramp in the command's space (the
// rasteriser covers whole pixels only), and colours are multiplied by
// list.tint(). Paths are closed polygons, any winding; Begin must have been
// called on the list.
#pragma once

#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/runtime/math.h"

enum class LineCap : uint8_t { Butt, Round };

// A fill: one colour, or a vertical gradient from `bottom` at the shape's lowest
// local y to `top` at its highest.
struct Paint {
  Color top = Color::White();
  Color bottom = Color::White();

  Paint() = default;
  Paint(const Color& c) : top(c), bottom(c) {}  // NOLINT: a colour is a paint
  Paint(const Color& top_, const Color& bottom_) : top(top_), bottom(bottom_) {}
  bool IsGradient() const { return !(top == bottom); }
};

namespace Shapes {

// ---- filled shapes (feathered outer edge)
void FillBox(DrawList& list, Vector2 center, Vector2 size, const Paint& paint);
// radius is clamped to half the shorter side.
void FillRoundedBox(DrawList& list, Vector2 center, Vector2 size, float radius, const Paint& paint);
void FillCircle(DrawList& list, Vector2 center, float radius, const Paint& paint);
void FillEllipse(DrawList& list, Vector2 center, Vector2 radii, const Paint& paint);
// Any simple polygon, convex or concave (ear clipping). Fewer than 3 distinct
// points, or a zero area, draws nothing.
void FillPolygon(DrawList& list, std::span<const Vector2> points, const Paint& paint);
// The stadium around segment a-b.
void FillCapsule(DrawList& list, Vector2 a, Vector2 b, float radius, const Paint& paint);
// A box filled with a vertical gradient (backgrounds, sky).
void VerticalGradient(DrawList& list, Vector2 center, Vector2 size, const Color& top, const Color& bottom);

// ---- outlines: a stroke `width` local units wide centred on the shape's edge,
// mitred corners; strokes thinner than a pixel fade instead of vanishing.
void StrokePath(DrawList& list, std::span<const Vector2> path, float width, const Color& color);
void StrokeBox(DrawList& list, Vector2 center, Vector2 size, float width, const Color& color);
void StrokeRoundedBox(DrawList& list, Vector2 center, Vector2 size, float radius, float width, const Color& color);
void StrokeCircle(DrawList& list, Vector2 center, float radius, float width, const Color& color);
void StrokeEllipse(DrawList& list, Vector2 center, Vector2 radii, float width, const Color& color);
void StrokePolygon(DrawList& list, std::span<const Vector2> points, float width, const Color& color);
void StrokeCapsule(DrawList& list, Vector2 a, Vector2 b, float radius, float width, const Color& color);

// ---- lines: round joins, round or butt caps, colour blended from start
// to end along the length. Overlapping joins double up under a translucent
// colour; draw such lines opaque and fade them with the tint instead if needed.
// `closed` goes back to the first point and joins there like anywhere else,
// without caps (with fewer than three distinct points the line stays open);
// its colour comes back to `end` at the first point.
void Polyline(DrawList& list, std::span<const Vector2> points, float width, const Color& start, const Color& end,
              LineCap cap = LineCap::Round, bool closed = false);
inline void Polyline(DrawList& list, std::span<const Vector2> points, float width, const Color& color,
                     LineCap cap = LineCap::Round, bool closed = false) {
  Polyline(list, points, width, color, color, cap, closed);
}
void Line(DrawList& list, Vector2 a, Vector2 b, float width, const Color& color, LineCap cap = LineCap::Round);

// ---- paths (closed, counter-clockwise, local units) for callers that build
// their own shapes; `pixel` is local units per pixel and picks the segment
// count so curves stay smooth at any zoom (use LocalPixel(list)).
float LocalPixel(const DrawList& list);
std::vector<Vector2> BoxPath(Vector2 center, Vector2 size);
std::vector<Vector2> RoundedBoxPath(Vector2 center, Vector2 size, float radius, float pixel);
std::vector<Vector2> EllipsePath(Vector2 center, Vector2 radii, float pixel);
std::vector<Vector2> CapsulePath(Vector2 a, Vector2 b, float radius, float pixel);
// Segments for an arc of `radius` local units over `radians`, at `pixel` units per pixel.
int ArcSegments(float radius, float radians, float pixel);

// ---- textured quad, not feathered (glyphs carry their own alpha; captured frames).
// min/max are local corners; uv 0..1 across the texture.
void TexturedQuad(DrawList& list, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);

}  // namespace Shapes
