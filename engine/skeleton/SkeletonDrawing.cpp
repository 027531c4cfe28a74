/*
 * Turns a posed skeleton into shapes in a DrawList. AppendSkeleton opens the command, then walks
 * the slots in draw order, resolves each attachment through the skins, sets the bone's transform
 * and emits the matching shape. It reads the bones' world matrices as they are, so
 * UpdateWorldTransform must have run after the last change.
 */
#include "engine/skeleton/SkeletonDrawing.h"

#include <vector>

#include "engine/render/Shapes.h"
#include "platform/skeleton/Skeleton.h"

namespace {
// Column by column: the x axis (a, c), the y axis (b, d), then the origin.
Affine2 BoneAffine(const Bone& b) { return {b.a, b.c, b.b, b.d, b.worldX, b.worldY}; }
}  // namespace

void AppendSkeleton(DrawList& list, const Skeleton& skeleton, const SkeletonDrawParams& params) {
  list.Begin(params.space, params.sortingLayer, params.orderInLayer);
  const Color figure = skeleton.color() * params.tint;
  if (figure.a <= 0.0f) return;
  std::vector<Vector2> closedLine;
  for (int slotIndex : skeleton.drawOrder()) {
    const Attachment* att = skeleton.GetAttachment(slotIndex);
    if (!att) continue;
    const Slot& slot = skeleton.slots()[slotIndex];
    // The tints multiply, so alphas of 0.5 for the attachment, 0.5 for the slot and 1 for the
    // figure give 0.25.
    const Color color = att->color * slot.color * figure;
    if (color.a <= 0.0f) continue;
    list.SetTransform(params.toSpace * BoneAffine(skeleton.bones()[slot.data->bone]));
    switch (att->type) {
      case Attachment::Type::Line: {
        const LineCap cap = att->roundCaps ? LineCap::Round : LineCap::Butt;
        if (att->closed) {
          closedLine.assign(att->points.begin(), att->points.end());
          // Repeating the first point draws the closing edge: A, B, C becomes A, B, C, A. This
          // needs at least one point; the JSON reader drops lines with fewer than two.
          closedLine.push_back(att->points.front());
          Shapes::Polyline(list, closedLine, att->width, color, cap);
        } else {
          Shapes::Polyline(list, att->points, att->width, color, cap);
        }
        break;
      }
      case Attachment::Type::Circle:
        if (att->filled)
          Shapes::FillCircle(list, att->center, att->radius, Paint(color));
        else
          Shapes::StrokeCircle(list, att->center, att->radius, att->width, color);
        // Comes after the body so that the outline lies on top of it.
        if (att->outlineWidth > 0.0f)
          Shapes::StrokeCircle(list, att->center, att->radius, att->outlineWidth,
                               att->outlineColor * slot.color * figure);
        break;
      case Attachment::Type::Polygon:
        if (att->filled)
          Shapes::FillPolygon(list, att->points, Paint(color));
        else
          Shapes::StrokePolygon(list, att->points, att->width, color);
        if (att->outlineWidth > 0.0f)
          Shapes::StrokePolygon(list, att->points, att->outlineWidth, att->outlineColor * slot.color * figure);
        break;
    }
  }
}
