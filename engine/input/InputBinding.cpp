/*
 * Connects keys and gamepad buttons to the pressable control on the same game object. A binding
 * joins the current input system's router when it goes live and leaves it when it stops being live
 * or is destroyed; in between, the router uses Answers and control to pick a target.
 */
#include "engine/input/ReplayAsset.h"
#include <algorithm>

#include "engine/input/InputSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/input.h"
#include "platform/runtime/registry.h"

void InputBinding::Reflect(ClassBuilder<InputBinding>& b) {
  b.Field("keys", &InputBinding::_keys).Field("buttons", &InputBinding::_buttons);
}

bool InputBinding::Answers(KeyCode key) const { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }

bool InputBinding::Answers(GamepadButton button) const {
  return std::find(_buttons.begin(), _buttons.end(), button) != _buttons.end();
}

// Null without a game object or a pressable component; the router passes over such a binding.
IPressable* InputBinding::control() const { return gameObject() ? gameObject()->GetComponent<IPressable>() : nullptr; }

void InputBinding::OnLiveChanged(bool live) {
  InputSystem* s = InputSystem::Current();
  if (!s) return;
  if (live) s->bindings().Add(this);
  else s->bindings().Remove(this);
}

void InputBinding::OnDestroyInternal() {
  // Removing a binding that has already left the router does nothing, so this may follow
  // OnLiveChanged(false).
  if (InputSystem* s = InputSystem::Current()) s->bindings().Remove(this);
}

namespace {
void RegisterInputTypes(TypeRegistry& r) {
  std::vector<std::pair<int64_t, std::string>> keys;
  // Keys are listed from 1 and buttons from 0, the same ranges the router walks.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    keys.emplace_back(k, KeyCodeName(static_cast<KeyCode>(k)));
  r.RegisterEnum<KeyCode>("KeyCode", std::move(keys));
  std::vector<std::pair<int64_t, std::string>> buttons;
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
    buttons.emplace_back(b, GamepadButtonName(static_cast<GamepadButton>(b)));
  r.RegisterEnum<GamepadButton>("GamepadButton", std::move(buttons));
  r.RegisterComponent<InputBinding>("InputBinding");
}
}  // namespace

void RegisterInputComponents() {
  TypeRegistry::Global().RegisterModule("input", RegisterInputTypes);
  RegisterReplayAssets();
}
