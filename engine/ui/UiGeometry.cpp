/*
 * Climbs from an object to its root canvas, then works back down, turning each parent's node into
 * its child's. No node is kept between calls, so a query costs more the deeper the object sits; a
 * walk over a whole tree should carry nodes down with ChildNode instead.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/ui/Canvas.h"

namespace {
// The rotation and scale of a Transform, as seen in the canvas plane.
Affine2 LinearPart(const Transform& t) {
  // The Transform's local position is left out, because a node's place comes from its anchors,
  // pivot and anchored position.
  glm::mat4 m = glm::mat4_cast(t.localRotation());
  m = glm::scale(m, t.localScale());
  Affine2 a = Affine2::FromMatrix(m);
  a.tx = 0;
  a.ty = 0;
  return a;
}

GameObject* ParentOf(const GameObject& go) {
  Transform* p = go.transform()->parent();
  return p ? p->gameObject() : nullptr;
}
}  // namespace

namespace UiGeometry {

Canvas* RootCanvasOf(const GameObject& go) {
  Canvas* found = nullptr;
  // The climb goes on past a canvas it finds, so the topmost one wins over nested ones.
  for (const GameObject* g = &go; g; g = ParentOf(*g))
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

UiNode CanvasNode(const Canvas& canvas) {
  const Vector2 size = canvas.size();
  Vector2 pivot{0.5f, 0.5f};
  if (auto* rt = canvas.GetComponent<RectTransform>()) pivot = rt->pivot();
  UiNode n;
  // The offset here and the translation below cancel out: an 800 by 600 canvas with a centred
  // pivot starts at (-400, -300) and is moved by (400, 300), which puts its corner at the origin.
  n.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  n.localToCanvas = Affine2::Translation(pivot * size);
  return n;
}

UiNode ChildNode(const UiNode& parent, const GameObject& child) {
  const Affine2 lin = LinearPart(*child.transform());
  UiNode n;
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // An object without a RectTransform passes its parent's rectangle on, so anchors below it still
  // have something to refer to.
  if (!rt) {
    n.rect = parent.rect;
    n.localToCanvas = parent.localToCanvas * lin;
    return n;
  }
  // For a parent 200 wide starting at -100, anchors 0 to 1, a sizeDelta of -20 and a pivot of 0.5,
  // the width is 180 and the pivot lands at 0 plus the anchored position.
  const Vector2 pmin = parent.rect.min(), psize = parent.rect.size();
  const Vector2 amin = pmin + rt->anchorMin() * psize;
  const Vector2 amax = pmin + rt->anchorMax() * psize;
  const Vector2 size = (amax - amin) + rt->sizeDelta();
  const Vector2 pivot = rt->pivot();
  const Vector2 pivotPos = amin + (amax - amin) * pivot + rt->anchoredPosition();
  n.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  n.localToCanvas = parent.localToCanvas * Affine2::Translation(pivotPos) * lin;
  return n;
}

UiNode NodeOf(const GameObject& go, Canvas** canvasOut) {
  Canvas* canvas = RootCanvasOf(go);
  if (canvasOut) *canvasOut = canvas;
  // The chain from the root (the canvas object, or the topmost object) down to go.
  std::vector<const GameObject*> chain;
  for (const GameObject* g = &go; g; g = ParentOf(*g)) {
    chain.push_back(g);
    if (canvas && g == canvas->gameObject()) break;
  }
  UiNode node;
  size_t i = chain.size();
  if (canvas) {
    node = CanvasNode(*canvas);
    // The canvas's own entry is skipped, since CanvasNode has already supplied its node.
    --i;
  }
  while (i-- > 0) node = ChildNode(node, *chain[i]);
  return node;
}

Affine2 CanvasToScreenUp(const Canvas& canvas) { return Affine2::Scale({canvas.scale(), canvas.scale()}); }

Affine2 CanvasToScreenDown(const Canvas& canvas) {
  const float s = canvas.scale();
  // At scale 2 on a screen 600 high, canvas y 100 becomes 600 - 200 = 400.
  return {s, 0, 0, -s, 0, canvas.screenSize().y};
}

// `out` must not be the same object as `m`, whose fields are still read after the first ones are
// written. On failure it is left as it was.
bool Invert(const Affine2& m, Affine2& out) {
  const float det = m.Determinant();
  if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
  const float id = 1.0f / det;
  out.a = m.d * id;
  out.b = -m.b * id;
  out.c = -m.c * id;
  out.d = m.a * id;
  out.tx = -(out.a * m.tx + out.c * m.ty);
  out.ty = -(out.b * m.tx + out.d * m.ty);
  return true;
}

}  // namespace UiGeometry
