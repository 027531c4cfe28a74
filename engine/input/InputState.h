// InputState: what is held, what went down and what came up this frame, for
// keys, the mouse, touches and gamepads. Fed InputEvents between BeginFrame
// and EndEvents; read for the rest of the frame.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"
#include "platform/runtime/input.h"

class InputState {
 public:
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  static constexpr int kPadButtons = static_cast<int>(GamepadButton::Count);
  static constexpr int kMouseButtons = 3;

  // Forgets last frame's edges and lifted fingers.
  void BeginFrame();
  void Apply(const InputEvent& e);
  // Derives the stick-direction and trigger buttons from the axes.
  void EndEvents();

  bool Key(KeyCode k) const { return Valid(k) && _keys[Index(k)]; }
  bool KeyDown(KeyCode k) const { return Valid(k) && _keysDown[Index(k)]; }
  bool KeyUp(KeyCode k) const { return Valid(k) && _keysUp[Index(k)]; }
  bool AnyKey() const;
  bool AnyKeyDown() const;

  bool Mouse(int b) const { return b >= 0 && b < kMouseButtons && _mouse[b]; }
  bool MouseDown(int b) const { return b >= 0 && b < kMouseButtons && _mouseDown[b]; }
  bool MouseUp(int b) const { return b >= 0 && b < kMouseButtons && _mouseUp[b]; }
  Vector2 pointer() const { return _pointer; }
  // Wheel lines turned this frame.
  Vector2 scroll() const { return _scroll; }

  const std::vector<Touch>& touches() const { return _touches; }

  int padCount() const;
  bool Pad(GamepadButton b) const { return ValidPad(b) && _padHeld[PadIndex(b)]; }
  bool PadDown(GamepadButton b) const { return ValidPad(b) && _padDown[PadIndex(b)]; }
  bool PadUp(GamepadButton b) const { return ValidPad(b) && _padUp[PadIndex(b)]; }
  // After the dead zone; the pad leaning furthest.
  Vector2 LeftStick() const;
  // Before the dead zone, of the pad leaning furthest (what a recording keeps).
  Vector2 RawLeftStick() const;
  void SetDeadZone(float deadZone);
  float deadZone() const { return _deadZone; }

 private:
  struct PadState {
    int64_t id = 0;
    std::bitset<kPadButtons> held;  // physical buttons only; derived ones are computed
    std::array<float, InputEvent::AxisCount> axes{};
  };
  static bool Valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static bool ValidPad(GamepadButton b) { return b >= GamepadButton::South && b < GamepadButton::Count; }
  static size_t PadIndex(GamepadButton b) { return static_cast<size_t>(b); }
  static bool Derived(GamepadButton b) { return b >= GamepadButton::LeftTrigger; }

  PadState* FindPad(int64_t id);
  PadState& PadFor(int64_t id);  // a pad that sends before it was announced still counts
  void SetKey(KeyCode k, bool down);
  void SetMouse(int b, bool down);
  void SetPadButton(int64_t pad, GamepadButton b, bool down);
  std::bitset<kPadButtons> CombinedPhysical() const;
  Vector2 DeadZoned(const PadState& p) const;

  std::bitset<kKeys> _keys, _keysDown, _keysUp;
  std::array<bool, kMouseButtons> _mouse{}, _mouseDown{}, _mouseUp{};
  Vector2 _scroll{0, 0};
  Vector2 _pointer{0, 0};
  std::vector<Touch> _touches;
  int64_t _primaryFinger = -1;  // the finger that is the pointer, -1 for none
  std::vector<PadState> _pads;
  std::bitset<kPadButtons> _padHeld, _padDown, _padUp;
  float _deadZone = 0.2f;
};
