/*
 * Answers questions about a rectangle by working out its node from the hierarchy on each call. No
 * result is kept here, so a change to a parent, an anchor or the canvas shows in the next query.
 * Screen queries join the node's map with the canvas scale, and hit tests go through the inverse
 * of that map.
 */
#include "platform/runtime/ui/RectTransform.h"

#include "engine/ui/UiGeometry.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/ui/Canvas.h"

void RectTransform::Reflect(ClassBuilder<RectTransform>& b) {
  b.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

Rect RectTransform::rect() const { return UiGeometry::NodeOf(*gameObject()).rect; }

// The anchors' span is part of the size, so only the difference goes into sizeDelta. With a 200
// wide parent and anchors 0 to 1, asking for 150 changes a sizeDelta of 0 to -50.
void RectTransform::SetSize(Vector2 size) {
  const Vector2 now = rect().size();
  _sizeDelta += size - now;
}

void RectTransform::Stretch() {
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _anchoredPosition = {0, 0};
  _sizeDelta = {0, 0};
}

Canvas* RectTransform::canvas() const { return UiGeometry::RootCanvasOf(*gameObject()); }

namespace {
// Local rect space to screen pixels (y up); identity scale outside a canvas.
Affine2 LocalToScreenMap(const GameObject& go) {
  Canvas* canvas = nullptr;
  UiNode node = UiGeometry::NodeOf(go, &canvas);
  return canvas ? UiGeometry::CanvasToScreenUp(*canvas) * node.localToCanvas : node.localToCanvas;
}
}  // namespace

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return LocalToScreenMap(*gameObject()).Apply(local); }

// A map that can't be inverted, such as one with zero scale, gives false and leaves `local`
// untouched.
bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  Affine2 inv;
  if (!UiGeometry::Invert(LocalToScreenMap(*gameObject()), inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

// The order is bottom-left, top-left, top-right, bottom-right, as seen before any rotation.
std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  const Affine2 m = LocalToScreenMap(*gameObject());
  const Rect r = rect();
  return {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()), m.Apply({r.x + r.width, r.y})};
}
