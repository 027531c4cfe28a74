// The debug log: every line goes to standard error and to zandrik.log in the
// data folder once the executable has opened it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// Extra sinks (a log file, a test capturing warnings). Returns an id for removal.
using LogSink = std::function<void(LogLevel, std::string_view)>;
int AddSink(LogSink sink);
void RemoveSink(int id);
// Keep lines off standard error (benchmarks, tests that expect warnings).
void SetQuiet(bool quiet);
}  // namespace Debug
