// Names of keys and gamepad buttons, as written in replays and scene data.
#include <algorithm>
#include <iterator>
#include <cctype>
#include <string>

#include "platform/runtime/input.h"

namespace {

// In the order of KeyCode.
constexpr const char* kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote", "Comma",
    "Period", "Slash",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// Indexed by the GamepadButton value, so the order must follow the enum.
constexpr const char* kButtonNames[] = {
    "South", "East", "West", "North",
    "Back", "Guide", "Start",
    "LeftStickPress", "RightStickPress",
    "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
    "LeftTrigger", "RightTrigger",
    "StickLeft", "StickRight", "StickUp", "StickDown",
};

// These catch a missing or extra name at build time, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count), "a name for every key");
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count), "a name for every button");

// The length test must come first because std::equal reads as many characters from b as a has. The
// casts matter because tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// A value outside the table is reported as "None" instead of being read past the end.
const char* KeyCodeName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// Index 0 is skipped, and unknown names give None too, so callers cannot tell "None" from a
// misspelling.
KeyCode KeyCodeFromName(std::string_view name) {
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (SameIgnoringCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// The "?" for a value out of range is not a name that GamepadButtonFromName accepts.
const char* GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < std::size(kButtonNames) ? kButtonNames[i] : "?";
}

// Uses an optional because index 0 is a real button, South, leaving no value free to mean "not
// found". Case is ignored: "dpadup" matches index 11, DpadUp.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kButtonNames); ++i)
    if (SameIgnoringCase(name, kButtonNames[i])) return static_cast<GamepadButton>(i);
  return std::nullopt;
}
