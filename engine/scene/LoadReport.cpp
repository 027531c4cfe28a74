/*
 * Joins the parts of a problem into one line, then logs and stores it.
 */
#include "engine/scene/LoadReport.h"

#include "platform/runtime/log.h"

void LoadReport::Add(std::string message) {
  // Logs first, since the move below gives the string away.
  Debug::LogWarning(message);
  _problems.push_back(std::move(message));
}

void LoadReport::Add(const std::string& file, const std::string& objectPath, const std::string& what) {
  std::string line = file;
  if (!objectPath.empty()) line += (line.empty() ? "" : ": ") + objectPath;
  line += (line.empty() ? "" : ": ") + what;
  Add(std::move(line));
}
