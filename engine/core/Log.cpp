/*
 * Sends log messages to stderr and to the registered sinks. The three Log functions feed Write,
 * which escapes control characters, prints and then delivers. One mutex guards the sink list, the
 * ids and the quiet flag; the count behind LineIsExpected is per thread and needs no lock.
 * Printable is stricter than Write: it escapes newlines too, for text that must stay on one line.
 */
#include "platform/runtime/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::LogSink>> sinks;
  int nextId = 1;
  bool quiet = false;
};
// A count, not a flag, so scopes can nest: when an inner ExpectedLines ends, the outer one still
// holds it at 1.
thread_local int tExpectedLineScopes = 0;

LogState& State() {
  static LogState state;  // the log outlives every world; nothing to reset
  return state;
}

void AppendHex(std::string& out, unsigned value, int digits, const char* prefix) {
  static const char* const kHex = "0123456789abcdef";
  out += prefix;
  for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xf];
}

// Newlines are the message's own; every other C0 control and DEL is escaped.
std::string WithoutControls(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char ch : message) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\n') || c == 0x7f) AppendHex(out, c, 2, "\\x");
    else out += ch;
  }
  return out;
}

void Write(LogLevel level, std::string_view raw) {
  const std::string message = WithoutControls(raw);
  LogState& s = State();
  // Sinks are copied under the lock and called after its release, because std::mutex is not
  // recursive: a sink that logs or removes itself would otherwise lock it twice. A sink removed
  // meanwhile may still get this message.
  std::vector<Debug::LogSink> sinks;
  {
    std::lock_guard lock(s.mutex);
    // Quiet silences stderr alone; sinks still get the line.
    if (!s.quiet) {
      const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, message);
}
}  // namespace

namespace Debug {
void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

ExpectedLines::ExpectedLines() { ++tExpectedLineScopes; }
ExpectedLines::~ExpectedLines() { --tExpectedLineScopes; }
bool LineIsExpected() { return tExpectedLineScopes > 0; }

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      // Doubled, so a backslash in the text cannot be mistaken for the start of an escape added
      // here.
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      AppendHex(out, c, 2, "\\x");
      continue;
    }
    // C1 controls (U+0080..U+009F, encoded C2 80..C2 9F) and the line and
    // paragraph separators (U+2028, U+2029: E2 80 A8/A9) end lines in some viewers.
    const auto next = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    // After C2 the second byte equals the code point: C2 85 is U+0085. A sequence cut short by the
    // end of the text reads 0 from next() and is copied unchanged.
    if (c == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) {
      AppendHex(out, next(1), 4, "\\u");
      i += 1;
      continue;
    }
    if (c == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) {
      // For E2 80 A8 this is 0x2000 | 0x28, so U+2028.
      AppendHex(out, 0x2000u | (next(2) - 0x80u), 4, "\\u");
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

int AddSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}
void RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}
void SetQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}
}  // namespace Debug
