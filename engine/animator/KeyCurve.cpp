/*
 * Maps progress between two keys, 0 to 1, to an eased amount. FromName and Bezier build a curve,
 * and Apply evaluates it according to its kind. Named eases are stored as an index into kEases, so
 * the table, the names and Apply must agree on its order. Eases can leave the range 0 to 1 in
 * between, but progress outside it is clamped first.
 */
#include "platform/runtime/keycurve.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <tweeny/easing.h>

namespace {

using EaseFn = float (*)(float);

// Runs a tweeny ease from 0 to 1 so that it becomes a plain function of progress, which the table
// can hold as a pointer.
template <class E>
float Run(float t) {
  return E::template run<float>(t, 0.0f, 1.0f);
}

using E = tweeny::easing;
struct EaseEntry {
  const char* name;
  EaseFn fn;
};
// Eases come from tweeny; the order defines KeyCurve::ease indices.
const std::array<EaseEntry, 31> kEases = {{
    {"Linear", Run<E::linearEasing>},
    {"InQuad", Run<E::quadraticInEasing>},      {"OutQuad", Run<E::quadraticOutEasing>},
    {"InOutQuad", Run<E::quadraticInOutEasing>}, {"InCubic", Run<E::cubicInEasing>},
    {"OutCubic", Run<E::cubicOutEasing>},        {"InOutCubic", Run<E::cubicInOutEasing>},
    {"InQuart", Run<E::quarticInEasing>},        {"OutQuart", Run<E::quarticOutEasing>},
    {"InOutQuart", Run<E::quarticInOutEasing>},  {"InQuint", Run<E::quinticInEasing>},
    {"OutQuint", Run<E::quinticOutEasing>},      {"InOutQuint", Run<E::quinticInOutEasing>},
    {"InSine", Run<E::sinusoidalInEasing>},      {"OutSine", Run<E::sinusoidalOutEasing>},
    {"InOutSine", Run<E::sinusoidalInOutEasing>}, {"InExpo", Run<E::exponentialInEasing>},
    {"OutExpo", Run<E::exponentialOutEasing>},   {"InOutExpo", Run<E::exponentialInOutEasing>},
    {"InCirc", Run<E::circularInEasing>},        {"OutCirc", Run<E::circularOutEasing>},
    {"InOutCirc", Run<E::circularInOutEasing>},  {"InBack", Run<E::backInEasing>},
    {"OutBack", Run<E::backOutEasing>},          {"InOutBack", Run<E::backInOutEasing>},
    {"InElastic", Run<E::elasticInEasing>},      {"OutElastic", Run<E::elasticOutEasing>},
    {"InOutElastic", Run<E::elasticInOutEasing>}, {"InBounce", Run<E::bounceInEasing>},
    {"OutBounce", Run<E::bounceOutEasing>},      {"InOutBounce", Run<E::bounceInOutEasing>},
}};

// Must stay below kEases: objects in one file are initialised in order of definition.
const std::vector<std::string> kEaseNames = [] {
  std::vector<std::string> names;
  for (const auto& e : kEases) names.emplace_back(e.name);
  return names;
}();

// Compares without regard to case. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Points of the cubic Bezier through (0,0), (p1), (p2), (1,1), one axis at a time.
float BezierAxis(float s, float p1, float p2) {
  const float u = 1.0f - s;
  return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}
// Derivative of BezierAxis with respect to s, used for the Newton steps.
float BezierSlope(float s, float p1, float p2) {
  const float u = 1.0f - s;
  return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

}  // namespace

// Clamping x1 and x2 keeps x(s) from turning back, which the solver in Apply depends on. The y
// values pass unchanged.
KeyCurve KeyCurve::Bezier(float cx1, float cy1, float cx2, float cy2) {
  KeyCurve c;
  c.kind = Kind::Bezier;
  c.x1 = std::clamp(cx1, 0.0f, 1.0f);
  c.y1 = cy1;
  c.x2 = std::clamp(cx2, 0.0f, 1.0f);
  c.y2 = cy2;
  return c;
}

float KeyCurve::Apply(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (kind) {
    case Kind::Linear: return t;
    case Kind::Stepped: return t >= 1.0f ? 1.0f : 0.0f;
    case Kind::Ease:
      // An index outside the table acts as linear, and Name reports it so.
      if (ease < 0 || ease >= static_cast<int>(kEases.size())) return t;
      if (t <= 0.0f) return 0.0f;  // tweeny's exponential eases are not exact at the ends
      if (t >= 1.0f) return 1.0f;
      return kEases[ease].fn(t);
    case Kind::Bezier: {
      // x(s) is monotonic because x1 and x2 lie in [0, 1]: Newton steps with a
      // bisection fallback find s for this t.
      float lo = 0.0f, hi = 1.0f, s = t;
      // With x1 and x2 at 0, x(s) is s cubed. For t = 0.125 the first Newton step from s = 0.125
      // lands at 2.75, outside the bracket, so the midpoint 0.5625 is taken; later steps close in
      // on 0.5. After twelve rounds the latest s is used as it is.
      for (int i = 0; i < 12; ++i) {
        const float x = BezierAxis(s, x1, x2) - t;
        if (std::fabs(x) < 1e-6f) break;
        // x(s) rises, so a positive error means the answer lies below s. This shrinks the bracket
        // that the fallback halves.
        if (x > 0) hi = s; else lo = s;
        const float slope = BezierSlope(s, x1, x2);
        // A nearly flat slope would make the division blow up, so the bracket is halved instead.
        float next = std::fabs(slope) > 1e-6f ? s - x / slope : 0.5f * (lo + hi);
        if (next <= lo || next >= hi) next = 0.5f * (lo + hi);
        s = next;
      }
      // The s found on the x axis gives the eased value on the y axis.
      return BezierAxis(s, y1, y2);
    }
  }
  return t;
}

// Leaves out untouched when the name is unknown. "linear" is caught before the table, so it gives
// Kind::Linear and not ease 0; "outquad" gives ease 2.
bool KeyCurve::FromName(std::string_view name, KeyCurve& out) {
  if (SameName(name, "linear")) {
    out = Linear();
    return true;
  }
  if (SameName(name, "stepped")) {
    out = Stepped();
    return true;
  }
  for (size_t i = 0; i < kEases.size(); ++i) {
    if (SameName(name, kEases[i].name)) {
      out = KeyCurve{};
      out.kind = Kind::Ease;
      out.ease = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// The control points of a Bezier are not part of the name, and FromName does not accept "bezier".
std::string KeyCurve::Name() const {
  switch (kind) {
    case Kind::Linear: return "linear";
    case Kind::Stepped: return "stepped";
    case Kind::Bezier: return "bezier";
    case Kind::Ease:
      if (ease >= 0 && ease < static_cast<int>(kEases.size())) return kEases[ease].name;
      return "linear";
  }
  return "linear";
}

// Holds the table's names in index order, so "stepped" is not among them.
const std::vector<std::string>& KeyCurve::EaseNames() { return kEaseNames; }
