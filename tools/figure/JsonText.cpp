/*
 * Lays out a JSON tree as text, trying the one-line form first at every level. FormatJson starts
 * Write at the root. Write asks Inline for the flat text of a value and keeps it if it fits;
 * otherwise it opens the container and calls itself for each child. Floats reach Number through
 * Inline, so both layouts print them alike.
 */
#include "JsonText.h"

#include <cmath>
#include <cstdio>

namespace figure {

namespace {

constexpr size_t kLineWidth = 110;

std::string Number(double v) {
  if (!std::isfinite(v)) return "0";  // never written by the generator; keeps the file JSON
  double r = std::round(v * 10000.0) / 10000.0;
  // Rounding -0.00001 gives -0.0, which compares equal to 0.0, so this assignment drops the sign.
  if (r == 0.0) r = 0.0;  // no "-0"
  // Whole numbers leave here without a decimal point. The stripping below therefore meets a
  // nonzero digit before the point: 2.5 becomes "2.5000", then "2.5".
  if (std::fabs(r - std::round(r)) < 1e-9) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

std::string Inline(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: {
      if (v.empty()) return "{}";
      std::string s = "{ ";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        s += Json(it.key()).dump() + ": " + Inline(it.value());
      }
      return s + " }";
    }
    case Json::value_t::array: {
      if (v.empty()) return "[]";
      std::string s = "[";
      bool first = true;
      for (const Json& e : v) {
        if (!first) s += ", ";
        first = false;
        s += Inline(e);
      }
      return s + "]";
    }
    case Json::value_t::number_float: return Number(v.get<double>());
    default: return v.dump();
  }
}

void Write(const Json& v, size_t indent, size_t prefix, std::string& out) {
  std::string flat = Inline(v);
  // Scalars cannot be opened, so they are written at any length. The prefix is the key already on
  // the line: at indent 2 with a 10 character prefix, 98 characters still fit.
  if ((!v.is_structured()) || indent + prefix + flat.size() <= kLineWidth) {
    out += flat;
    return;
  }
  const std::string pad(indent + 2, ' ');
  if (v.is_object()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
      std::string key = Json(it.key()).dump() + ": ";
      out += pad + key;
      Write(it.value(), indent + 2, key.size(), out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
  } else {
    out += "[\n";
    for (size_t i = 0; i < v.size(); ++i) {
      out += pad;
      Write(v[i], indent + 2, 0, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
  }
}

}  // namespace

std::string FormatJson(const Json& value) {
  std::string out;
  Write(value, 0, 0, out);
  out += "\n";
  return out;
}

double Round(double value, int decimals) {
  const double f = std::pow(10.0, decimals);
  double r = std::round(value * f) / f;
  return r == 0.0 ? 0.0 : r;
}

}  // namespace figure
