// Replay: scripted input for a deterministic run (--replay FILE), and what
// --record-replay writes. A JSON file (docs/replay-format.md) with the number
// of frames the run lasts and frame-stamped events: keys, pointer presses at
// screen points, gamepad buttons and stick, and clicks on user-interface
// controls named by their path. Frame 0 is the first frame the replay plays in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/input.h"
#include "platform/runtime/math.h"

struct ReplayEvent {
  enum class Type { KeyDown, KeyUp, Click, PointerDown, PointerMove, PointerUp, PadDown, PadUp, Stick, Scroll };
  Type type = Type::KeyDown;
  int64_t frame = 0;
  KeyCode key = KeyCode::None;                    // KeyDown, KeyUp
  GamepadButton button = GamepadButton::South;    // PadDown, PadUp
  std::string path;                               // Click: "Canvas/Controls/BtnJump"
  int64_t upFrame = -1;                           // Click: the release; -1 the next frame
  Vector2 position{0, 0};                         // Pointer*: screen pixels, y up; Stick: -1 to 1; Scroll: wheel lines
  int index = -1;                                 // place in the file's event list, for messages
};

class Replay {
 public:
  Replay() = default;

  // Reads a replay file. Unusable events are reported (file, event index,
  // field) and left out; the rest plays. Nothing (and an error logged) when
  // the file cannot be read or is not a replay at all.
  static std::optional<Replay> Load(const std::string& path);
  // The same from text; `source` names it in messages. Problems go to
  // `problems` (also logged) and to the log.
  static std::optional<Replay> Parse(std::string_view json, const std::string& source,
                                     std::vector<std::string>& problems);

  // Frames the run lasts: it ends after frame frameCount() - 1.
  int64_t frameCount() const { return _frameCount; }
  void SetFrameCount(int64_t frames) { _frameCount = frames; }
  // The screen the points were taken on (0 when unknown): points are scaled to
  // the screen the replay plays on.
  Vector2 screenSize() const { return _screen; }
  void SetScreenSize(Vector2 size) { _screen = size; }
  const std::string& source() const { return _source; }

  // In frame order; events of one frame in the order they were given.
  const std::vector<ReplayEvent>& events() const { return _events; }
  void Add(ReplayEvent e);

  std::string ToJson() const;
  // False (logged, with the path and the reason) when the file cannot be written.
  bool Save(const std::string& path) const;

 private:
  int64_t _frameCount = 0;
  Vector2 _screen{0, 0};
  std::string _source;
  std::vector<ReplayEvent> _events;
};
