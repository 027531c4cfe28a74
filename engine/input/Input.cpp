// The game's face of the input system: reads the current InputSystem's state,
// and answers "nothing pressed" when there is none.
#include "engine/input/InputSystem.h"
#include "platform/runtime/input.h"

namespace {
// Looked up afresh on every call, so a change of the current system shows at once. The pointer
// leads into that system and is not kept between calls.
const InputState* State() {
  InputSystem* s = InputSystem::Current();
  return s ? &s->state() : nullptr;
}
}  // namespace

// The null test must come first. The range test is InputState's: KeyCode::None or KeyCode::Count
// reads as not pressed.
bool Input::GetKey(KeyCode key) { return State() && State()->Key(key); }
bool Input::GetKeyDown(KeyCode key) { return State() && State()->KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State() && State()->KeyUp(key); }
bool Input::anyKey() { return State() && State()->AnyKey(); }
bool Input::anyKeyDown() { return State() && State()->AnyKeyDown(); }

// Button 0 is left, 1 right and 2 middle; other numbers read as false.
bool Input::GetMouseButton(int button) { return State() && State()->Mouse(button); }
bool Input::GetMouseButtonDown(int button) { return State() && State()->MouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return State() && State()->MouseUp(button); }
Vector3 Input::mousePosition() {
  const Vector2 p = State() ? State()->pointer() : Vector2(0, 0);
  return {p.x, p.y, 0.0f};
}

// Includes fingers lifted this frame, which stay listed as Ended until the next BeginFrame.
int Input::touchCount() { return State() ? static_cast<int>(State()->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
  // A negative index has to be refused before the cast to size_t, which would make it huge.
  if (!State() || index < 0 || index >= touchCount()) return Touch{};
  return State()->touches()[static_cast<size_t>(index)];
}

int Input::gamepadCount() { return State() ? State()->padCount() : 0; }
bool Input::GetGamepadButton(GamepadButton button) { return State() && State()->Pad(button); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return State() && State()->PadDown(button); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return State() && State()->PadUp(button); }
Vector2 Input::gamepadLeftStick() { return State() ? State()->LeftStick() : Vector2(0, 0); }
// With no current system the value is dropped, not saved for a later one.
void Input::SetGamepadDeadZone(float deadZone) {
  if (InputSystem* s = InputSystem::Current()) s->state().SetDeadZone(deadZone);
}
// The fallback equals InputState's initial dead zone.
float Input::gamepadDeadZone() { return State() ? State()->deadZone() : 0.2f; }
