// An append-only file of one JSON object per line, as the analytics and
// attribution stand-ins write them: flushed after every line so a crash loses
// nothing already reported.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "platform/remote_config.h"

class JsonLinesFile {
 public:
  // Opens on the first line, creating the folder when needed.
  explicit JsonLinesFile(std::string path) : _path(std::move(path)) {}

  // Appends `object` as one line. False when the file cannot be written; the
  // first failure of a run of failures is logged, the game goes on.
  bool Append(const JsonData& object);
  const std::string& path() const { return _path; }

  // Runs on a fixed frame time set one: every line then carries "frame", the
  // frame it was reported in, after "time", so two runs of the same input can
  // be compared line by line. Null clears it.
  using FrameSource = std::function<int64_t()>;
  void SetFrameSource(FrameSource source) { _frame = std::move(source); }

 private:
  std::string _path;
  FrameSource _frame;
  std::ofstream _out;
  bool _failing = false;
};

// The current time in UTC, to the millisecond: "2026-05-01T12:34:56.789Z".
std::string UtcTimestamp();
