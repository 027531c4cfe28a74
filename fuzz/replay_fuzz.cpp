// The replay reader: any text is read or refused with a message, and a replay
// that was read writes back as one that reads the same.
#include <string>
#include <vector>

#include "engine/input/Replay.h"
#include "fuzz/FuzzTarget.h"
#include "platform/runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Debug::SetQuiet(true), true);
  (void)quiet;
  const std::string_view text = AsText(data, size);
  std::vector<std::string> problems;
  auto replay = Replay::Parse(text, "fuzz.json", problems);
  if (!replay) return 0;
  const std::string written = replay->ToJson();
  std::vector<std::string> again;
  auto back = Replay::Parse(written, "written.json", again);
  if (!back) FuzzFailure("a replay as written cannot be read back", text);
  if (back->frameCount() != replay->frameCount() || back->events().size() != replay->events().size())
    FuzzFailure("a replay as written reads back different", text);
  for (size_t i = 0; i < back->events().size(); ++i) {
    const ReplayEvent &a = replay->events()[i], &b = back->events()[i];
    if (a.type != b.type || a.frame != b.frame || a.key != b.key || a.path != b.path || a.upFrame != b.upFrame ||
        a.position != b.position)
      FuzzFailure("an event as written reads back different", text);
  }
  return 0;
}
