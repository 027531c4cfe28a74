/*
 * Replays a VectorSprite's shapes, in their stored order, as fill and stroke calls on a DrawList,
 * each under its own transform.
 */
#include "engine/render/VectorSpriteDrawing.h"

#include "engine/render/Shapes.h"
#include "platform/runtime/render/VectorSprite.h"

void AppendVectorSprite(DrawList& list, const VectorSprite& sprite, const Affine2& unitToSpace) {
  for (const VectorShape& s : sprite.shapes()) {
    // Applied right to left: scale, then rotate, then move. VectorSprite::SetShapes repeats this
    // order when it measures the reach, so change both together.
    const Affine2 place =
        Affine2::Translation(s.position) * Affine2::Rotation(s.rotation * Mathf::Deg2Rad) * Affine2::Scale(s.scale);
    list.SetTransform(unitToSpace * place);
    const Paint paint = s.useGradient ? Paint(s.gradientTop, s.gradientBottom) : Paint(s.fill);
    const bool outlined = s.outlineWidth > 0;
    const float ow = s.outlineWidth;
    switch (s.kind) {
      case VectorShapeKind::Box:
        Shapes::FillBox(list, {0, 0}, s.size, paint);
        // The outline is appended after the fill, and being centred on the edge it covers the
        // outer half-width of the fill.
        if (outlined) Shapes::StrokeBox(list, {0, 0}, s.size, ow, s.outline);
        break;
      case VectorShapeKind::RoundedBox:
        Shapes::FillRoundedBox(list, {0, 0}, s.size, s.cornerRadius, paint);
        if (outlined) Shapes::StrokeRoundedBox(list, {0, 0}, s.size, s.cornerRadius, ow, s.outline);
        break;
      case VectorShapeKind::Circle:
        Shapes::FillCircle(list, {0, 0}, s.radius, paint);
        if (outlined) Shapes::StrokeCircle(list, {0, 0}, s.radius, ow, s.outline);
        break;
      case VectorShapeKind::Ellipse:
        // The stored size is the full width and height, while the ellipse calls take radii, hence
        // the half.
        Shapes::FillEllipse(list, {0, 0}, s.size * 0.5f, paint);
        if (outlined) Shapes::StrokeEllipse(list, {0, 0}, s.size * 0.5f, ow, s.outline);
        break;
      case VectorShapeKind::Polygon:
        Shapes::FillPolygon(list, s.points, paint);
        if (outlined) Shapes::StrokePolygon(list, s.points, ow, s.outline);
        break;
      case VectorShapeKind::Capsule:
        Shapes::FillCapsule(list, s.from, s.to, s.radius, paint);
        if (outlined) Shapes::StrokeCapsule(list, s.from, s.to, s.radius, ow, s.outline);
        break;
      case VectorShapeKind::Polyline:
        // A line takes only the fill colour; ReadShape refuses a gradient or an outline for this
        // kind.
        Shapes::Polyline(list, s.points, s.width, s.fill, s.roundCaps ? LineCap::Round : LineCap::Butt, s.closed);
        break;
    }
  }
  list.SetTransform(unitToSpace);
}
