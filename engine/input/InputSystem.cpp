/*
 * Gathers each frame's input from SDL, from queued events or from a replay, and feeds it to one
 * InputState, which is then routed to bound controls. OnFrameStart drives it all: live events pass
 * through ApplyLive, which ignores them during a replay and otherwise also writes them to a
 * recording if one is running. Replay events skip ApplyLive and go straight to the state, or, for
 * clicks by path, straight to a control. Frame counters for recording and replay advance once per
 * OnFrameStart.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace {

InputSystem* g_current = nullptr;  // swapped by construction, like the world

// Replays drive one pad of their own.
constexpr int64_t kReplayPad = -1;

// Scancodes name positions on the keyboard, not the letters printed there. The range cases need
// KeyCode to run in the same order as SDL's codes: SDL_SCANCODE_C is A + 2 and becomes KeyCode::A
// + 2. Keys without a match give None, which HandleSdlEvent drops.
KeyCode KeyFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9, on the main row and on the keypad, so both zeros are handled in the
  // switch below.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sc - SDL_SCANCODE_KP_1));
  switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android's back key
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    default: return KeyCode::None;
  }
}

// Triggers are missing because SDL reports them as axes; InputState makes buttons of them. Buttons
// with no counterpart give nothing and are dropped.
std::optional<GamepadButton> ButtonFromSdl(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp is needed.
float AxisValue(int16_t raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

InputSystem::InputSystem() {
  _previous = g_current;
  g_current = this;
  // Bindings that were enabled before this system existed are picked up here. Add ignores
  // duplicates, so one that also registers itself is still listed once.
  for (InputBinding* b : FindObjectsOfType<InputBinding>())
    if (b->isActiveAndEnabled()) _bindings.Add(b);
}

InputSystem::~InputSystem() {
  // Controllers are closed before their subsystem is shut down, which would otherwise leave these
  // handles pointing at nothing.
  for (auto& [id, c] : _controllers) SDL_GameControllerClose(c);
  _controllers.clear();
  if (_ownsControllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // If a newer system has taken over, it stays current.
  if (g_current == this) g_current = _previous;
}

InputSystem* InputSystem::Current() { return g_current; }

bool InputSystem::OpenDevices() {
  // A subsystem started elsewhere is used but not owned, so the destructor leaves it running.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogWarning(std::string("input: no gamepad support (") + SDL_GetError() + ")");
    return false;
  }
  _ownsControllerSubsystem = true;
  // Pads plugged in already arrive as "added" events on the first poll.
  return true;
}

// Used for events that have no window and for scaling replay points. Negative sizes become 0,
// which ScaleReplayPoint takes as unknown.
void InputSystem::SetScreenSize(int width, int height) {
  _screen = Vector2(static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height)));
}

// Takes effect at the next OnFrameStart, after that frame's SDL events.
void InputSystem::Queue(const InputEvent& event) { _queued.push_back(event); }

void InputSystem::PlayReplay(Replay replay) {
  _replay = std::move(replay);
  _replayFrame = 0;
  _replayCursor = 0;
  _clicks.clear();
}

void InputSystem::StartRecording() {
  _recording = Replay();
  _recording->SetScreenSize(_screen);
  _recordFrame = 0;
  // Stick and triggers start from their present values, so only later changes are written; a stick
  // already leaning makes no event until it moves.
  _recordedStick = _state.RawLeftStick();
  _recordedTriggers = {_state.Pad(GamepadButton::LeftTrigger), _state.Pad(GamepadButton::RightTrigger)};
  _recordedScroll = Vector2(0, 0);
}

Replay InputSystem::StopRecording() {
  Replay out = _recording ? std::move(*_recording) : Replay();
  // _recordFrame has gone up once per frame since StartRecording, so it is the length, including
  // quiet frames after the last event.
  out.SetFrameCount(_recordFrame);
  _recording.reset();
  return out;
}

// The order matters. Old edges are cleared before new events arrive, derived buttons are settled
// before the recording reads the triggers, and bindings are routed last, so that controls react to
// the finished state of the frame.
void InputSystem::OnFrameStart() {
  _state.BeginFrame();
  _pump.Poll([this](const SDL_Event& e) { HandleSdlEvent(e); });
  std::vector<InputEvent> queued;
  // Swapping empties the queue first, so anything queued from here on waits for the next frame.
  // During a replay the events taken here are discarded by ApplyLive.
  queued.swap(_queued);
  for (const InputEvent& e : queued) ApplyLive(e);
  if (_replay) FeedReplayFrame();
  _state.EndEvents();

  if (_recording) {
    const Vector2 stick = _state.RawLeftStick();
    // Compared with the last value written, not the last frame, so slow drift still gets recorded.
    // From 0.500, a move to 0.506 writes nothing and one to 0.512 writes an event.
    if (std::fabs(stick.x - _recordedStick.x) > 0.01f || std::fabs(stick.y - _recordedStick.y) > 0.01f) {
      ReplayEvent e;
      e.type = ReplayEvent::Type::Stick;
      e.frame = _recordFrame;
      e.position = stick;
      _recording->Add(e);
      _recordedStick = stick;
    }
    // Triggers are written as button changes rather than axis values; on playback
    // ApplyReplayButton turns them back into a full or released axis.
    for (GamepadButton b : {GamepadButton::LeftTrigger, GamepadButton::RightTrigger}) {
      const bool held = _state.Pad(b);
      bool& recorded = _recordedTriggers[b == GamepadButton::LeftTrigger ? 0 : 1];
      if (held == recorded) continue;
      ReplayEvent e;
      e.type = held ? ReplayEvent::Type::PadDown : ReplayEvent::Type::PadUp;
      e.frame = _recordFrame;
      e.button = b;
      _recording->Add(e);
      recorded = held;
    }
    // The wheel as one event per frame: playback adds a frame's turns up the same way.
    if (_recordedScroll != Vector2(0, 0)) {
      ReplayEvent e;
      e.type = ReplayEvent::Type::Scroll;
      e.frame = _recordFrame;
      e.position = _recordedScroll;
      _recording->Add(e);
      _recordedScroll = Vector2(0, 0);
    }
    // Raised after the frame's last event is written, so those from ApplyLive and those above
    // carry the same number.
    ++_recordFrame;
  }
  _bindings.Route(_state);
  if (_replay) ++_replayFrame;
}

// For pointer and pad buttons the recording holds what changed in the state, not the event that
// caused it, so the values before Apply are kept for comparison.
void InputSystem::ApplyLive(const InputEvent& e) {
  if (_replay) return;  // a replay stands in for the devices
  const bool wasHeld = _state.Mouse(0);
  const Vector2 wasAt = _state.pointer();
  const bool padButton = e.type == InputEvent::Type::PadButtonDown || e.type == InputEvent::Type::PadButtonUp ||
                         e.type == InputEvent::Type::PadRemoved;
  std::bitset<InputState::kPadButtons> padBefore;
  // Taken for every button, since removing one pad can release several at once.
  if (_recording && padButton)
    for (int b = 0; b < InputState::kPadButtons; ++b) padBefore[static_cast<size_t>(b)] = _state.Pad(static_cast<GamepadButton>(b));

  _state.Apply(e);
  if (!_recording) return;

  ReplayEvent r;
  r.frame = _recordFrame;
  switch (e.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      // Keys are written as sent, even when the state did not change; SetKey ignores such repeats
      // again on playback.
      r.type = e.type == InputEvent::Type::KeyDown ? ReplayEvent::Type::KeyDown : ReplayEvent::Type::KeyUp;
      r.key = e.key;
      _recording->Add(r);
      return;
    case InputEvent::Type::Scroll: _recordedScroll += e.position; return;
    default: break;
  }
  const bool held = _state.Mouse(0);
  // Hovering with no button down is not written. Because the test reads the state, the finger
  // acting as the pointer is recorded as pointer events, and other fingers leave no trace here.
  if (held != wasHeld || (held && _state.pointer() != wasAt)) {
    // Given the test above, "was not held" can only mean a press; otherwise it is a move if still
    // held and a release if not.
    r.type = !wasHeld ? ReplayEvent::Type::PointerDown : held ? ReplayEvent::Type::PointerMove : ReplayEvent::Type::PointerUp;
    r.position = _state.pointer();
    _recording->Add(r);
  }
  if (padButton)
    for (int b = 0; b < static_cast<int>(GamepadButton::LeftTrigger); ++b) {
      const auto button = static_cast<GamepadButton>(b);
      if (_state.Pad(button) == padBefore[static_cast<size_t>(b)]) continue;
      ReplayEvent p;
      p.frame = _recordFrame;
      p.type = _state.Pad(button) ? ReplayEvent::Type::PadDown : ReplayEvent::Type::PadUp;
      p.button = button;
      _recording->Add(p);
    }
}

// SDL counts y downwards in window units, while the engine wants pixels with y up. In an 800x600
// window with 1600x1200 pixels, (400, 100) becomes (800, 1200 - 200) = (800, 1000). Normalised
// input runs from 0 to 1 and is multiplied by the pixel size directly: y 0.25 gives 900.
Vector2 InputSystem::ToScreen(unsigned windowId, float x, float y, bool normalised) const {
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (window) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (normalised) return {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
    // A window of zero width or height gets a scale of 1 instead of a division by zero.
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(ph) - y * sy};
  }
  // Without a window, plain coordinates are taken to be pixels of _screen already, so only y is
  // turned over.
  if (normalised) return {x * _screen.x, (1.0f - y) * _screen.y};
  return {x, _screen.y - y};
}

void InputSystem::HandleSdlEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is not a new press, and a recording would otherwise fill up with repeats.
      if (ev.key.repeat) return;
      const KeyCode k = KeyFromScancode(ev.key.keysym.scancode);
      if (k != KeyCode::None) ApplyLive(InputEvent::Key(k, ev.type == SDL_KEYDOWN));
      return;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger arrives on its own
      ApplyLive(InputEvent::Pointer(InputEvent::Type::PointerMove,
                                    ToScreen(ev.motion.windowID, static_cast<float>(ev.motion.x),
                                             static_cast<float>(ev.motion.y), false)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also sends touches as made-up mouse events; taking both would feed one tap in twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 at =
          ToScreen(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), false);
      if (ev.button.button == SDL_BUTTON_LEFT) {
        ApplyLive(InputEvent::Pointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, at));
      } else if (ev.button.button == SDL_BUTTON_RIGHT || ev.button.button == SDL_BUTTON_MIDDLE) {
        InputEvent e;
        e.type = down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp;
        // The engine numbers right as 1 and middle as 2, unlike SDL's own button numbers.
        e.button = ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        e.position = at;
        ApplyLive(e);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Flipped ("natural") scrolling reports reversed values; this turns them back, so the sign
      // means the same on each setting.
      const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      ApplyLive(InputEvent::Pointer(InputEvent::Type::Scroll, Vector2(ev.wheel.preciseX, ev.wheel.preciseY) * flip));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto type = ev.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                        : ev.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                                    : InputEvent::Type::TouchMove;
      // Finger positions come from SDL as fractions of the window, hence the normalised
      // conversion.
      ApplyLive(InputEvent::Touch(type, static_cast<int64_t>(ev.tfinger.fingerId),
                                  ToScreen(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true)));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
      if (!c) {
        Debug::LogWarning(std::string("input: cannot open gamepad: ") + SDL_GetError());
        return;
      }
      // In the added event `which` is a device index, but later events name the pad by instance
      // id, so that id is the key. SDL counts opens of one device, so closing a duplicate below
      // leaves the first handle usable.
      const int64_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (_controllers.count(id)) {
        SDL_GameControllerClose(c);  // already open (announced twice at start-up)
        return;
      }
      _controllers[id] = c;
      Debug::Log(std::string("input: gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
      // The controller is opened even while a replay runs and this event is ignored; once live
      // input counts again, PadFor adds the pad at its first event.
      ApplyLive(InputEvent::Pad(id, true));
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int64_t id = ev.cdevice.which;
      if (auto it = _controllers.find(id); it != _controllers.end()) {
        SDL_GameControllerClose(it->second);
        _controllers.erase(it);
        Debug::Log("input: gamepad disconnected");
      }
      // Sent even when the pad was not in _controllers; InputState does nothing for a pad it does
      // not know.
      ApplyLive(InputEvent::Pad(id, false));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = ButtonFromSdl(ev.cbutton.button))
        ApplyLive(InputEvent::PadButton(ev.cbutton.which, *b, ev.type == SDL_CONTROLLERBUTTONDOWN));
      return;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = AxisValue(ev.caxis.value);
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: ApplyLive(InputEvent::PadMotion(ev.caxis.which, InputEvent::LeftX, v)); break;
        // SDL's stick y grows downwards, so it is negated to make up positive.
        case SDL_CONTROLLER_AXIS_LEFTY: ApplyLive(InputEvent::PadMotion(ev.caxis.which, InputEvent::LeftY, -v)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          ApplyLive(InputEvent::PadMotion(ev.caxis.which, InputEvent::LeftTrigger, v));
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          ApplyLive(InputEvent::PadMotion(ev.caxis.which, InputEvent::RightTrigger, v));
          break;
        default: break;
      }
      return;
    }
    default: return;
  }
}

// Scales each axis on its own: a point (400, 300) recorded at 800x600 lands at (800, 450) on a
// 1600x900 screen. If either size is unknown the point is used as it is. Needs _replay to be set.
Vector2 InputSystem::ScaleReplayPoint(Vector2 p) const {
  const Vector2 from = _replay->screenSize();
  if (from.x <= 0 || from.y <= 0 || _screen.x <= 0 || _screen.y <= 0 || from == _screen) return p;
  return {p.x * _screen.x / from.x, p.y * _screen.y / from.y};
}

// Applies the events stamped with the current replay frame. The cursor only moves forward, so
// events must be sorted by frame; those for frames already past are skipped.
void InputSystem::FeedReplayFrame() {
  if (_replayFrame >= _replay->frameCount()) return;
  // Releases first: a control clicked again in the frame it lets go is pressed anew.
  for (size_t i = 0; i < _clicks.size();) {
    // ReleaseClick erases the entry, so the next one moves into slot i and the index must not
    // advance.
    if (_clicks[i].upFrame == _replayFrame) ReleaseClick(i);
    else ++i;
  }
  const auto& events = _replay->events();
  while (_replayCursor < events.size() && events[_replayCursor].frame < _replayFrame) ++_replayCursor;
  for (; _replayCursor < events.size() && events[_replayCursor].frame == _replayFrame; ++_replayCursor) {
    const ReplayEvent& e = events[_replayCursor];
    switch (e.type) {
      case ReplayEvent::Type::KeyDown: _state.Apply(InputEvent::Key(e.key, true)); break;
      case ReplayEvent::Type::KeyUp: _state.Apply(InputEvent::Key(e.key, false)); break;
      case ReplayEvent::Type::PointerDown:
        _state.Apply(InputEvent::Pointer(InputEvent::Type::PointerDown, ScaleReplayPoint(e.position)));
        break;
      case ReplayEvent::Type::PointerMove:
        _state.Apply(InputEvent::Pointer(InputEvent::Type::PointerMove, ScaleReplayPoint(e.position)));
        break;
      case ReplayEvent::Type::PointerUp:
        _state.Apply(InputEvent::Pointer(InputEvent::Type::PointerUp, ScaleReplayPoint(e.position)));
        break;
      case ReplayEvent::Type::PadDown: ApplyReplayButton(e.button, true); break;
      case ReplayEvent::Type::PadUp: ApplyReplayButton(e.button, false); break;
      case ReplayEvent::Type::Stick:
        _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftX, e.position.x));
        _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftY, e.position.y));
        break;
      case ReplayEvent::Type::Scroll: _state.Apply(InputEvent::Pointer(InputEvent::Type::Scroll, e.position)); break;
      case ReplayEvent::Type::Click: PressPath(e); break;
    }
  }
}

// Setting the axis lets EndEvents derive the button as it does for a real pad, since SetPadButton
// ignores derived buttons. Full travel is 1, beyond the 0.5 threshold, and release returns the
// axis to 0.
void InputSystem::ApplyReplayButton(GamepadButton b, bool down) {
  // Triggers and stick directions are not buttons of their own: move the axis.
  const float on = down ? 1.0f : 0.0f;
  switch (b) {
    case GamepadButton::LeftTrigger: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftTrigger, on)); return;
    case GamepadButton::RightTrigger: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::RightTrigger, on)); return;
    case GamepadButton::StickLeft: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftX, -on)); return;
    case GamepadButton::StickRight: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftX, on)); return;
    case GamepadButton::StickUp: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftY, on)); return;
    case GamepadButton::StickDown: _state.Apply(InputEvent::PadMotion(kReplayPad, InputEvent::LeftY, -on)); return;
    default: _state.Apply(InputEvent::PadButton(kReplayPad, b, down)); return;
  }
}

// Presses the control found at the path directly, without the router's topmost and sorting-order
// tests and without touching InputState. A path that finds no object or no control logs a warning,
// and the replay goes on.
void InputSystem::PressPath(const ReplayEvent& e) {
  const std::string where = "replay " + _replay->source() + ": event " + std::to_string(e.index) + " (click) at frame " +
                            std::to_string(e.frame);
  GameObject* go = GameObject::Find(e.path);
  if (!go) {
    Debug::LogWarning(where + ": no active object \"" + e.path + "\"");
    return;
  }
  IPressable* control = go->GetComponent<IPressable>();
  if (!control) {
    Debug::LogWarning(where + ": \"" + e.path + "\" has no control that can be pressed");
    return;
  }
  control->PressFromBinding();
  // With no release frame given, the click lasts one frame: pressed at 10, it is released at 11.
  _clicks.push_back({go, e.upFrame >= 0 ? e.upFrame : e.frame + 1});
}

void InputSystem::ReleaseClick(size_t index) {
  // The target is copied out and the entry erased before the control is called, so its reaction
  // finds the list already up to date. An object destroyed since the press, or one that lost its
  // control, is passed over.
  Ref<GameObject> target = _clicks[index].target;
  _clicks.erase(_clicks.begin() + static_cast<std::ptrdiff_t>(index));
  if (GameObject* go = target.get())
    if (IPressable* control = go->GetComponent<IPressable>()) control->ReleaseFromBinding();
}
