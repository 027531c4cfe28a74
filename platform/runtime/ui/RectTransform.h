// RectTransform: the rectangle of a user-interface object, placed in its
// parent's rectangle by anchors, a pivot, a position and a size. It sits beside
// the object's Transform: the rectangle decides where the object is; the
// Transform's local scale and rotation still apply, about the pivot (so a
// button scaled to 1.1 grows around its pivot); its local position is not used
// inside a canvas. Units are canvas units (see Canvas), y up.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the
//                         parent's rectangle (0, 0 bottom left; 1, 1 top right)
//   sizeDelta             the rectangle's size minus the anchor box's size
//   pivot                 the point (fractions of the rectangle) that sits at
//                         anchoredPosition and that scale and rotation turn about
//   anchoredPosition      the pivot's offset from the anchor box's point under
//                         the pivot
#pragma once

#include <array>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;
class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
 public:
  static void Reflect(ClassBuilder<RectTransform>& b);

  Vector2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 a) { _anchorMin = a; }
  Vector2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 a) { _anchorMax = a; }
  void SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min; _anchorMax = max; }
  Vector2 pivot() const { return _pivot; }
  void SetPivot(Vector2 p) { _pivot = p; }
  Vector2 anchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 p) { _anchoredPosition = p; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 s) { _sizeDelta = s; }

  // The rectangle in the object's own space: the pivot at the origin.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Sets sizeDelta so that the rectangle gets this size with the current anchors.
  void SetSize(Vector2 size);
  // Fills the parent's rectangle (anchors 0 to 1, no offsets).
  void Stretch();

  // The root canvas this rectangle is laid out in, or null outside any.
  Canvas* canvas() const;
  // Between the object's rect space and screen pixels (origin bottom left, y
  // up, as Input::mousePosition). ScreenToLocal is false when the object is
  // scaled to nothing.
  Vector2 LocalToScreen(Vector2 local) const;
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Corners on screen: bottom left, top left, top right, bottom right.
  std::array<Vector2, 4> GetScreenCorners() const;

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _sizeDelta{100, 100};
};
