// Pointer events of the user interface: what the event system tells the
// components of a control's object when a pointer (the mouse, a finger, or a
// key binding holding the control) enters, leaves, presses or releases it.
// A Behaviour that also derives from IPointerHandler gets them for its object.
#pragma once

#include <cstdint>

#include "platform/runtime/math.h"

class GameObject;

struct PointerEventData {
  // 0: the mouse; a finger's id for touches; -1: a key binding or a replay
  // holding the control.
  int64_t pointerId = 0;
  // Screen pixels, origin bottom left, y up (as Input::mousePosition).
  Vector2 position{0, 0};
  // Where the press began, and the movement since the last event.
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};
  // The control being pressed, if any (valid during the call only).
  GameObject* pressed = nullptr;
};

// Override what the component needs. Each event reaches every handler on the
// control's object: Selectables (buttons, sliders) first, so the toolkit's own
// handling runs before the game's.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) {}
  virtual void OnPointerExit(const PointerEventData& e) {}
  virtual void OnPointerDown(const PointerEventData& e) {}
  // Sent to the pressed control wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& e) {}
  // Down and up on the same control, after OnPointerUp.
  virtual void OnPointerClick(const PointerEventData& e) {}
};

// Movement of a pointer while it holds a control down (sliders).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) {}
  virtual void OnDrag(const PointerEventData& e) {}
  virtual void OnEndDrag(const PointerEventData& e) {}
};
