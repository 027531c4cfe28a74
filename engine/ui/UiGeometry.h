// UiGeometry: where user-interface rectangles are. A node is an object's
// rectangle in its own space and the map from that space to its root canvas
// (canvas units, origin at the canvas's bottom-left corner, y up). Nodes are
// worked out from the canvas down: anchors in the parent's rectangle, then
// the pivot position, then the Transform's rotation and scale about the pivot.
#pragma once

#include "engine/render/Affine2.h"
#include "platform/runtime/ui/RectTransform.h"

class Canvas;
class GameObject;

struct UiNode {
  Rect rect;
  Affine2 localToCanvas;
};

namespace UiGeometry {
// The root canvas of `go` (the topmost ancestor, itself included, with a
// Canvas), or null.
Canvas* RootCanvasOf(const GameObject& go);
// The canvas object's own node: the whole canvas.
UiNode CanvasNode(const Canvas& canvas);
// A child's node from its parent's.
UiNode ChildNode(const UiNode& parent, const GameObject& child);
// Any object's node, walking up to its root canvas; outside a canvas the
// topmost object counts as a rectangle of no size at the origin. `canvas`
// gets the root canvas (or null).
UiNode NodeOf(const GameObject& go, Canvas** canvas = nullptr);
// Canvas units to screen pixels: y down (the draw list's screen space) or y
// up (pointer positions).
Affine2 CanvasToScreenDown(const Canvas& canvas);
Affine2 CanvasToScreenUp(const Canvas& canvas);
// The inverse of an affine map; false when it has no inverse.
bool Invert(const Affine2& m, Affine2& out);
}  // namespace UiGeometry
