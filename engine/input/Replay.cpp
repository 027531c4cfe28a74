/*
 * Turns JSON replay text into a list of events sorted by frame, and writes such a list back as
 * JSON. Loading reads the file whole and hands the text to the parser, which stops at a malformed
 * root but skips single bad events and keeps the rest. A small reader checks one event's fields
 * and appends its complaints to the caller's problem list. Reading and writing share one table of
 * type names, and events enter the list through one sorted insert.
 */
#include "engine/input/Replay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "platform/runtime/log.h"

using nlohmann::json;

namespace {

struct TypeName {
  ReplayEvent::Type type;
  const char* name;
};
// Used in both directions: Parse looks up a type by name, NameOf a name by type. A new event type
// needs an entry here and a case in the switches of Parse and ToJson. The tap type "key" has no
// entry because Parse splits it into a keyDown and a keyUp.
constexpr TypeName kTypes[] = {
    {ReplayEvent::Type::KeyDown, "keyDown"},         {ReplayEvent::Type::KeyUp, "keyUp"},
    {ReplayEvent::Type::Click, "click"},             {ReplayEvent::Type::PointerDown, "pointerDown"},
    {ReplayEvent::Type::PointerMove, "pointerMove"}, {ReplayEvent::Type::PointerUp, "pointerUp"},
    {ReplayEvent::Type::PadDown, "padDown"},         {ReplayEvent::Type::PadUp, "padUp"},
    {ReplayEvent::Type::Stick, "stick"},             {ReplayEvent::Type::Scroll, "scroll"},
};

// Past 500 years of frames at 60 a second: far beyond any run, and frame + 1
// can never overflow.
constexpr int64_t kMaxFrame = int64_t{1} << 40;

const char* NameOf(ReplayEvent::Type t) {
  for (const TypeName& n : kTypes)
    if (n.type == t) return n.name;
  return "?";
}

// Reads one event; on a problem says what and returns false.
class EventReader {
 public:
  // Holds references to the event and the problem list, so both must outlive the reader; the
  // message prefix is its own copy.
  EventReader(const json& j, std::string where, std::vector<std::string>& problems)
      : _j(j), _where(std::move(where)), _problems(problems) {}

  // The result is false in every case, so a check can report and bail out in one return statement.
  bool Fail(const std::string& what) {
    _problems.push_back(_where + ": " + what);
    return false;
  }
  // When an optional key is absent this succeeds and leaves `out` untouched, so the caller's
  // preset value acts as the default.
  bool Frame(const char* key, int64_t& out, bool required) {
    if (!_j.contains(key)) return required ? Fail(std::string("\"") + key + "\" is missing") : true;
    const json& v = _j.at(key);
    // The type test must come first: json's get throws on a value of the wrong type. A frame
    // written as 5.0 is not an integer to the library and is refused.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxFrame)
      return Fail(std::string("\"") + key + "\" should be a frame number (0 or more), not " + JsonExcerpt(v));
    out = v.get<int64_t>();
    return true;
  }
  bool Number(const char* key, float& out) {
    if (!_j.contains(key)) return Fail(std::string("\"") + key + "\" is missing");
    const json& v = _j.at(key);
    // The range is checked on the double, before the value is narrowed to float.
    if (!v.is_number() || !FitsFloat(v.get<double>()))
      return Fail(std::string("\"") + key + "\" should be a number, not " + JsonExcerpt(v));
    out = v.get<float>();
    return true;
  }
  bool String(const char* key, std::string& out) {
    if (!_j.contains(key)) return Fail(std::string("\"") + key + "\" is missing");
    const json& v = _j.at(key);
    if (!v.is_string() || v.get<std::string>().empty())
      return Fail(std::string("\"") + key + "\" should be a non-empty string, not " + JsonExcerpt(v));
    out = v.get<std::string>();
    return true;
  }
  bool Key(KeyCode& out) {
    std::string name;
    if (!String("key", name)) return false;
    out = KeyCodeFromName(name);
    // None doubles as the lookup's "not found" answer, so an event can't name it as its key.
    if (out == KeyCode::None) return Fail("\"key\": \"" + name + "\" is not a key name (W, Space, Escape, LeftArrow...)");
    return true;
  }
  bool Button(GamepadButton& out) {
    std::string name;
    if (!String("button", name)) return false;
    auto b = GamepadButtonFromName(name);
    if (!b) return Fail("\"button\": \"" + name + "\" is not a gamepad button (South, East, Start, StickLeft...)");
    out = *b;
    return true;
  }

 private:
  const json& _j;
  std::string _where;
  std::vector<std::string>& _problems;
};

}  // namespace

// The list must already be sorted for the binary search to work. Adding frame 3 to frames 1, 3, 3,
// 5 places it just before the 5, after the earlier 3s.
void Replay::Add(ReplayEvent e) {
  // Stable: events of one frame keep the order they were added in.
  auto at = std::upper_bound(_events.begin(), _events.end(), e.frame,
                             [](int64_t f, const ReplayEvent& x) { return f < x.frame; });
  _events.insert(at, std::move(e));
}

std::optional<Replay> Replay::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("replay " + path + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Dropped on return; the messages still reach the log because Parse writes them there itself.
  std::vector<std::string> problems;
  return Parse(text.str(), path, problems);
}

std::optional<Replay> Replay::Parse(std::string_view text, const std::string& source,
                                    std::vector<std::string>& problems) {
  // The caller's list may already hold entries, so report logs just those added from here on.
  const size_t firstProblem = problems.size();
  auto report = [&] {
    for (size_t i = firstProblem; i < problems.size(); ++i) Debug::LogWarning("replay " + source + ": " + problems[i]);
  };
  json root;
  std::string parseError;
  const bool parsed = ParseContentJson(text, root, parseError);
  if (!parsed || !root.is_object()) {
    problems.push_back(!parsed ? "not valid JSON (" + parseError + ")" : "a replay should be a JSON object");
    Debug::LogError("replay " + source + ": " + problems.back());
    return std::nullopt;
  }
  // The contains test also keeps the non-const operator[] from inserting a null "events" entry.
  if (!root.contains("events") || !root["events"].is_array()) {
    problems.push_back("\"events\" should be a list of events");
    Debug::LogError("replay " + source + ": " + problems.back());
    return std::nullopt;
  }

  Replay replay;
  replay._source = source;
  bool frameCountGiven = false;
  if (root.contains("frameCount")) {
    const json& fc = root["frameCount"];
    if (fc.is_number_integer() && fc.get<int64_t>() > 0 && fc.get<int64_t>() <= kMaxFrame) {
      replay._frameCount = fc.get<int64_t>();
      frameCountGiven = true;
    } else {
      problems.push_back("\"frameCount\" should be a number of frames above 0, not " + JsonExcerpt(fc));
    }
  } else {
    problems.push_back("\"frameCount\" is missing");
  }
  if (root.contains("screen")) {
    const json& s = root["screen"];
    if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number() && s[0].get<double>() > 0 &&
        s[1].get<double>() > 0 && FitsFloat(s[0].get<double>()) && FitsFloat(s[1].get<double>()))
      replay._screen = Vector2(s[0].get<float>(), s[1].get<float>());
    else
      problems.push_back("\"screen\" should be [width, height] in pixels, not " + JsonExcerpt(s));
  }

  const json& list = root["events"];
  // Highest frame an accepted event reaches, releases included; -1 while there is none.
  int64_t lastFrame = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& j = list[i];
    std::string where = "event " + std::to_string(i);
    if (!j.is_object()) {
      problems.push_back(where + ": should be an object");
      continue;
    }
    EventReader r(j, where, problems);
    std::string typeName;
    if (!r.String("type", typeName)) continue;
    where += " (" + typeName + ")";
    // A second reader, because the first copied the prefix before the type name was added to it.
    EventReader er(j, where, problems);
    ReplayEvent e;
    // The position in the file's list, so skipped events leave gaps and both halves of a tap share
    // one number.
    e.index = static_cast<int>(i);
    if (!er.Frame("frame", e.frame, true)) continue;

    bool ok = true;
    if (typeName == "key") {
      // A tap: down at the frame, up at "up" or the next frame.
      int64_t up = e.frame + 1;
      if (!er.Key(e.key) || !er.Frame("up", up, false)) continue;
      if (up <= e.frame) {
        er.Fail("\"up\" " + std::to_string(up) + " is not after \"frame\" " + std::to_string(e.frame));
        continue;
      }
      // Reached when "up" is left out and "frame" is kMaxFrame itself: the default release is then
      // one past the limit. An explicit "up" was already capped by Frame.
      if (up > kMaxFrame) {
        er.Fail("\"frame\" " + std::to_string(e.frame) + " is the last a replay may hold; the key cannot come up");
        continue;
      }
      e.type = ReplayEvent::Type::KeyDown;
      ReplayEvent u = e;
      u.type = ReplayEvent::Type::KeyUp;
      u.frame = up;
      replay.Add(e);
      replay.Add(u);
      lastFrame = std::max(lastFrame, up);
      continue;
    }
    auto found = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& n) { return typeName == n.name; });
    if (found == std::end(kTypes)) {
      er.Fail("unknown type (key, keyDown, keyUp, click, pointerDown, pointerMove, pointerUp, padDown, padUp, stick, scroll)");
      continue;
    }
    e.type = found->type;
    switch (e.type) {
      case ReplayEvent::Type::KeyDown:
      case ReplayEvent::Type::KeyUp: ok = er.Key(e.key); break;
      case ReplayEvent::Type::PadDown:
      case ReplayEvent::Type::PadUp: ok = er.Button(e.button); break;
      case ReplayEvent::Type::Click:
        ok = er.String("path", e.path) && er.Frame("up", e.upFrame, false);
        // A click without "up" keeps upFrame at -1, meaning release on the next frame. Without the
        // >= 0 test it would be refused as not after its press.
        if (ok && e.upFrame >= 0 && e.upFrame <= e.frame)
          ok = er.Fail("\"up\" " + std::to_string(e.upFrame) + " is not after \"frame\" " + std::to_string(e.frame));
        break;
      case ReplayEvent::Type::PointerDown:
      case ReplayEvent::Type::PointerMove:
      case ReplayEvent::Type::PointerUp:
      case ReplayEvent::Type::Stick:
      case ReplayEvent::Type::Scroll: {
        float x = 0, y = 0;
        ok = er.Number("x", x) && er.Number("y", y);
        // Only sticks are bounded; pointer positions are pixels and scrolls are wheel lines, so
        // both may exceed 1.
        if (ok && e.type == ReplayEvent::Type::Stick && (std::abs(x) > 1 || std::abs(y) > 1))
          ok = er.Fail("a stick position is -1 to 1 on each axis");
        e.position = Vector2(x, y);
        break;
      }
    }
    if (!ok) continue;
    // A click at frame 4 with "up" 9 counts as 9; events without a release frame count as their
    // own frame.
    lastFrame = std::max(lastFrame, e.upFrame >= 0 ? e.upFrame : e.frame);
    replay.Add(std::move(e));
  }

  if (!frameCountGiven) {
    // With the last event at frame 10 this gives 12 frames, 0 to 11, so a click pressed at 10 can
    // still be released at 11. With no usable events the run lasts 1 frame.
    replay._frameCount = lastFrame + 2;
    problems.push_back("playing " + std::to_string(replay._frameCount) + " frames (one past the last event)");
  } else if (lastFrame >= replay._frameCount) {
    problems.push_back("events up to frame " + std::to_string(lastFrame) + " lie past the last frame " +
                       std::to_string(replay._frameCount - 1) + " and will not play");
  }
  report();
  return replay;
}

std::string Replay::ToJson() const {
  json root;
  root["frameCount"] = _frameCount;
  // Left out when unknown, since Parse accepts only sizes above 0.
  if (_screen.x > 0 && _screen.y > 0) root["screen"] = {_screen.x, _screen.y};
  json list = json::array();
  for (const ReplayEvent& e : _events) {
    json j;
    j["frame"] = e.frame;
    j["type"] = NameOf(e.type);
    switch (e.type) {
      case ReplayEvent::Type::KeyDown:
      case ReplayEvent::Type::KeyUp: j["key"] = KeyCodeName(e.key); break;
      case ReplayEvent::Type::PadDown:
      case ReplayEvent::Type::PadUp: j["button"] = GamepadButtonName(e.button); break;
      case ReplayEvent::Type::Click:
        j["path"] = e.path;
        // The -1 default is not written; Parse restores it when "up" is absent.
        if (e.upFrame >= 0) j["up"] = e.upFrame;
        break;
      case ReplayEvent::Type::PointerDown:
      case ReplayEvent::Type::PointerMove:
      case ReplayEvent::Type::PointerUp:
      case ReplayEvent::Type::Stick:
      case ReplayEvent::Type::Scroll:
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
    }
    list.push_back(std::move(j));
  }
  root["events"] = std::move(list);
  // One event per line: recorded replays stay readable and diff well.
  std::string out = "{\n  \"frameCount\": " + root["frameCount"].dump();
  if (root.contains("screen")) out += ",\n  \"screen\": " + root["screen"].dump();
  out += ",\n  \"events\": [";
  for (size_t i = 0; i < root["events"].size(); ++i) out += (i ? ",\n    " : "\n    ") + root["events"][i].dump();
  out += root["events"].empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

bool Replay::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A stream that failed to open skips the write and falls into the same error branch as a failed
  // write.
  if (out) out << ToJson();
  if (!out) {
    Debug::LogError("replay " + path + ": cannot be written");
    return false;
  }
  return true;
}
