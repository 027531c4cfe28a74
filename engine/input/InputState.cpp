/*
 * Turns a stream of input events into held flags and one-frame edges. BeginFrame clears the edges
 * but leaves what is held, Apply changes both as events arrive, and EndEvents works out the
 * buttons that exist only as axis positions. The first finger down also drives the pointer and the
 * left mouse button, so code that reads only the mouse works with touch. Pads are stored one by
 * one but read as a single combined pad.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

void InputState::BeginFrame() {
  _keysDown.reset();
  _keysUp.reset();
  _mouseDown.fill(false);
  _mouseUp.fill(false);
  _scroll = Vector2(0, 0);
  _padDown.reset();
  _padUp.reset();
  // A lifted finger stays listed as Ended through the frame it lifted in, so readers can see the
  // end, and goes only here.
  std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

bool InputState::AnyKey() const { return _keys.any() || std::any_of(_mouse.begin(), _mouse.end(), [](bool b) { return b; }); }

bool InputState::AnyKeyDown() const {
  return _keysDown.any() || std::any_of(_mouseDown.begin(), _mouseDown.end(), [](bool b) { return b; });
}

// A press and release between two BeginFrame calls leaves both edges set and the key not held,
// which is how a quick tap stays visible.
void InputState::SetKey(KeyCode k, bool down) {
  if (!Valid(k)) return;
  const size_t i = Index(k);
  if (_keys[i] == down) return;  // a second down without an up (two keyboards) is no new press
  _keys[i] = down;
  if (down) _keysDown[i] = true;
  else _keysUp[i] = true;
}

void InputState::SetMouse(int b, bool down) {
  if (b < 0 || b >= kMouseButtons || _mouse[b] == down) return;
  _mouse[b] = down;
  if (down) _mouseDown[b] = true;
  else _mouseUp[b] = true;
}

InputState::PadState* InputState::FindPad(int64_t id) {
  for (PadState& p : _pads)
    if (p.id == id) return &p;
  return nullptr;
}

// The reference lasts only until another new pad is added, since push_back may move the vector.
InputState::PadState& InputState::PadFor(int64_t id) {
  if (PadState* p = FindPad(id)) return *p;
  _pads.push_back(PadState{id, {}, {}});
  return _pads.back();
}

std::bitset<InputState::kPadButtons> InputState::CombinedPhysical() const {
  std::bitset<kPadButtons> all;
  for (const PadState& p : _pads) all |= p.held;
  return all;
}

void InputState::SetPadButton(int64_t pad, GamepadButton b, bool down) {
  // Trigger and stick-direction buttons belong to EndEvents; setting them here would be
  // overwritten there.
  if (!ValidPad(b) || Derived(b)) return;
  const size_t i = PadIndex(b);
  // Edges come from all pads together. If pads 1 and 2 both hold South and pad 1 lets go, the
  // combined bit stays true and no up edge is raised.
  const bool before = CombinedPhysical()[i];
  PadFor(pad).held[i] = down;
  const bool after = CombinedPhysical()[i];
  _padHeld[i] = after;
  if (!before && after) _padDown[i] = true;
  if (before && !after) _padUp[i] = true;
}

void InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown: SetKey(e.key, true); break;
    case T::KeyUp: SetKey(e.key, false); break;
    case T::PointerDown:
      _pointer = e.position;
      SetMouse(0, true);
      break;
    case T::PointerMove:
      // While a finger is the pointer, mouse motion must not pull it away.
      if (_primaryFinger < 0) _pointer = e.position;
      break;
    case T::PointerUp:
      _pointer = e.position;
      SetMouse(0, false);
      break;
    case T::MouseButtonDown: SetMouse(e.button, true); break;
    case T::MouseButtonUp: SetMouse(e.button, false); break;
    case T::Scroll: _scroll += e.position; break;
    case T::TouchDown: {
      auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
      // A finger id that lifts and lands again in one frame gets a second entry beside the Ended
      // one; a repeated down for a live finger is ignored.
      if (it != _touches.end() && it->phase != TouchPhase::Ended) break;
      _touches.push_back(Touch{e.id, e.position, {0, 0}, TouchPhase::Began});
      // A finger does not become the pointer while the left button is already held, so its lifting
      // cannot release a press that it did not make.
      if (_primaryFinger < 0 && !_mouse[0]) {
        _primaryFinger = e.id;
        _pointer = e.position;
        SetMouse(0, true);
      }
      break;
    }
    case T::TouchMove:
      for (Touch& t : _touches)
        if (t.fingerId == e.id && t.phase != TouchPhase::Ended) {
          // Adds up, so several moves in one frame give the whole distance since BeginFrame.
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          // Began outlasts moves in the same frame, or a reader could miss the start of the touch.
          if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
      if (e.id == _primaryFinger) _pointer = e.position;
      break;
    case T::TouchUp:
      for (Touch& t : _touches)
        if (t.fingerId == e.id && t.phase != TouchPhase::Ended) {
          t.deltaPosition += e.position - t.position;
          t.position = e.position;
          t.phase = TouchPhase::Ended;
        }
      if (e.id == _primaryFinger) {
        _pointer = e.position;
        _primaryFinger = -1;
        SetMouse(0, false);
      }
      break;
    case T::PadAdded: PadFor(e.id); break;
    case T::PadRemoved:
      // The pad stays in the list while its buttons are let go, so PadFor finds it and adds
      // nothing, and `p` stays valid. Its axes vanish with it, and EndEvents then raises the
      // trigger and stick ups.
      if (PadState* p = FindPad(e.id)) {
        // Whatever it held is let go, as if each button came up.
        for (int b = 0; b < kPadButtons; ++b)
          if (p->held[static_cast<size_t>(b)]) SetPadButton(e.id, static_cast<GamepadButton>(b), false);
        std::erase_if(_pads, [&](const PadState& s) { return s.id == e.id; });
      }
      break;
    case T::PadButtonDown: SetPadButton(e.id, static_cast<GamepadButton>(e.button), true); break;
    case T::PadButtonUp: SetPadButton(e.id, static_cast<GamepadButton>(e.button), false); break;
    case T::PadAxis:
      if (e.axis >= 0 && e.axis < InputEvent::AxisCount)
        PadFor(e.id).axes[static_cast<size_t>(e.axis)] = std::clamp(std::isfinite(e.value) ? e.value : 0.0f, -1.0f, 1.0f);
      break;
  }
}

Vector2 InputState::DeadZoned(const PadState& p) const {
  Vector2 v(p.axes[InputEvent::LeftX], p.axes[InputEvent::LeftY]);
  const float mag = std::sqrt(v.x * v.x + v.y * v.y);
  if (mag <= _deadZone || mag <= 0.0f) return {0, 0};
  // Rescales so that output starts at 0 on the edge of the dead zone and reaches 1 at full lean.
  // With a dead zone of 0.2, a lean of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
  const float scaled = std::min(1.0f, (mag - _deadZone) / (1.0f - _deadZone));
  return v * (scaled / mag);
}

Vector2 InputState::LeftStick() const {
  Vector2 best{0, 0};
  float bestMag = 0;
  for (const PadState& p : _pads) {
    const Vector2 v = DeadZoned(p);
    const float m = v.x * v.x + v.y * v.y;
    if (m > bestMag) {
      best = v;
      bestMag = m;
    }
  }
  return best;
}

Vector2 InputState::RawLeftStick() const {
  Vector2 best{0, 0};
  for (const PadState& p : _pads) {
    const Vector2 v(p.axes[InputEvent::LeftX], p.axes[InputEvent::LeftY]);
    if (v.x * v.x + v.y * v.y > best.x * best.x + best.y * best.y) best = v;
  }
  return best;
}

int InputState::padCount() const { return static_cast<int>(_pads.size()); }

// The 0.9 ceiling keeps the divisor in DeadZoned at 0.1 or more.
void InputState::SetDeadZone(float deadZone) { _deadZone = std::clamp(std::isfinite(deadZone) ? deadZone : 0.2f, 0.0f, 0.9f); }

// Runs after the frame's last Apply. _padHeld still has the previous frame's derived buttons, so
// comparing gives the edges. Directions use the stick after the dead zone: at 0.2, a straight lean
// must pass 0.6.
void InputState::EndEvents() {
  const Vector2 stick = LeftStick();
  float leftTrigger = 0, rightTrigger = 0;
  for (const PadState& p : _pads) {
    leftTrigger = std::max(leftTrigger, p.axes[InputEvent::LeftTrigger]);
    rightTrigger = std::max(rightTrigger, p.axes[InputEvent::RightTrigger]);
  }
  const std::pair<GamepadButton, bool> derived[] = {
      {GamepadButton::LeftTrigger, leftTrigger > 0.5f}, {GamepadButton::RightTrigger, rightTrigger > 0.5f},
      {GamepadButton::StickLeft, stick.x < -0.5f},      {GamepadButton::StickRight, stick.x > 0.5f},
      {GamepadButton::StickUp, stick.y > 0.5f},         {GamepadButton::StickDown, stick.y < -0.5f},
  };
  for (auto [b, now] : derived) {
    const size_t i = PadIndex(b);
    if (now && !_padHeld[i]) _padDown[i] = true;
    if (!now && _padHeld[i]) _padUp[i] = true;
    _padHeld[i] = now;
  }
}
