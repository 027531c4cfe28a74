// Input: keyboard, the primary pointer (mouse or first finger), touches and
// gamepads, read by game code once per frame; and the binding layer that lets a
// key or a gamepad button hold a user-interface control the way a finger does.
//
// Everything here reflects the input polled at the start of the current frame:
// "Down" and "Up" are true for the whole frame in which the change happened
// (both, when a key went down and up within one frame), the plain queries tell
// what is held now. Screen positions are in pixels of the window (or of the
// off-screen surface when headless) with the origin at the bottom-left corner
// and y pointing up, the convention Camera::ScreenToWorldPoint expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;

// Keys by their place on a US layout (W is the key right of Q, whatever the
// layout prints on it). The Android back key reads as Escape.
enum class KeyCode : int {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Insert, Delete, Home, End, PageUp, PageDown,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The name used in replays and scene data: the enumerator's own name ("W",
// "Space", "LeftArrow", "Alpha1"). Lookup ignores case; None for an unknown name.
const char* KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);

// Gamepad buttons by position (South is A on an Xbox pad, Cross on a
// PlayStation pad). The triggers count as held past half travel. StickLeft to
// StickDown are the four directions of the left stick, held while the stick
// (after the dead zone) leans more than half way that way.
enum class GamepadButton : int {
  South, East, West, North,
  Back, Guide, Start,
  LeftStickPress, RightStickPress,
  LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  LeftTrigger, RightTrigger,
  StickLeft, StickRight, StickUp, StickDown,
  Count
};
const char* GamepadButtonName(GamepadButton button);
// Ignores case; nothing for an unknown name.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t fingerId = 0;
  Vector2 position{0, 0};       // screen pixels, y up
  Vector2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Button 0 is the primary pointer: the left mouse button, or the first finger
  // on the screen (later fingers are touches only). 1 is the right and 2 the
  // middle mouse button. Other numbers read as not pressed.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The primary pointer in screen pixels (z is 0): the mouse, or the first finger
  // while it is down. Keeps its last place when nothing moves it.
  static Vector3 mousePosition();
  // Mouse-wheel lines turned this frame: y positive away from the user (scroll
  // up), x positive to the right.
  static Vector2 mouseScrollDelta();

  // Fingers on the screen this frame, including those lifted in it (phase Ended).
  static int touchCount();
  // index in [0, touchCount()); out of range gives a default Touch.
  static Touch GetTouch(int index);

  // Gamepads: every connected pad counts (a button is held when it is held on
  // any pad); pads can come and go at any time.
  static int gamepadCount();
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  // The left stick after the dead zone, each axis -1 to 1, y up. With several
  // pads, the one leaning furthest.
  static Vector2 gamepadLeftStick();
  // Radial dead zone of the sticks, 0 to 0.9 (default 0.2): inside it a stick
  // reads 0, outside it the rest of the travel is rescaled to 0..1.
  static void SetGamepadDeadZone(float deadZone);
  static float gamepadDeadZone();
};

// A control that keys, gamepad buttons and replays can hold without a pointer.
// The user-interface Button implements it: a press here is what a finger going
// down on the control does, a release what the finger lifting does (a click
// comes from the release, as with a finger).
class IPressable {
 public:
  virtual ~IPressable() = default;
  virtual void PressFromBinding() = 0;
  virtual void ReleaseFromBinding() = 0;
  // False for a control that would ignore a finger now (not interactable): the
  // key then goes to the next control that answers it.
  virtual bool AcceptsBindingPress() const { return true; }
  // The sorting order of what the control is drawn in (its root canvas): a
  // control in a higher one is on top of every control in a lower one,
  // whatever the hierarchy says.
  virtual int BindingSortingOrder() const { return 0; }
};

// Binds keys and gamepad buttons to the control on the same object (scene
// data: "keys" and "buttons", lists of names). When a bound key goes down, the
// topmost live binding that answers it presses its control: topmost is the one
// drawn last, that is the one with the highest BindingSortingOrder and, among
// equals, the latest in depth-first order of the hierarchy (a child above its
// parent, a later sibling above an earlier one, a later root above an earlier
// one; the scene that survives loads above the active scene). The same control is released when
// that key comes up. A pause panel's continue button thus takes Escape from
// the pause button beneath it while the panel is open.
// A control whose object goes inactive while held is not released through the
// binding: it has to forget its own press when it is disabled.
class InputBinding final : public Component {
 public:
  static void Reflect(ClassBuilder<InputBinding>& b);

  const std::vector<KeyCode>& keys() const { return _keys; }
  void SetKeys(std::vector<KeyCode> keys) { _keys = std::move(keys); }
  const std::vector<GamepadButton>& buttons() const { return _buttons; }
  void SetButtons(std::vector<GamepadButton> buttons) { _buttons = std::move(buttons); }

  bool Answers(KeyCode key) const;
  bool Answers(GamepadButton button) const;
  // The control on this object, or null.
  IPressable* control() const;

 protected:
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;

 private:
  std::vector<KeyCode> _keys;
  std::vector<GamepadButton> _buttons;
};

// Registers InputBinding with the type registry (scene data).
void RegisterInputComponents();
