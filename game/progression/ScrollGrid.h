// ScrollGrid: a vertically scrolling list of cells for the menu's shops. It
// sits on the viewport (an image that catches presses between the cells) and
// moves its content up and down as a finger or the mouse drags it, with a
// little glide after a flick; with `_layout` it also arranges the content's
// shown children in rows of `_columns` cells. Cells forward their drags here
// (ScrollGrid::ForwardDrag); the mouse wheel over the viewport scrolls too and ask WasDrag before acting on a tap, so a drag
// that starts on a cell scrolls instead of buying. What lies outside the
// viewport is covered by the panel's header and footer, drawn after the grid.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/PointerEvents.h"
#include "platform/runtime/ui/RectTransform.h"

template <class C>
class ClassBuilder;

class ScrollGrid : public Behaviour, public IPointerHandler, public IDragHandler {
 public:
  static constexpr float kTapSlop = 24;  // pixels a press may move and still be a tap
  static constexpr float kWheelUnits = 120;

  static void Reflect(ClassBuilder<ScrollGrid>& b);

  // The mouse wheel over the viewport scrolls it, kWheelUnits a line.
  void Update() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  // Scrolls by `units` of the content (positive shows what lies further down).
  void ScrollBy(float units);
  // Back to the first row, with no glide.
  void ScrollToTop();
  float offset() const { return _offset; }
  float maxOffset() const;
  // The last press moved further than a tap may.
  bool WasDrag() const { return _dragged; }

  // A cell's press and drags, handed to the grid above `from`.
  static void ForwardDown(Component* from, const PointerEventData& e);
  static void ForwardDrag(Component* from, const PointerEventData& e, int phase);
  static bool WasDragAbove(const Component* from);

 private:
  float PixelsPerUnit() const;
  void Layout();
  void Apply();

  Ref<RectTransform> _content;
  bool _layout = true;
  int _columns = 4;
  Vector2 _cell{220, 260};
  Vector2 _spacing{24, 24};
  float _padding = 20;
  float _contentHeight = 0;  // set by the layout, or by the scene when _layout is off
  float _offset = 0;
  float _velocity = 0;
  bool _dragged = false;
  bool _holding = false;
};
