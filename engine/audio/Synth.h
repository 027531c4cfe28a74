// Synth: voices (an oscillator through an envelope and a filter, with a pitch
// sweep), the built-in drum voices, note names, and the finishing steps of a
// rendered sound: folding it into a seamless loop and normalising its peak.
// Everything is deterministic: the same definition and seed give the same
// samples on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/Envelope.h"
#include "engine/audio/Filter.h"
#include "engine/audio/Oscillator.h"

namespace synth {

// One voice. Played by a note, its pitch is the note's (times `detune`); played
// on its own (a layer, a drum), `frequency` gives it.
struct VoiceDef {
  Wave wave = Wave::Sine;
  float pulseWidth = 0.5f;  // square only
  float frequency = 0.0f;   // Hz; 0 follows the note
  float detune = 0.0f;      // cents
  float sweep = 0.0f;       // semitones the pitch moves over sweepTime (easing out)
  float sweepTime = 0.0f;   // seconds; 0 spreads the sweep over the whole voice
  Envelope envelope;
  FilterDef filter;
  float volume = 1.0f;
};

// What a track plays with: one or more voices sounding together per note.
struct Instrument {
  std::vector<VoiceDef> voices;
  // A drum ignores the note's pitch and its length: every hit is the same.
  bool drum = false;
};

enum class Drum { Kick, Snare, Hat, OpenHat };
std::optional<Drum> DrumFromName(std::string_view name);
// Kick: a sine falling two octaves with a click of noise; snare: filtered noise
// over a short triangle thump; hats: high-passed noise, short or open.
Instrument DrumInstrument(Drum drum);

// "C4", "A#3", "Bb2", "c-1": the frequency in Hz (A4 = 440), or nothing.
std::optional<double> NoteFrequency(std::string_view name);

// Adds one voice into `out` starting at sample `start` (negative starts are
// clipped): `frequency` is the note's (ignored when the voice has its own),
// `gate` how long the key is held in seconds, `velocity` a gain.
// Grows `out` when the voice rings past its end.
void RenderVoice(const VoiceDef& voice, double frequency, double gate, float velocity, uint32_t seed,
                 int sampleRate, int64_t start, std::vector<float>& out);

// Seconds until a voice held for `gate` is silent.
double VoiceLength(const VoiceDef& voice, double gate);

// Makes `samples` exactly `loopLength` long and seamless: whatever rings past
// the end is added back onto the start, as it would be heard on the second pass.
void FoldIntoLoop(std::vector<float>& samples, size_t loopLength);

// For a sound that runs through the whole loop (a drone, wind): takes
// `rendered` (at least loopLength + fade long) and blends its overhang into the
// start over `fade` samples, so the end runs into the start without a click.
// Adds the result onto `loop` (loopLength samples).
void CrossfadeIntoLoop(const std::vector<float>& rendered, size_t loopLength, size_t fade, std::vector<float>& loop);

// Scales so that the loudest sample is `peak` (0 < peak < 1). Silence stays
// silence. Returns the scale applied.
float Normalise(std::vector<float>& samples, float peak);

float Peak(const std::vector<float>& samples);

}  // namespace synth
