// The game's face of the input system: reads the current InputSystem's state,
// and answers "nothing pressed" when there is none.
#include "engine/input/InputSystem.h"
#include "platform/runtime/input.h"

namespace {
// Mouse, touch, scroll and pad-count queries go through here, so they keep answering while an
// overlay holds the keys and pads.
const InputState* State() {
  InputSystem* s = InputSystem::Current();
  return s ? &s->state() : nullptr;
}
// Keys and pads, as the game reads them: nothing while an overlay holds them.
const InputState* GameState() {
  // The whole `s && !held` is the condition, so "no system" and "held" both come out as null and
  // callers need one test.
  InputSystem* s = InputSystem::Current();
  return s && !s->gameInputHeld() ? &s->state() : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) { return GameState() && GameState()->Key(key); }
bool Input::GetKeyDown(KeyCode key) { return GameState() && GameState()->KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return GameState() && GameState()->KeyUp(key); }
// InputState::AnyKey also counts mouse buttons, so under an overlay this is false with the left
// button down while GetMouseButton(0) is still true.
bool Input::anyKey() { return GameState() && GameState()->AnyKey(); }
bool Input::anyKeyDown() { return GameState() && GameState()->AnyKeyDown(); }

bool Input::GetMouseButton(int button) { return State() && State()->Mouse(button); }
bool Input::GetMouseButtonDown(int button) { return State() && State()->MouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return State() && State()->MouseUp(button); }
Vector3 Input::mousePosition() {
  const Vector2 p = State() ? State()->pointer() : Vector2(0, 0);
  return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() { return State() ? State()->scroll() : Vector2(0, 0); }

int Input::touchCount() { return State() ? static_cast<int>(State()->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
  // touchCount() is 0 without a system, so a bad index and a missing system both give a default
  // Touch. With two touches, index 2 is already out of range.
  if (!State() || index < 0 || index >= touchCount()) return Touch{};
  return State()->touches()[static_cast<size_t>(index)];
}

int Input::gamepadCount() { return State() ? State()->padCount() : 0; }
bool Input::GetGamepadButton(GamepadButton button) { return GameState() && GameState()->Pad(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return GameState() && GameState()->PadDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return GameState() && GameState()->PadUp(button); }
Vector2 Input::gamepadLeftStick() { return GameState() ? GameState()->LeftStick() : Vector2(0, 0); }
void Input::SetGamepadDeadZone(float deadZone) {
  // With no current system the value is dropped, not kept for a later one.
  if (InputSystem* s = InputSystem::Current()) s->state().SetDeadZone(deadZone);
}
// 0.2 is also InputState's starting value, so the answer is the same before a system exists.
float Input::gamepadDeadZone() { return State() ? State()->deadZone() : 0.2f; }
