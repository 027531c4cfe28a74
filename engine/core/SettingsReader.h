// Reading a settings file of content/settings/ (adverts, outside services):
// one JSON object of members and sections, parsed with the nesting limit of
// JsonData. Every problem is one warning that starts with the file's name and
// names the member by its path ("rewarded.fill_rate"); a member that is wrong
// keeps its default and the rest of the file still counts. Values are never
// quoted, so identifiers and tokens stay out of the log.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/remote_config.h"

class SettingsReader {
 public:
  explicit SettingsReader(std::string source) : _source(std::move(source)) {}

  // The whole text of `path`, or nothing (the caller says what that costs).
  static std::optional<std::string> ReadFile(const std::string& path);

  // The document as an object, or null with a warning carrying the parser's
  // reason (or the kind found) and `consequence`.
  std::optional<JsonData> Parse(const std::string& text, const std::string& consequence);

  void Problem(const std::string& what);

  // The object under `name` of `section`, or null (with a warning when the
  // member is there but is not an object). `path` is where `section` is.
  const JsonData* Section(const JsonData& section, const std::string& path, const char* name);
  // Each of these leaves `out` alone when the member is missing or wrong.
  void Text(const JsonData& section, const std::string& path, const char* name, std::string& out);
  void Flag(const JsonData& section, const std::string& path, const char* name, bool& out);
  // A number within [lo, hi].
  void Number(const JsonData& section, const std::string& path, const char* name, double lo, double hi, double& out);
  // More than zero seconds.
  void Seconds(const JsonData& section, const std::string& path, const char* name, double& out);
  // A whole number, 0 or more.
  void Count(const JsonData& section, const std::string& path, const char* name, uint64_t& out);
  // An identifier of `length` letters or digits (hexadecimal digits when
  // `hex`); a misshapen one is used as it is, with a warning.
  void Id(const JsonData& section, const std::string& path, const char* name, size_t length, bool hex,
          std::string& out);
  // Warns of every member of `section` not among `names` (a typo would
  // otherwise be dropped without a word).
  void Known(const JsonData& section, const std::string& path, std::initializer_list<const char*> names);

  // "path.name", or "name" at the top.
  static std::string Where(const std::string& path, std::string_view name);
  bool ok() const { return _ok; }

 private:
  std::string _source;
  bool _ok = true;
};
