/*
 * Writes each message to stderr and hands it to every registered sink, with one mutex guarding the
 * state they share. Quiet mode silences stderr only; sinks still receive everything.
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
LogState& State() {
  static LogState state;  // the log outlives every world; nothing to reset
  return state;
}

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Sinks are copied under the lock and called after it is released, so a sink may itself log or
  // add and remove sinks without deadlocking. One removed in the meantime can still get this
  // message.
  std::vector<Debug::LogSink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
      const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
      // A string_view need not end in a null character, so the length is passed along.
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
