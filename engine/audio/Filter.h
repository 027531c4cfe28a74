// Filter: shapes a voice's tone. One-pole low- and high-pass (gentle, 6 dB per
// octave) and a resonant state-variable low-pass (12 dB per octave, with a
// peak at the cutoff that grows with `resonance`). The cutoff can sweep.
#pragma once

#include <optional>
#include <string_view>

namespace synth {

enum class FilterType { None, LowPass, HighPass, ResonantLowPass };
const char* FilterTypeName(FilterType type);
std::optional<FilterType> FilterTypeFromName(std::string_view name);

struct FilterDef {
  FilterType type = FilterType::None;
  float cutoff = 1000.0f;    // Hz
  float cutoffTo = 0.0f;     // Hz at the end of the voice; 0 keeps the cutoff
  float resonance = 0.0f;    // 0 (none) to 1 (close to ringing); resonant low-pass only
};

class Filter {
 public:
  Filter(const FilterDef& def, int sampleRate);
  // Filters one sample with the cutoff at `cutoff` Hz.
  float Process(float x, double cutoff);

 private:
  void SetCutoff(double cutoff);

  FilterDef _def;
  double _rate;
  double _lastCutoff = -1;
  // one-pole
  double _a = 0, _y = 0;
  // state-variable (trapezoidal integration, stable at any cutoff)
  double _k = 2, _a1 = 0, _a2 = 0, _a3 = 0, _ic1 = 0, _ic2 = 0;
};

}  // namespace synth
