// Helpers the store tests share: a scratch folder and a capture of log lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
    _path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

 private:
  std::string _path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects what is logged while it lives, off standard error.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    Debug::SetQuiet(true);
    _sink = Debug::AddSink([this](LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); });
  }
  ~LogCapture() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : _lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }

 private:
  std::vector<Line> _lines;
  int _sink = 0;
};
