/*
 * Reads typed members out of a JSON settings object and reports what is wrong with them. A caller
 * gets the text from ReadFile, the root object from Parse and nested objects from Section, then
 * calls one typed reader per member. The `path` argument serves the messages alone; lookups use
 * the section passed in. Warnings go through Problem, which also clears the flag behind ok(), and
 * nothing sets it again, so one reader stands for one file.
 */
#include "engine/core/SettingsReader.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/runtime/log.h"

namespace {
// Stream formatting keeps limits short in messages: 0.5 prints as "0.5", where std::to_string
// would give "0.500000".
std::string SettingsReaderNumberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

// An empty file gives an empty string, not nullopt, which is kept for a file that cannot be
// opened.
std::optional<std::string> SettingsReader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<JsonData> SettingsReader::Parse(const std::string& text, const std::string& consequence) {
  std::string why;
  std::optional<JsonData> doc = JsonData::Parse(text, &why);
  if (!doc) {
    Problem("not a JSON object (not valid JSON: " + why + "); " + consequence);
    return std::nullopt;
  }
  if (!doc->isObject()) {
    Problem(std::string("not a JSON object (it is ") + JsonData::KindName(doc->kind()) + "); " + consequence);
    return std::nullopt;
  }
  return doc;
}

void SettingsReader::Problem(const std::string& what) {
  _ok = false;
  Debug::LogWarning(_source + ": " + what);
}

std::string SettingsReader::Where(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Null covers both a missing member and one of the wrong kind; only the second one warns, so
// callers can treat null as "keep the defaults".
const JsonData* SettingsReader::Section(const JsonData& section, const std::string& path, const char* name) {
  const JsonData* s = section.Find(name);
  if (s && !s->isObject()) {
    Problem(Where(path, name) + " is " + JsonData::KindName(s->kind()) + ", expected an object");
    return nullptr;
  }
  return s;
}

void SettingsReader::Text(const JsonData& section, const std::string& path, const char* name, std::string& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  if (v->kind() == JsonData::Kind::String) out = v->AsString();
  else Problem(Where(path, name) + " is " + JsonData::KindName(v->kind()) + ", expected a string");
}

void SettingsReader::Flag(const JsonData& section, const std::string& path, const char* name, bool& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  if (v->kind() == JsonData::Kind::Bool) out = v->AsBool();
  else Problem(Where(path, name) + " is " + JsonData::KindName(v->kind()) + ", expected true or false");
}

void SettingsReader::Number(const JsonData& section, const std::string& path, const char* name, double lo, double hi,
                            double& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
  // well.
  if (!v->isNumber() || !(v->AsNumber() >= lo && v->AsNumber() <= hi))
    return Problem(Where(path, name) + " must be a number from " + SettingsReaderNumberText(lo) + " to " +
                   SettingsReaderNumberText(hi));
  out = v->AsNumber();
}

void SettingsReader::Seconds(const JsonData& section, const std::string& path, const char* name, double& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  // Zero is refused along with negative values.
  if (v->isNumber() && v->AsNumber() > 0) out = v->AsNumber();
  else Problem(Where(path, name) + " must be a positive number of seconds");
}

void SettingsReader::Count(const JsonData& section, const std::string& path, const char* name, uint64_t& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  // The sign is checked before the cast, which would turn -1 into 18446744073709551615.
  if (v->kind() == JsonData::Kind::Integer && v->AsInteger() >= 0) out = static_cast<uint64_t>(v->AsInteger());
  else Problem(Where(path, name) + " must be a whole number, 0 or more");
}

void SettingsReader::Id(const JsonData& section, const std::string& path, const char* name, size_t length, bool hex,
                        std::string& out) {
  const JsonData* v = section.Find(name);
  if (!v) return;
  if (v->kind() != JsonData::Kind::String) return Problem(Where(path, name) + " is not a string");
  const std::string& id = v->AsString();
  bool shaped = id.size() == length;
  // The unsigned char matters: the <cctype> functions are undefined for negative values, which
  // bytes above 0x7f can be in a plain char.
  for (unsigned char c : id) shaped = shaped && (hex ? std::isxdigit(c) != 0 : std::isalnum(c) != 0);
  // Does not return, unlike the kind check above: with length 4 and `hex`, "12g4" is warned about
  // and still stored.
  if (!shaped)
    Problem(Where(path, name) + " is not " + std::to_string(length) +
            (hex ? " hexadecimal digits" : " letters or digits") + "; used as it is");
  out = id;
}

// Checks the direct members alone, so each nested section needs its own call.
void SettingsReader::Known(const JsonData& section, const std::string& path, std::initializer_list<const char*> names) {
  for (const auto& [member, value] : section.members()) {
    bool known = false;
    for (const char* n : names) known = known || member == n;
    // The member name comes from the file, so Printable keeps a line break in it from splitting
    // the warning. The value is left out.
    if (!known) Problem("unknown member " + Debug::Printable(Where(path, member)));
  }
}
