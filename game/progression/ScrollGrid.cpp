/*
 * Scrolls a column of cells through one number, `_offset`, which the wheel, drags and the glide
 * change and which Apply clamps and writes to the content's y position. LateUpdate lays the cells
 * out before it moves them, because the clamp needs the current content height. A press stops the
 * glide, a drag past the tap slop scrolls and records a speed, and LateUpdate carries that speed
 * on after release. The static helpers pass a cell's pointer events to the nearest grid among its
 * ancestors.
 */
#include "game/progression/ScrollGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/input.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/runtime/ui/Canvas.h"

void ScrollGrid::Reflect(ClassBuilder<ScrollGrid>& b) {
  b.Field("_content", &ScrollGrid::_content)
      .Field("_layout", &ScrollGrid::_layout)
      .Field("_columns", &ScrollGrid::_columns)
      .Field("_cell", &ScrollGrid::_cell)
      .Field("_spacing", &ScrollGrid::_spacing)
      .Field("_padding", &ScrollGrid::_padding)
      .Field("_contentHeight", &ScrollGrid::_contentHeight)
      .Field("_offset", &ScrollGrid::_offset)
      .Operation("ScrollBy", &ScrollGrid::ScrollBy);
}

float ScrollGrid::PixelsPerUnit() const {
  // Climbs from this object to the root canvas, passing over nested canvases; with none found, one
  // pixel counts as one unit.
  for (const Transform* t = transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->scale();
  return 1.0f;
}

float ScrollGrid::maxOffset() const {
  const RectTransform* view = gameObject()->GetComponent<RectTransform>();
  const float viewHeight = view ? view->rect().size().y : 0.0f;
  // Content shorter than the viewport gives 0, not a negative limit: std::clamp in Apply needs an
  // upper bound no lower than its lower one.
  return std::max(0.0f, _contentHeight - viewHeight);
}

void ScrollGrid::Layout() {
  RectTransform* content = _content.get();
  if (!content || !_layout) return;
  const int columns = std::max(1, _columns);
  int shown = 0;
  for (Transform* child : content->transform()->children()) {
    GameObject* go = child->gameObject();
    if (!go->activeSelf()) continue;
    RectTransform* cell = go->GetComponent<RectTransform>();
    if (!cell) continue;
    const int row = shown / columns, col = shown % columns;
    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetPivot({0, 1});
    cell->SetSizeDelta(_cell);
    // Anchor and pivot are both top left, so y grows more negative going down. With the default
    // sizes the sixth shown cell (shown = 5) is at row 1, column 1: x = 20 + 244 = 264, y = -20 -
    // 284 = -304.
    cell->SetAnchoredPosition({_padding + col * (_cell.x + _spacing.x), -_padding - row * (_cell.y + _spacing.y)});
    ++shown;
  }
  // Rounds up: nine cells in four columns give (9 + 3) / 4 = 3 rows, and a height of 40 + 780 + 48
  // = 868.
  const int rows = (shown + columns - 1) / columns;
  _contentHeight = 2 * _padding + rows * _cell.y + std::max(0, rows - 1) * _spacing.y;
}

void ScrollGrid::Apply() {
  _offset = std::clamp(_offset, 0.0f, maxOffset());
  if (RectTransform* content = _content.get()) {
    Vector2 at = content->anchoredPosition();
    content->SetAnchoredPosition({at.x, _offset});
  }
}

void ScrollGrid::Update() {
  const Vector2 wheel = Input::mouseScrollDelta();
  if (wheel.y == 0) return;
  const Vector3 at = Input::mousePosition();
  const RectTransform* view = gameObject()->GetComponent<RectTransform>();
  if (!view || !view->ContainsScreenPoint(Vector2(at.x, at.y))) return;
  _velocity = 0;
  ScrollBy(-wheel.y * kWheelUnits);  // turning the wheel away from you shows what lies above
}

void ScrollGrid::LateUpdate() {
  Layout();
  if (!_holding && std::fabs(_velocity) > 1.0f) {
    const float dt = Time::unscaledDeltaTime();
    _offset += _velocity * dt;
    _velocity *= std::exp(-4.0f * dt);  // the glide fades within about a second
    // Reaching either end kills the glide; the overshoot itself is cut off by Apply below.
    if (_offset <= 0 || _offset >= maxOffset()) _velocity = 0;
  } else if (!_holding) {
    _velocity = 0;
  }
  Apply();
}

void ScrollGrid::ScrollBy(float units) {
  _offset += units;
  Apply();
}

void ScrollGrid::ScrollToTop() {
  _velocity = 0;
  _offset = 0;
  Apply();
}

void ScrollGrid::OnPointerDown(const PointerEventData&) {
  _dragged = false;
  _holding = true;
  _velocity = 0;
}

void ScrollGrid::OnBeginDrag(const PointerEventData&) { _holding = true; }

void ScrollGrid::OnDrag(const PointerEventData& e) {
  const Vector2 moved = e.position - e.pressPosition;
  // The flag stays set until the next press, so a drag that comes back to its start is still no
  // tap.
  if (std::hypot(moved.x, moved.y) > kTapSlop) _dragged = true;
  if (!_dragged) return;
  const float units = e.delta.y / PixelsPerUnit();  // a finger moving up shows what lies below
  const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
  // A delta of 30 pixels at canvas scale 2 is 15 units; over a frame of 1/60 s that leaves 900
  // units a second for the glide. The floor on `dt` avoids a division by zero.
  _velocity = units / dt;
  ScrollBy(units);
}

void ScrollGrid::OnEndDrag(const PointerEventData&) { _holding = false; }

namespace {
ScrollGrid* Above(const Component* from) {
  for (Transform* t = from ? from->transform()->parent() : nullptr; t; t = t->parent())
    if (ScrollGrid* grid = t->gameObject()->GetComponent<ScrollGrid>()) return grid;
  return nullptr;
}
}  // namespace

void ScrollGrid::ForwardDown(Component* from, const PointerEventData& e) {
  if (ScrollGrid* grid = Above(from)) grid->OnPointerDown(e);
}

// `phase` is negative for the begin, zero for a move and positive for the end of the drag.
void ScrollGrid::ForwardDrag(Component* from, const PointerEventData& e, int phase) {
  ScrollGrid* grid = Above(from);
  if (!grid) return;
  if (phase < 0) grid->OnBeginDrag(e);
  else if (phase == 0) grid->OnDrag(e);
  else grid->OnEndDrag(e);
}

bool ScrollGrid::WasDragAbove(const Component* from) {
  const ScrollGrid* grid = Above(from);
  return grid && grid->WasDrag();
}
