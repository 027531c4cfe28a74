/*
 * Holds a canvas's scaling settings and turns them, with the screen size, into one scale factor.
 * Setters reject sizes that are not positive, so the divisions and logarithms in scale have valid
 * input.
 */
#include "platform/runtime/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UiGeometry.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

void Canvas::Reflect(ClassBuilder<Canvas>& b) {
  b.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
      .Property("scaleMode", &Canvas::scaleMode, &Canvas::SetScaleMode)
      .Property("referenceResolution", &Canvas::referenceResolution, &Canvas::SetReferenceResolution)
      .Property("screenMatchMode", &Canvas::screenMatchMode, &Canvas::SetScreenMatchMode)
      .Property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::SetMatchWidthOrHeight)
      .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
}

void Canvas::SetReferenceResolution(Vector2 r) {
  // The negated test also catches NaN; a rejected value leaves the old resolution in place.
  if (!(r.x > 0 && r.y > 0)) {
    Debug::LogWarning("Canvas on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                      "': reference resolution must be above 0 on both sides; keeping " +
                      std::to_string(static_cast<int>(_referenceResolution.x)) + " x " +
                      std::to_string(static_cast<int>(_referenceResolution.y)));
    return;
  }
  _referenceResolution = r;
}

void Canvas::SetScreenSize(Vector2 pixels) {
  // A screen with an empty side is ignored and the last usable size stays.
  if (pixels.x > 0 && pixels.y > 0) _screenSize = pixels;
}

float Canvas::scale() const {
  if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return _scaleFactor;
  const float sx = _screenSize.x / _referenceResolution.x;
  const float sy = _screenSize.y / _referenceResolution.y;
  switch (_matchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending the logarithms treats doubling and halving as equal and opposite. With ratios 2 and
  // 0.5 and a match of 0.5, the logarithms 1 and -1 average to 0 and the scale is 1, where a plain
  // average would give 1.25.
  return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), _match));
}

bool Canvas::isRootCanvas() const { return gameObject() && UiGeometry::RootCanvasOf(*gameObject()) == this; }
