/*
 * Turns the text of a remote configuration document into an ordered list of key and JSON text. A
 * body that does not parse or is not an object fails as a whole, while a value of the wrong kind
 * costs only its own entry and adds a warning. Every call starts by emptying the result, so
 * nothing of an earlier document stays in it.
 */
#include "engine/services/RemoteDocument.h"

#include <unordered_map>

#include "platform/remote_config.h"
#include "platform/runtime/log.h"

namespace {
// A document of garbage must not flood the log: the first few keys are named.
constexpr int kNamedWarnings = 10;
}  // namespace

bool ParseRemoteDocument(std::string_view body, RemoteDocument& out, std::string& error) {
  out = {};
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  std::string why;
  std::optional<JsonData> doc = JsonData::Parse(body, &why);
  if (!doc) {
    error = "the document is not valid JSON (" + why + ")";
    return false;
  }
  if (!doc->isObject()) {
    error = std::string("the document is ") + JsonData::KindName(doc->kind()) + ", expected an object from key to record";
    return false;
  }
  // A key given twice: the last one counts, as with any JSON object.
  std::unordered_map<std::string, size_t> seen;
  int leftOut = 0;
  for (const auto& [key, value] : doc->members()) {
    std::string text;
    if (value.kind() == JsonData::Kind::String) {
      text = value.AsString();
    } else if (value.isObject()) {
      text = value.Dump();
    } else {
      if (++leftOut <= kNamedWarnings)
        out.warnings.push_back("remote config document: \"" + Debug::Printable(key) + "\" is " + JsonData::KindName(value.kind()) +
                               ", expected a record (an object or its JSON text); the key keeps its default");
      continue;
    }
    // `seen` holds positions in `entries`: keys a, b, a give two entries, a with its last text and
    // then b.
    if (auto it = seen.find(key); it != seen.end()) {
      out.entries[it->second].second = std::move(text);
    } else {
      seen.emplace(key, out.entries.size());
      out.entries.emplace_back(key, std::move(text));
    }
  }
  // Thirteen wrong values give ten named lines and one that counts 3 more.
  if (leftOut > kNamedWarnings)
    out.warnings.push_back("remote config document: " + std::to_string(leftOut - kNamedWarnings) +
                           " more keys left out for the same reason");
  return true;
}
