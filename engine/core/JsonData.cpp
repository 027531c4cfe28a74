// JsonData's parser and writer. Parsing goes through nlohmann-json's event
// interface straight into JsonData, so document order survives, large objects
// cost linear time and the nesting limit is checked while reading.
#include <nlohmann/json.hpp>

#include "platform/remote_config.h"
#include "platform/runtime/log.h"

namespace {
using json = nlohmann::json;

class Builder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  bool null() { return Put({}); }
  bool boolean(bool b) { return Put(JsonData::MakeBool(b)); }
  bool number_integer(number_integer_t i) { return Put(JsonData::MakeInteger(i)); }
  bool number_unsigned(number_unsigned_t u) {
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return Put(JsonData::MakeInteger(static_cast<int64_t>(u)));
    return Put(JsonData::MakeNumber(static_cast<double>(u)));
  }
  bool number_float(number_float_t f, const string_t&) { return Put(JsonData::MakeNumber(f)); }
  bool string(string_t& s) { return Put(JsonData::MakeString(std::move(s))); }
  bool binary(binary_t&) { return Put({}); }
  bool start_object(std::size_t) { return Open(JsonData::MakeObject()); }
  bool key(string_t& k) {
    _keys.back() = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonData::MakeArray()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    _error = e.what();
    return false;
  }

  bool tooDeep() const { return _tooDeep; }
  const std::string& error() const { return _error; }
  JsonData Take() { return std::move(_root); }

 private:
  bool Put(JsonData v) {
    if (_open.empty()) {
      _root = std::move(v);
      return true;
    }
    JsonData& parent = _open.back();
    if (parent.isObject()) parent.AddMember(std::move(_keys.back()), std::move(v));
    else parent.Add(std::move(v));
    return true;
  }
  bool Open(JsonData container) {
    if (static_cast<int>(_open.size()) >= JsonData::kMaxDepth) {
      _tooDeep = true;
      return false;
    }
    _open.push_back(std::move(container));
    _keys.emplace_back();
    return true;
  }
  bool Close() {
    JsonData done = std::move(_open.back());
    _open.pop_back();
    _keys.pop_back();
    return Put(std::move(done));
  }

  std::vector<JsonData> _open;     // containers being filled, innermost last
  std::vector<std::string> _keys;  // the pending member name of each open object
  JsonData _root;
  bool _tooDeep = false;
  std::string _error;
};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at ";
// the location and the reason are what a reader needs.
std::string ShortParseError(const std::string& what) {
  std::string s = what;
  if (auto close = s.find("] "); close != std::string::npos && s.starts_with("[json.exception")) s = s.substr(close + 2);
  if (s.starts_with("parse error at ")) s = s.substr(15);
  // "; last read: '...'" quotes the document itself: a body never reaches the log.
  if (auto quote = s.find("; last read"); quote != std::string::npos) s.erase(quote);
  return Debug::Printable(s);
}

void WriteString(const std::string& s, std::string& out) {
  // Game texts may hold broken UTF-8 (a cut Chinese label): replaced, never thrown.
  out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Depth is bounded (kMaxDepth for parsed values; records are flat), so
// recursion here is safe.
void Write(const JsonData& d, std::string& out) {
  switch (d.kind()) {
    case JsonData::Kind::Null: out += "null"; return;
    case JsonData::Kind::Bool: out += d.AsBool() ? "true" : "false"; return;
    case JsonData::Kind::Integer: out += std::to_string(d.AsInteger()); return;
    case JsonData::Kind::Number: out += json(d.AsNumber()).dump(); return;  // shortest round-trip; null when not finite
    case JsonData::Kind::String: WriteString(d.AsString(), out); return;
    case JsonData::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonData& item : d.items()) {
        if (!first) out += ',';
        first = false;
        Write(item, out);
      }
      out += ']';
      return;
    }
    case JsonData::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [name, value] : d.members()) {
        if (!first) out += ',';
        first = false;
        WriteString(name, out);
        out += ':';
        Write(value, out);
      }
      out += '}';
      return;
    }
  }
}
}  // namespace

std::optional<JsonData> JsonData::Parse(std::string_view text, std::string* error) {
  Builder builder;
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
  if (ok) return builder.Take();
  if (error) {
    *error = builder.tooDeep() ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
                               : ShortParseError(builder.error());
  }
  return std::nullopt;
}

std::string JsonData::Dump() const {
  std::string out;
  Write(*this, out);
  return out;
}
