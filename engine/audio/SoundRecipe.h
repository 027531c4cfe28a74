// SoundRecipe: a sound described as data (content/sounds/*.json, format in
// docs/audio.md): layers of voices placed in seconds, and tracks of notes on a
// tempo played by instruments. Parsing keeps whatever is usable and lists what
// was not; rendering turns a recipe into samples, seamless when it loops.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

class AudioClip;

struct SoundRecipe {
  struct Layer {
    synth::Instrument instrument;
    double start = 0;        // seconds
    double duration = -1;    // seconds the key is held; < 0: the default (see docs)
    double frequency = 0;    // Hz from "note"; 0 leaves it to the voices
    float volume = 1.0f;
  };
  struct Note {
    double beat = 0;                  // from the start of the track
    double beats = 1;                 // how long it lasts
    std::vector<double> frequencies;  // a chord has several; a drum hit has one 0
  };
  struct Track {
    synth::Instrument instrument;
    float volume = 1.0f;
    double gate = 0.9;    // fraction of each note's length that the key is held
    double start = 0;     // beats
    int repeat = 1;
    double beats = 0;     // length of one pass
    std::vector<Note> notes;
  };

  int sampleRate = 44100;
  uint32_t seed = 1;
  float peak = 0.89f;        // normalised peak, about -1 dB below full scale
  bool normalize = true;     // false: only brought down to `peak` when louder
  bool loop = false;
  double length = 0;         // seconds; 0: as long as the content
  double crossfade = 0.02;   // seconds, for layers that run through a loop
  double tempo = 120;        // beats per minute
  double beats = 0;          // length in beats; 0: the longest track
  std::vector<Layer> layers;
  std::vector<Track> tracks;

  // Reads a recipe. A bad field or note is reported in `problems` as
  // "layers[2].wave: ..." and left out, the rest is kept. Returns nothing, with
  // the reason in `error`, when the text is not a recipe or nothing playable is left.
  static std::optional<SoundRecipe> Parse(std::string_view json, std::vector<std::string>& problems,
                                          std::string& error);

  // Seconds the rendered sound lasts.
  double RenderedLength() const;
  // Samples Render returns: known without rendering.
  size_t RenderedFrames() const;
  // Mono samples at sampleRate, peak below full scale.
  std::vector<float> Render() const;
  // A clip of the recipe's length whose samples are rendered later (on the
  // audio worker or when first asked for): loading a sound costs no synthesis.
  std::unique_ptr<AudioClip> RenderClip(std::string name) const;
};
