// Oscillator: one periodic (or noise) waveform, sample by sample. Square and saw
// are band-limited at their edges (polyBLEP) so high notes do not turn to grit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
const char* WaveName(Wave wave);
std::optional<Wave> WaveFromName(std::string_view name);

// A small xorshift generator: the same seed gives the same noise everywhere.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
  // Uniform in [-1, 1).
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

 private:
  uint32_t _state;
};

class Oscillator {
 public:
  // pulseWidth: the high part of a square's period, 0.01 to 0.99.
  Oscillator(Wave wave, float pulseWidth, int sampleRate, uint32_t seed);

  // The next sample, -1 to 1, at `frequency` Hz. Noise ignores frequency when it
  // is 0 or above half the sample rate (white noise); below that it holds each
  // value for one period, which gives the pitched noise of old sound chips.
  float Next(double frequency);

 private:
  Wave _wave;
  double _pulseWidth;
  double _phase = 0;  // 0 to 1
  double _invRate;
  NoiseSource _noise;
  float _held;  // pitched noise: the value of the current period
};

}  // namespace synth
