/*
 * Produces a waveform one sample at a time: a phase between 0 and 1 moves on by frequency over
 * sample rate and is mapped through the chosen shape. Next reads the phase before advancing it, so
 * its output depends on all earlier calls and one Oscillator belongs to one running voice. Noise
 * uses the same phase as a clock that tells when to draw a new held value.
 */
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a hard edge at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
  // At t = 0 this returns -1, which lifts a saw's -1 to 0, the middle of its jump; the correction
  // shrinks to 0 at t = dt.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

const char* WaveName(Wave wave) {
  switch (wave) {
    case Wave::Sine: return "sine";
    case Wave::Square: return "square";
    case Wave::Saw: return "saw";
    case Wave::Triangle: return "triangle";
    case Wave::Noise: return "noise";
  }
  return "sine";
}

std::optional<Wave> WaveFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise})
    if (lower == WaveName(w)) return w;
  return std::nullopt;
}

Oscillator::Oscillator(Wave wave, float pulseWidth, int sampleRate, uint32_t seed)
    : _wave(wave),
      _pulseWidth(std::clamp(static_cast<double>(pulseWidth), 0.01, 0.99)),
      _invRate(1.0 / std::max(1, sampleRate)),
      _noise(seed),
      _held(_noise.Next()) {}

float Oscillator::Next(double frequency) {
  // Capping the step at 0.5 means the phase passes 1 at most once per sample, so the single
  // subtraction below is enough to wrap it.
  const double dt = std::clamp(frequency * _invRate, 0.0, 0.5);
  const double t = _phase;
  double v = 0;
  switch (_wave) {
    case Wave::Sine:
      v = std::sin(kTwoPi * t);
      break;
    case Wave::Square: {
      v = t < _pulseWidth ? 1.0 : -1.0;
      if (dt > 0) {
        v += PolyBlep(t, dt);
        // Shifts the phase so that the falling edge at _pulseWidth lands on 0.
        v -= PolyBlep(std::fmod(t + 1.0 - _pulseWidth, 1.0), dt);
      }
      v -= 2.0 * _pulseWidth - 1.0;  // a narrow pulse would otherwise sit off centre
      break;
    }
    case Wave::Saw:
      v = 2.0 * t - 1.0;
      if (dt > 0) v -= PolyBlep(t, dt);
      break;
    case Wave::Triangle:
      v = 1.0 - 4.0 * std::fabs(t - 0.5);
      break;
    case Wave::Noise:
      if (dt <= 0 || dt >= 0.5) return _noise.Next();
      v = _held;
      break;
  }
  _phase += dt;
  if (_phase >= 1.0) {
    _phase -= 1.0;
    if (_wave == Wave::Noise) _held = _noise.Next();
  }
  return static_cast<float>(v);
}

}  // namespace synth
