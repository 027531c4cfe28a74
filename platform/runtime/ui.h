// The user interface: screen-space canvases of rectangles, images, labels,
// buttons, sliders and tab groups, and the event system that brings the mouse,
// touches and key bindings to them. docs/ui.md tells how it fits together.
#pragma once

#include "platform/runtime/ui/Button.h"
#include "platform/runtime/ui/Canvas.h"
#include "platform/runtime/ui/EventSystem.h"
#include "platform/runtime/ui/Graphic.h"
#include "platform/runtime/ui/Image.h"
#include "platform/runtime/ui/PointerEvents.h"
#include "platform/runtime/ui/RectTransform.h"
#include "platform/runtime/ui/Selectable.h"
#include "platform/runtime/ui/Slider.h"
#include "platform/runtime/ui/TabGroup.h"
#include "platform/runtime/ui/Text.h"

// Registers the user-interface components, their enums and TextMesh with the
// type registry (scene data). Safe to call more than once.
void RegisterUiComponents();
