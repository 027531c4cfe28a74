// InputEvent: one change of an input device, the common currency of the SDL
// event pump, replays, recording and scripted test input. Positions are screen
// pixels with y up.
#pragma once

#include <cstdint>

#include "platform/runtime/input.h"
#include "platform/runtime/math.h"

struct InputEvent {
  enum class Type {
    KeyDown, KeyUp,
    PointerDown, PointerMove, PointerUp,  // the left mouse button and the mouse position
    MouseButtonDown, MouseButtonUp,       // the right (1) and middle (2) buttons
    TouchDown, TouchMove, TouchUp,
    PadAdded, PadRemoved, PadButtonDown, PadButtonUp, PadAxis,
    Scroll,  // the mouse wheel: position holds the lines turned (x right, y away from the user)
  };
  // Pad axes: the left stick (x right, y up, -1 to 1) and the triggers (0 to 1).
  enum Axis { LeftX, LeftY, LeftTrigger, RightTrigger, AxisCount };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  int button = 0;           // MouseButton*: 1 or 2; PadButton*: a GamepadButton
  int64_t id = 0;           // the finger (Touch*) or the pad (Pad*)
  Vector2 position{0, 0};   // Pointer* and Touch*
  int axis = 0;             // PadAxis
  float value = 0;          // PadAxis

  static InputEvent Key(KeyCode k, bool down) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = k;
    return e;
  }
  static InputEvent Pointer(Type t, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.position = p;
    return e;
  }
  static InputEvent Touch(Type t, int64_t finger, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.id = finger;
    e.position = p;
    return e;
  }
  static InputEvent PadButton(int64_t pad, GamepadButton b, bool down) {
    InputEvent e;
    e.type = down ? Type::PadButtonDown : Type::PadButtonUp;
    e.id = pad;
    e.button = static_cast<int>(b);
    return e;
  }
  static InputEvent PadMotion(int64_t pad, Axis a, float v) {
    InputEvent e;
    e.type = Type::PadAxis;
    e.id = pad;
    e.axis = a;
    e.value = v;
    return e;
  }
  static InputEvent Pad(int64_t pad, bool added) {
    InputEvent e;
    e.type = added ? Type::PadAdded : Type::PadRemoved;
    e.id = pad;
    return e;
  }
};
