// Envelope: the loudness of a voice over its life, attack-decay-sustain-release.
// The key is held for `gate` seconds; the release starts from wherever the
// level is when it lets go, so a short note never jumps.
#pragma once

#include <algorithm>

namespace synth {

struct Envelope {
  float attack = 0.002f;  // seconds from 0 to full level
  float decay = 0.05f;    // seconds from full level to sustain
  float sustain = 1.0f;   // level while held, 0 to 1
  float release = 0.05f;  // seconds from the level at let-go to 0

  // Level 0 to 1 at `t` seconds after the start of a note held for `gate` s.
  float Level(double t, double gate) const {
    if (t < 0) return 0.0f;
    if (t < gate) return Held(t);
    const double r = t - gate;
    if (release <= 0 || r >= release) return 0.0f;
    const double x = 1.0 - r / release;
    return static_cast<float>(Held(gate) * x * x);
  }

  // Seconds until the voice is silent for good.
  double Length(double gate) const {
    double end = gate;
    // With no sustain the voice dies after the decay even while held.
    if (sustain <= 0.0f) end = std::min<double>(gate, static_cast<double>(attack) + decay);
    return end + std::max(0.0f, release);
  }

 private:
  // Decay eases out (fast first, slow last), the way struck things fade.
  double Held(double t) const {
    if (t < attack) return t / attack;
    const double d = t - attack;
    if (decay <= 0 || d >= decay) return sustain;
    const double x = 1.0 - d / decay;
    return sustain + (1.0 - sustain) * x * x;
  }
};

}  // namespace synth
