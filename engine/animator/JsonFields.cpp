/*
 * Each typed read finds its member through Member, checks the JSON type before converting, and
 * falls back to a default with a warning when the type is wrong. Warnings collect in the caller's
 * vector, so one load can report many problems. The JSON pointers handed out point into the parsed
 * document, which has to outlive them and stay unchanged.
 */
#include "engine/animator/JsonFields.h"

using nlohmann::json;

// Turns the library's parse exception into a false return, so callers need no try block of their
// own.
bool JsonFields::ParseText(std::string_view text, std::string_view sourceName, json& out, std::string& error) {
  try {
    out = json::parse(text.begin(), text.end());
    return true;
  } catch (const json::parse_error& e) {
    // e.what() carries the byte position and a description of what was expected.
    error = std::string(sourceName) + ": not valid JSON: " + e.what();
    return false;
  }
}

void JsonFields::Warn(const std::string& path, const std::string& message) {
  _warnings.push_back(_source + ": " + path + ": " + message);
}

// Gives null for a non-object as well as for a missing key. This lets callers read fields from any
// array element without testing it first; they just get defaults.
const json* JsonFields::Member(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// An explicit null counts as a wrong type here and gives a warning, unlike in String, Array and
// Object. The default is printed with six decimals: 1 reads "1.000000 is used".
float JsonFields::Float(const json& obj, const char* key, const std::string& path, float def) {
  const json* v = Member(obj, key);
  if (!v) return def;
  if (!v->is_number()) {
    Warn(path, "must be a number; " + std::to_string(def) + " is used");
    return def;
  }
  return v->get<float>();
}

int JsonFields::Int(const json& obj, const char* key, const std::string& path, int def) {
  const json* v = Member(obj, key);
  if (!v) return def;
  // A number written as 2.0 is a float to the library and is refused here, not rounded.
  if (!v->is_number_integer()) {
    Warn(path, "must be an integer; " + std::to_string(def) + " is used");
    return def;
  }
  return v->get<int>();
}

bool JsonFields::Bool(const json& obj, const char* key, const std::string& path, bool def) {
  const json* v = Member(obj, key);
  if (!v) return def;
  if (!v->is_boolean()) {
    Warn(path, std::string("must be true or false; ") + (def ? "true" : "false") + " is used");
    return def;
  }
  return v->get<bool>();
}

std::string JsonFields::String(const json& obj, const char* key, const std::string& path, std::string def) {
  const json* v = Member(obj, key);
  if (!v || v->is_null()) return def;
  if (!v->is_string()) {
    Warn(path, "must be a string; \"" + def + "\" is used");
    return def;
  }
  return v->get<std::string>();
}

// Leaves out untouched on failure, which ColorField relies on. A string that FromHex rejects falls
// through to the same warning as a wrong type.
bool JsonFields::ReadColor(const json& v, const std::string& path, Color& out) {
  if (v.is_string()) {
    Color c;
    if (Color::FromHex(v.get<std::string>().c_str(), c)) {
      out = c;
      return true;
    }
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    bool numbers = true;
    // All elements are checked before get<float>, which throws on a value that is not a number.
    for (const auto& x : v) numbers = numbers && x.is_number();
    if (numbers) {
      out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
      return true;
    }
  }
  Warn(path, "must be a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
  return false;
}

Color JsonFields::ColorField(const json& obj, const char* key, const std::string& path, Color def) {
  const json* v = Member(obj, key);
  if (!v) return def;
  Color c = def;
  // The result can be ignored: c starts as def and changes only on success.
  ReadColor(*v, path, c);
  return c;
}

std::vector<Vector2> JsonFields::Points(const json& obj, const char* key, const std::string& path) {
  std::vector<Vector2> out;
  const json* v = Member(obj, key);
  if (!v) return out;
  if (!v->is_array()) {
    Warn(path, "must be an array of points");
    return out;
  }
  // The first element decides the form for the whole array. In [[0, 0], 3] the 3 is reported and
  // skipped, not read as a loose coordinate.
  if (!v->empty() && (*v)[0].is_array()) {
    for (size_t i = 0; i < v->size(); ++i) {
      const json& p = (*v)[i];
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        out.push_back({p[0].get<float>(), p[1].get<float>()});
      else
        Warn(path + "[" + std::to_string(i) + "]", "a point must be [x, y]; skipped");
    }
    return out;
  }
  // [0, 0, 10, 5] gives (0, 0) and (10, 5); [1, 2, 3] warns and gives (1, 2). An empty array gives
  // no points and no warning.
  if (v->size() % 2 != 0) Warn(path, "an odd count of numbers; the last one is ignored");
  // Written as i + 1 < size because size - 1 would wrap round for an empty array.
  for (size_t i = 0; i + 1 < v->size(); i += 2) {
    const json& x = (*v)[i];
    const json& y = (*v)[i + 1];
    if (x.is_number() && y.is_number())
      out.push_back({x.get<float>(), y.get<float>()});
    else
      Warn(path + "[" + std::to_string(i) + "]", "coordinates must be numbers; point skipped");
  }
  return out;
}

// Always returns a usable curve. Only a missing member is linear without a warning; null or any
// other type warns.
KeyCurve JsonFields::Curve(const json& obj, const char* key, const std::string& path) {
  const json* v = Member(obj, key);
  if (!v) return KeyCurve::Linear();
  if (v->is_string()) {
    KeyCurve c;
    if (KeyCurve::FromName(v->get<std::string>(), c)) return c;
    Warn(path, "unknown curve \"" + v->get<std::string>() + "\"; linear is used");
    return KeyCurve::Linear();
  }
  if (v->is_array() && v->size() == 4) {
    bool numbers = true;
    for (const auto& x : *v) numbers = numbers && x.is_number();
    if (numbers) {
      const float x1 = (*v)[0].get<float>(), x2 = (*v)[2].get<float>();
      // Only warns; the clamping is done in KeyCurve::Bezier. The y values have no such limit, so
      // a curve can overshoot.
      if (x1 < 0 || x1 > 1 || x2 < 0 || x2 > 1) Warn(path, "Bezier x values must lie in [0, 1]; they are clamped");
      return KeyCurve::Bezier(x1, (*v)[1].get<float>(), x2, (*v)[3].get<float>());
    }
  }
  Warn(path, "must be a curve name or [x1, y1, x2, y2]; linear is used");
  return KeyCurve::Linear();
}

// A null return means "nothing to read" whatever the cause; an explicit null is treated like a
// missing member, without a warning.
const json* JsonFields::Array(const json& obj, const char* key, const std::string& path) {
  const json* v = Member(obj, key);
  if (!v || v->is_null()) return nullptr;
  if (!v->is_array()) {
    Warn(path, "must be an array; ignored");
    return nullptr;
  }
  return v;
}

const json* JsonFields::Object(const json& obj, const char* key, const std::string& path) {
  const json* v = Member(obj, key);
  if (!v || v->is_null()) return nullptr;
  if (!v->is_object()) {
    Warn(path, "must be an object; ignored");
    return nullptr;
  }
  return v;
}
