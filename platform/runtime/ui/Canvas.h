// Canvas: the root of a screen-space user interface. Its objects are laid out
// in canvas units scaled to the screen from a reference resolution (1920 ×
// 1080 by default), drawn over the world after every world renderer, children
// after their parents in hierarchy order; canvases with a higher sortingOrder
// are drawn later (on top) and take pointer presses first. A Canvas below
// another canvas is part of the outer one.
//
// Scale (pixels per canvas unit) with ScaleWithScreenSize, for a screen of
// w × h pixels and the reference rw × rh:
//   Expand (default)     min(w / rw, h / rh): the whole reference area is on
//                        screen; the canvas is at least rw × rh units
//   Shrink               max(w / rw, h / rh): the canvas is at most rw × rh
//   MatchWidthOrHeight   2 ^ lerp(log2(w / rw), log2(h / rh), matchWidthOrHeight):
//                        0 follows the width, 1 the height, between blends
// ConstantPixelSize uses scaleFactor whatever the screen.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
 public:
  static void Reflect(ClassBuilder<Canvas>& b);

  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  CanvasScaleMode scaleMode() const { return _scaleMode; }
  void SetScaleMode(CanvasScaleMode m) { _scaleMode = m; }
  // Canvas units of the design; both sides above 0 (others are refused).
  Vector2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 r);
  ScreenMatchMode screenMatchMode() const { return _matchMode; }
  void SetScreenMatchMode(ScreenMatchMode m) { _matchMode = m; }
  // 0 to 1 (clamped).
  float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float m) { _match = Mathf::Clamp01(m); }
  // Pixels per unit for ConstantPixelSize; above 0.
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float f) { _scaleFactor = f > 0 ? f : _scaleFactor; }

  // The screen the canvas covers, pixels. The user-interface system sets it
  // every frame; until then it is the reference resolution.
  Vector2 screenSize() const { return _screenSize; }
  void SetScreenSize(Vector2 pixels);
  // Pixels per canvas unit, from the screen size and the settings above.
  float scale() const;
  // The canvas in canvas units: the screen size divided by the scale.
  Vector2 size() const { return _screenSize / scale(); }

  // No Canvas above it: it lays out and draws its tree itself.
  bool isRootCanvas() const;

 private:
  int _sortingOrder = 0;
  CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 _referenceResolution{1920, 1080};
  ScreenMatchMode _matchMode = ScreenMatchMode::Expand;
  float _match = 0.5f;
  float _scaleFactor = 1.0f;
  Vector2 _screenSize{1920, 1080};
};
