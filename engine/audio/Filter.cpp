/*
 * Filters a voice one sample at a time, with a cutoff that may change on every call. Process
 * refreshes the coefficients through SetCutoff and then updates the running state, so each voice
 * needs its own Filter and must feed its samples in order.
 */
#include "engine/audio/Filter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace synth {

const char* FilterTypeName(FilterType type) {
  switch (type) {
    case FilterType::None: return "none";
    case FilterType::LowPass: return "lowpass";
    case FilterType::HighPass: return "highpass";
    case FilterType::ResonantLowPass: return "resonant";
  }
  return "none";
}

std::optional<FilterType> FilterTypeFromName(std::string_view name) {
  std::string lower(name);
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which it
  // does not allow.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (FilterType t : {FilterType::None, FilterType::LowPass, FilterType::HighPass, FilterType::ResonantLowPass})
    if (lower == FilterTypeName(t)) return t;
  return std::nullopt;
}

Filter::Filter(const FilterDef& def, int sampleRate) : _def(def), _rate(std::max(1, sampleRate)) {
  // Resonance 0 gives a Q of 0.5 (no peak), 1 a Q of about 20.
  const double q = 0.5 + 19.5 * std::pow(std::clamp(static_cast<double>(def.resonance), 0.0, 1.0), 2.0);
  _k = 1.0 / q;
}

void Filter::SetCutoff(double cutoff) {
  // Recomputes tan or exp only when the cutoff moves, so a steady one costs a comparison per
  // sample.
  if (cutoff == _lastCutoff) return;
  _lastCutoff = cutoff;
  // Staying below half the sample rate keeps tan finite and positive; at 44100 Hz the limit is
  // 19845 Hz.
  const double fc = std::clamp(cutoff, 10.0, 0.45 * _rate);
  if (_def.type == FilterType::ResonantLowPass) {
    const double g = std::tan(3.141592653589793 * fc / _rate);
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  } else {
    _a = 1.0 - std::exp(-6.283185307179586 * fc / _rate);
  }
}

float Filter::Process(float x, double cutoff) {
  if (_def.type == FilterType::None) return x;
  SetCutoff(cutoff);
  switch (_def.type) {
    case FilterType::LowPass:
      _y += _a * (x - _y);
      return static_cast<float>(_y);
    case FilterType::HighPass:
      _y += _a * (x - _y);
      // The high-pass is what remains after taking away the low-passed signal.
      return static_cast<float>(x - _y);
    case FilterType::ResonantLowPass: {
      const double v3 = x - _ic2;
      const double v1 = _a1 * _ic1 + _a2 * v3;
      const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
      _ic1 = 2.0 * v1 - _ic1;
      _ic2 = 2.0 * v2 - _ic2;
      return static_cast<float>(v2);
    }
    case FilterType::None: break;
  }
  return x;
}

}  // namespace synth
