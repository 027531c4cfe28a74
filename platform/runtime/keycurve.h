// KeyCurve: how a keyed value travels from one key to the next. Animator clips
// and skeleton timelines share it, so content authors learn one set of curves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeyCurve {
  enum class Kind : uint8_t {
    Linear,   // straight from this key to the next
    Stepped,  // holds this key's value until the next key
    Bezier,   // cubic from (0,0) to (1,1) through (x1,y1) and (x2,y2)
    Ease,     // a named ease ("OutQuad", "InOutBack"...)
  };

  Kind kind = Kind::Linear;
  float x1 = 0.0f, y1 = 0.0f, x2 = 1.0f, y2 = 1.0f;  // Bezier only; x1 and x2 are clamped to [0, 1]
  int ease = 0;  // Ease only: index in EaseNames()

  static KeyCurve Linear() { return {}; }
  static KeyCurve Stepped() {
    KeyCurve c;
    c.kind = Kind::Stepped;
    return c;
  }
  static KeyCurve Bezier(float x1, float y1, float x2, float y2);

  // Maps progress t in [0, 1] between two keys to the blend weight of the next
  // key (0 = this key, 1 = the next; back and elastic eases overshoot).
  // Stepped gives 0 for every t below 1.
  float Apply(float t) const;

  // "linear", "stepped" or an ease name, compared without case. False (and
  // `out` unchanged) for a name it does not know.
  static bool FromName(std::string_view name, KeyCurve& out);
  // The name FromName reads back; "bezier" for a Bezier curve.
  std::string Name() const;

  // Every ease name, in the order of `ease` indices: "Linear", then In, Out
  // and InOut of Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back, Elastic
  // and Bounce ("InQuad", "OutQuad", "InOutQuad"...).
  static const std::vector<std::string>& EaseNames();

  bool operator==(const KeyCurve&) const = default;
};
