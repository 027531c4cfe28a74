// Collects the log lines written while it lives (and keeps them off standard
// error), so tests can check what the game said.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    Debug::SetQuiet(true);
    _sink = Debug::AddSink([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(_mutex);
      _lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }

  std::vector<Line> lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  // Lines of `level` that contain every one of `parts`.
  int Count(LogLevel level, std::initializer_list<std::string> parts) const {
    int n = 0;
    for (const Line& l : lines()) {
      if (l.level != level) continue;
      bool all = true;
      for (const std::string& p : parts) all = all && l.text.find(p) != std::string::npos;
      n += all ? 1 : 0;
    }
    return n;
  }
  bool Has(LogLevel level, std::initializer_list<std::string> parts) const { return Count(level, parts) > 0; }
  // Whether `text` appears anywhere in the log.
  bool Mentions(const std::string& text) const {
    for (const Line& l : lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Dump() const {
    std::string out;
    for (const Line& l : lines()) out += l.text + "\n";
    return out;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
  int _sink = 0;
};
