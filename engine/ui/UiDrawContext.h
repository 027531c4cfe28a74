// UiDrawContext: what a Graphic needs to draw itself on a canvas this frame.
#pragma once

#include "engine/render/Affine2.h"
#include "platform/runtime/ui/RectTransform.h"

struct UiDrawContext {
  // The graphic's rect space (canvas units, y up) to screen pixels (y down).
  Affine2 localToScreen;
  // The graphic's rectangle in its own space.
  Rect rect;
  int sortingLayer = 0;
  int orderInLayer = 0;  // the canvas's sorting order
  // Pixels per canvas unit (labels lay out at this density).
  float canvasScale = 1;
};
