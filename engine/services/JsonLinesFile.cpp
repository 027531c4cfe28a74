/*
 * Writes JSON objects to a file, one per line, and formats the time such lines carry. Append opens
 * the file on first use, adds the frame number through Stamped when a frame source is set, then
 * writes and flushes. A failure closes the stream, so the next Append starts again from opening
 * the file.
 */
#include "engine/services/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/runtime/log.h"

namespace fs = std::filesystem;

namespace {
// `object` with "frame" right after "time" (or last, without a time).
JsonData Stamped(const JsonData& object, int64_t frame) {
  JsonData stamped = JsonData::MakeObject();
  bool placed = false;
  for (const auto& [name, value] : object.members()) {
    // A "frame" already in the object is dropped, so the source's number is the one written.
    if (name == "frame") continue;
    stamped.Set(name, value);
    if (name == "time") {
      stamped.Set("frame", JsonData::MakeInteger(frame));
      placed = true;
    }
  }
  if (!placed) stamped.Set("frame", JsonData::MakeInteger(frame));
  return stamped;
}
}  // namespace

bool JsonLinesFile::Append(const JsonData& object) {
  if (!_out.is_open()) {
    std::error_code ec;
    const fs::path p(_path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    _out.open(p, std::ios::app | std::ios::binary);
  }
  if (_out) {
    _out << (_frame ? Stamped(object, _frame()) : object).Dump() << '\n';
    _out.flush();
  }
  if (!_out) {
    if (!_failing) Debug::LogWarning("cannot write " + _path + "; events are not recorded until it can be");
    _failing = true;
    // Closed and cleared, the stream can be opened afresh by the next call; this object is not
    // kept for that retry.
    _out.close();
    _out.clear();
    return false;
  }
  _failing = false;
  return true;
}

std::string UtcTimestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}
