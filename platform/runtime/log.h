// The debug log: every line goes to standard error and to zandrik.log in the
// data folder once the executable has opened it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

namespace Debug {
// A message may span lines ("...\nLastFetchStatus: Failure"); every other
// control character (an escape sequence, a carriage return) is written as \xNN,
// so no message can drive the terminal. Text that comes from outside the game
// (a remote document, a server's reason, a file name) goes through Printable
// first, so it cannot start lines of its own either.
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// `text` with every control character escaped (\n \r \t \\ and \xNN, the C1
// controls and the Unicode line separators as \uNNNN): one line, safe to log.
std::string Printable(std::string_view text);

// Extra sinks (a log file, a test capturing warnings). Returns an id for removal.
using LogSink = std::function<void(LogLevel, std::string_view)>;
int AddSink(LogSink sink);
void RemoveSink(int id);
// Keep lines off standard error (benchmarks, tests that expect warnings).
void SetQuiet(bool quiet);

// While one lives, the lines this thread logs are marked as expected in the
// way the game runs (the remote configuration's failed fetch when no address
// is set): they still reach every sink and zandrik.log word for word, but a
// sink standing for a person at a terminal may leave them out.
class ExpectedLines {
 public:
  ExpectedLines();
  ~ExpectedLines();
  ExpectedLines(const ExpectedLines&) = delete;
  ExpectedLines& operator=(const ExpectedLines&) = delete;
};
// For a sink, during its call: whether the line is an expected one.
bool LineIsExpected();
}  // namespace Debug
