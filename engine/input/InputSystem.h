// InputSystem: step 1 of every frame. Drains SDL's events through the event
// pump (or, while a replay plays, feeds the replay's events instead and ignores
// the devices), applies them to the input state the Input API reads, and
// routes bound keys to user-interface controls. It can record the live input
// of a session as a replay. Creating one makes it the current system;
// destroying it restores the previous one.
//
//   World world;
//   InputSystem input;
//   world.AddSystem(&input);
//   input.OpenDevices();            // windowed runs: keyboard, mouse, gamepads
//   input.Queue(InputEvent::Key(KeyCode::W, true));   // tests: scripted input
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/BindingRouter.h"
#include "engine/input/EventPump.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/input/Replay.h"
#include "platform/runtime/object.h"

struct _SDL_GameController;
class GameObject;

class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem* Current();

  // Before every other system: they read this frame's input.
  int Priority() const override { return -1000; }
  void OnFrameStart() override;

  // Starts SDL's game controller support (pads plugged in now and later).
  // Keyboard and mouse need nothing: they come with the display's window.
  bool OpenDevices();

  EventPump& pump() { return _pump; }
  const InputState& state() const { return _state; }
  InputState& state() { return _state; }
  BindingRouter& bindings() { return _bindings; }

  // The screen points are measured on, in pixels: the display's drawable.
  // Needed for touches and for scaling replay points; mouse positions come
  // with their window.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return _screen; }

  // Applied at the start of the next frame, after the devices' events.
  void Queue(const InputEvent& event);

  // ---- holding the game's input
  // While a full-screen overlay (an advert) covers the game, as another
  // activity would on a phone: the game's key and gamepad queries read as
  // nothing pressed, and bound keys reach only controls drawn at
  // `minSortingOrder` or above. The pointer still goes to the user interface,
  // where the overlay is on top. Replays keep playing; a click by path still
  // presses the control it names.
  void HoldGameInput(int minSortingOrder) { _bindings.HoldBelow(minSortingOrder); }
  void ReleaseGameInput() { _bindings.ReleaseHold(); }
  bool gameInputHeld() const { return _bindings.holding(); }

  // ---- replays
  // From the next frame on, the replay's events replace the devices (window
  // and quit events still work). Its frame 0 is that next frame.
  void PlayReplay(Replay replay);
  bool replayPlaying() const { return _replay.has_value(); }
  // Frames of the replay already played (0 before the first).
  int64_t replayFrame() const { return _replayFrame; }
  // True once every frame of the replay has been played.
  bool replayFinished() const { return _replay && _replayFrame >= _replay->frameCount(); }

  // Records the live input from the next frame on; its frame 0 is that frame.
  void StartRecording();
  bool recording() const { return _recording.has_value(); }
  // What was recorded, with frameCount = the frames recorded; recording stops.
  Replay StopRecording();

  // SDL events to input events (public for the pump tests).
  void HandleSdlEvent(const SDL_Event& event);

 private:
  void ApplyLive(const InputEvent& e);
  void FeedReplayFrame();
  void ApplyReplayButton(GamepadButton button, bool down);
  void PressPath(const ReplayEvent& e);
  void ReleaseClick(size_t index);
  Vector2 ToScreen(unsigned windowId, float x, float y, bool normalised) const;
  Vector2 ScaleReplayPoint(Vector2 p) const;

  EventPump _pump;
  InputState _state;
  BindingRouter _bindings;
  Vector2 _screen{0, 0};
  std::vector<InputEvent> _queued;
  std::map<int64_t, _SDL_GameController*> _controllers;  // by joystick instance id
  bool _ownsControllerSubsystem = false;

  std::optional<Replay> _replay;
  int64_t _replayFrame = 0;
  size_t _replayCursor = 0;
  struct HeldClick {
    Ref<GameObject> target;
    int64_t upFrame = 0;
  };
  std::vector<HeldClick> _clicks;

  std::optional<Replay> _recording;
  int64_t _recordFrame = 0;
  Vector2 _recordedStick{0, 0};
  std::array<bool, 2> _recordedTriggers{};  // left, right
  Vector2 _recordedScroll{0, 0};  // wheel lines turned this frame, live

  InputSystem* _previous = nullptr;
};
