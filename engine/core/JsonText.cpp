/*
 * Parses content JSON under a nesting limit and turns values into short text for messages.
 * ParseContentJson gives back either a whole document or null with a reason. JsonExcerpt opens
 * just the outermost container and leaves its members to Scalar, which shows an inner container as
 * a placeholder, so nothing here recurses.
 */
#include "engine/core/JsonText.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr size_t kExcerptBytes = 60;

// Cuts at a UTF-8 character boundary, so a cut Chinese label stays printable.
std::string CutUtf8(const std::string& s, size_t bytes) {
  if (s.size() <= bytes) return s;
  // A cut that lands on a continuation byte moves back to its lead byte, which is left out too;
  // the dots come on top of `bytes`.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end) + "...";
}

std::string Scalar(const json& j) {
  // A plain dump() throws on invalid UTF-8; the replace handler substitutes U+FFFD, so the message
  // can still be built.
  if (j.is_string()) return json(CutUtf8(j.get_ref<const std::string&>(), kExcerptBytes / 2)).dump(-1, ' ', false, json::error_handler_t::replace);
  if (j.is_array()) return j.empty() ? "[]" : "[...]";
  if (j.is_object()) return j.empty() ? "{}" : "{...}";
  return j.dump();
}
}  // namespace

bool ParseContentJson(std::string_view text, json& out, std::string& why, int maxDepth) {
  bool tooDeep = false;
  // The callback sees every value with its depth; past the limit the value is
  // dropped (the parse itself walks iteratively) and the document refused.
  json::parser_callback_t limit = [&tooDeep, maxDepth](int depth, json::parse_event_t event, json&) {
    // The outermost container has depth 0: with maxDepth 2, [[1]] passes and [[[1]]] is refused.
    if (depth >= maxDepth && (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
      tooDeep = true;
    return !tooDeep;
  };
  try {
    out = json::parse(text.begin(), text.end(), limit);
  } catch (const json::exception& e) {
    why = e.what();
    out = nullptr;
    return false;
  }
  if (tooDeep) {
    why = "nested deeper than " + std::to_string(maxDepth) + " arrays and objects";
    out = nullptr;
    return false;
  }
  return true;
}

bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }

std::string JsonExcerpt(const json& j) {
  if (!j.is_array() && !j.is_object()) return Scalar(j);
  const bool array = j.is_array();
  std::string out(1, array ? '[' : '{');
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Only object iterators have a key; asking an array's iterator for one throws.
    std::string item = array ? Scalar(*it) : json(CutUtf8(it.key(), 20)).dump(-1, ' ', false, json::error_handler_t::replace) + ": " + Scalar(*it);
    if (out.size() + item.size() > kExcerptBytes) {
      out += first ? "..." : ", ...";
      first = false;
      break;
    }
    if (!first) out += ", ";
    out += item;
    first = false;
  }
  out += array ? ']' : '}';
  return out;
}
