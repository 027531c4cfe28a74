// LoadReport: the problems found while reading content, each a line naming the
// file, the object path and the field. Every problem is also logged as a
// warning, so a running game reports it and the validator can count it.
#pragma once

#include <string>
#include <vector>

class LoadReport {
 public:
  // Logs and keeps `message`.
  void Add(std::string message);
  // "file: path: what", leaving out the empty parts.
  void Add(const std::string& file, const std::string& objectPath, const std::string& what);

  const std::vector<std::string>& problems() const { return _problems; }
  bool empty() const { return _problems.empty(); }

 private:
  std::vector<std::string> _problems;
};
