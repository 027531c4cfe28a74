/*
 * Turns a JSON sound recipe into mono samples. Parse reads the global settings, then the
 * instruments, then layers (timed in seconds) and tracks (notes timed in beats), both of which may
 * name an instrument. Small mistakes go to a problem list with the path of the field, and reading
 * goes on with a default or without the faulty part; a recipe that cannot be played at all is
 * refused through error. RenderedLength fixes how long the sound is, and Render mixes the voices,
 * then settles the tail and the level.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "platform/runtime/audio.h"

using nlohmann::json;

namespace {

using synth::Instrument;
using synth::VoiceDef;

// Reads fields of one JSON object, reporting problems under `path`.
class Reader {
 public:
  // Holds references to both the object and the problem list, so neither may go away while the
  // reader is in use.
  Reader(const json& obj, std::string path, std::vector<std::string>& problems)
      : _obj(obj), _path(std::move(path)), _problems(problems) {}

  const std::string& path() const { return _path; }
  // False for anything but an object, so a reader over a wrong JSON type yields fallbacks instead
  // of throwing. At has no such guard and needs a Has first.
  bool Has(const char* key) const { return _obj.is_object() && _obj.contains(key); }
  const json& At(const char* key) const { return _obj.at(key); }
  std::string Field(const char* key) const { return _path.empty() ? key : _path + "." + key; }
  void Problem(const std::string& where, const std::string& what) const { _problems.push_back(where + ": " + what); }
  // A reader of a nested object, reporting to the same list.
  Reader Sub(const json& obj, std::string path) const { return Reader(obj, std::move(path), _problems); }

  // A value out of range is replaced by the fallback, not pulled to the nearest limit: a voice
  // volume of 5, with 0 to 4 allowed, becomes 1. The fallback itself is not checked, so callers
  // can pass one outside the range to mean that the field was absent.
  double Number(const char* key, double fallback, double lo, double hi) const {
    if (!Has(key)) return fallback;
    const json& v = _obj.at(key);
    if (!v.is_number()) {
      Problem(Field(key), "should be a number, not " + JsonExcerpt(v));
      return fallback;
    }
    const double d = v.get<double>();
    if (!(d >= lo && d <= hi)) {
      std::ostringstream msg;
      msg << d << " is outside " << lo << " to " << hi;
      Problem(Field(key), msg.str());
      return fallback;
    }
    return d;
  }
  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const json& v = _obj.at(key);
    if (!v.is_boolean()) {
      Problem(Field(key), "should be true or false, not " + JsonExcerpt(v));
      return fallback;
    }
    return v.get<bool>();
  }
  std::optional<std::string> String(const char* key) const {
    if (!Has(key)) return std::nullopt;
    const json& v = _obj.at(key);
    if (!v.is_string()) {
      Problem(Field(key), "should be a string, not " + JsonExcerpt(v));
      return std::nullopt;
    }
    return v.get<std::string>();
  }

 private:
  const json& _obj;
  std::string _path;
  std::vector<std::string>& _problems;
};

constexpr double kMaxSeconds = 600;

// Fields not given keep the value in env, so a partial envelope changes just what it names.
synth::Envelope ReadEnvelopeFields(const Reader& er, synth::Envelope env) {
  env.attack = static_cast<float>(er.Number("attack", env.attack, 0, 60));
  env.decay = static_cast<float>(er.Number("decay", env.decay, 0, 60));
  env.sustain = static_cast<float>(er.Number("sustain", env.sustain, 0, 1));
  env.release = static_cast<float>(er.Number("release", env.release, 0, 60));
  return env;
}

// {"attack": .., "decay": .., "sustain": .., "release": ..} or [a, d, s, r].
synth::Envelope ReadEnvelope(const Reader& r, const synth::Envelope& fallback) {
  if (!r.Has("envelope")) return fallback;
  const json& e = r.At("envelope");
  const std::string where = r.Field("envelope");
  if (e.is_array()) {
    if (e.size() != 4 || !std::all_of(e.begin(), e.end(), [](const json& x) { return x.is_number(); })) {
      r.Problem(where, "should be [attack, decay, sustain, release]");
      return fallback;
    }
    // The list form is rewritten as an object so both forms share the same range checks and
    // problem paths. A local obj is enough, because the fields are read before this returns.
    const json obj = {{"attack", e[0]}, {"decay", e[1]}, {"sustain", e[2]}, {"release", e[3]}};
    return ReadEnvelopeFields(r.Sub(obj, where), fallback);
  }
  if (!e.is_object()) {
    r.Problem(where, "should be an object or [attack, decay, sustain, release]");
    return fallback;
  }
  return ReadEnvelopeFields(r.Sub(e, where), fallback);
}

synth::FilterDef ReadFilter(const Reader& r) {
  synth::FilterDef f;
  if (!r.Has("filter")) return f;
  const json& j = r.At("filter");
  const std::string where = r.Field("filter");
  if (!j.is_object()) {
    r.Problem(where, "should be an object with type and cutoff");
    return f;
  }
  Reader fr = r.Sub(j, where);
  // A type that is present but not a string was already reported by String, so only an absent one
  // is reported as missing. In each failing case the filter type stays None while the other fields
  // are still read.
  if (auto type = fr.String("type")) {
    if (auto t = synth::FilterTypeFromName(*type)) f.type = *t;
    else fr.Problem(fr.Field("type"), "unknown filter \"" + *type + "\" (lowpass, highpass, resonant)");
  } else if (!fr.Has("type")) {
    fr.Problem(fr.Field("type"), "missing (lowpass, highpass, resonant)");
  }
  f.cutoff = static_cast<float>(fr.Number("cutoff", f.cutoff, 10, 22050));
  f.cutoffTo = static_cast<float>(fr.Number("to", 0, 10, 22050));
  f.resonance = static_cast<float>(fr.Number("resonance", 0, 0, 1));
  return f;
}

std::optional<VoiceDef> ReadVoice(const json& j, const std::string& path, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back(path + ": a voice should be an object");
    return std::nullopt;
  }
  Reader r(j, path, problems);
  VoiceDef v;
  if (auto wave = r.String("wave")) {
    auto w = synth::WaveFromName(*wave);
    if (!w) {
      r.Problem(r.Field("wave"), "unknown wave \"" + *wave + "\" (sine, square, saw, triangle, noise)");
      return std::nullopt;
    }
    v.wave = *w;
  }
  v.pulseWidth = static_cast<float>(r.Number("pulseWidth", 0.5, 0.01, 0.99));
  // 0 means the voice has no pitch of its own and relies on the note or layer for one.
  v.frequency = static_cast<float>(r.Number("frequency", 0, 0, 20000));
  v.detune = static_cast<float>(r.Number("detune", 0, -2400, 2400));
  v.sweep = static_cast<float>(r.Number("sweep", 0, -96, 96));
  v.sweepTime = static_cast<float>(r.Number("sweepTime", 0, 0, kMaxSeconds));
  v.envelope = ReadEnvelope(r, v.envelope);
  v.filter = ReadFilter(r);
  v.volume = static_cast<float>(r.Number("volume", 1, 0, 4));
  return v;
}

// {"drum": "kick"}, {"voices": [...]} or a single voice's fields.
std::optional<Instrument> ReadInstrument(const json& j, const std::string& path, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back(path + ": an instrument should be an object");
    return std::nullopt;
  }
  Reader r(j, path, problems);
  if (r.Has("drum")) {
    auto name = r.String("drum");
    if (!name) return std::nullopt;
    auto drum = synth::DrumFromName(*name);
    if (!drum) {
      r.Problem(r.Field("drum"), "unknown drum \"" + *name + "\" (kick, snare, hat, openhat)");
      return std::nullopt;
    }
    Instrument ins = synth::DrumInstrument(*drum);
    const double tune = r.Number("tune", 0, -48, 48);
    const double gain = r.Number("volume", 1, 0, 4);
    for (VoiceDef& v : ins.voices) {
      // tune is in semitones: 12 doubles the frequency and -12 halves it. Voices at 0 have no
      // frequency to scale.
      if (v.frequency > 0) v.frequency = static_cast<float>(v.frequency * std::pow(2.0, tune / 12.0));
      v.volume = static_cast<float>(v.volume * gain);
    }
    return ins;
  }
  Instrument ins;
  if (r.Has("voices")) {
    const json& list = r.At("voices");
    if (!list.is_array() || list.empty()) {
      r.Problem(r.Field("voices"), "should be a list of voices");
      return std::nullopt;
    }
    for (size_t i = 0; i < list.size(); ++i)
      if (auto v = ReadVoice(list[i], r.Field("voices") + "[" + std::to_string(i) + "]", problems))
        ins.voices.push_back(*v);
  } else if (auto v = ReadVoice(j, path, problems)) {
    ins.voices.push_back(*v);
  }
  if (ins.voices.empty()) return std::nullopt;
  return ins;
}

// "3", "0.5", "1/2": a length in beats.
std::optional<double> ParseBeats(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto number = [](std::string_view t) -> std::optional<double> {
    if (t.empty()) return std::nullopt;
    std::string s(t);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so comparing end with the string's end
    // refuses trailing text such as "2x". Zero, negative, infinite and NaN lengths are refused as
    // well.
    if (end != s.c_str() + s.size() || !(d > 0) || !std::isfinite(d)) return std::nullopt;
    return d;
  };
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return number(text);
  // Each side must be a number in its own right: 3/4 gives 0.75, while 1/2/3 fails because its
  // second part is "2/3".
  auto a = number(text.substr(0, slash));
  auto b = number(text.substr(slash + 1));
  if (!a || !b) return std::nullopt;
  return *a / *b;
}

// Lays the tokens end to end in beats. With a step of 1, "C4 R:2 E4:1/2" puts C4 at beat 0 and E4
// at beat 3 for half a beat, and leaves track.beats at 3.5.
void ReadNotes(const json& j, const std::string& path, SoundRecipe::Track& track, double step, int octave,
               std::vector<std::string>& problems) {
  std::string text;
  if (j.is_string()) {
    text = j.get<std::string>();
  } else if (j.is_array()) {
    for (const json& line : j) {
      if (!line.is_string()) {
        problems.push_back(path + ": every line should be a string of notes");
        continue;
      }
      text += line.get<std::string>() + " ";
    }
  } else {
    problems.push_back(path + ": should be a string of notes, or a list of them");
    return;
  }
  std::istringstream tokens(text);
  std::string token;
  double beat = 0;
  int index = 0;
  while (tokens >> token) {
    if (token == "|") continue;  // bar lines, for the reader
    const std::string where = path + " note " + std::to_string(index++) + " \"" + token + "\"";
    std::string pitch = token;
    double beats = step;
    if (const size_t colon = token.find(':'); colon != std::string::npos) {
      pitch = token.substr(0, colon);
      auto b = ParseBeats(std::string_view(token).substr(colon + 1));
      if (!b) {
        problems.push_back(where + ": the length after ':' should be a positive number of beats");
        continue;
      }
      beats = *b;
    }
    SoundRecipe::Note note;
    note.beat = beat;
    note.beats = beats;
    // Time moves on before the pitch is looked at, so rests and notes with an unknown pitch still
    // fill their place and later notes keep their beat.
    beat += beats;
    if (pitch == "R" || pitch == "r" || pitch == "-") continue;
    if (pitch == "x" || pitch == "X") {
      if (!track.instrument.drum) {
        problems.push_back(where + ": 'x' is a drum hit, but the instrument is not a drum");
        continue;
      }
      // Render plays the instrument once per entry in this list, so a hit needs one even without a
      // pitch.
      note.frequencies.push_back(0);
    } else {
      bool ok = true;
      size_t from = 0;
      // Splits a chord at each plus: "C4+E4+G4" gives three frequencies that share one beat and
      // length. One unknown name drops the whole chord.
      while (from <= pitch.size()) {
        const size_t plus = pitch.find('+', from);
        const std::string one = pitch.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        auto f = synth::NoteFrequency(one);
        if (!f) {
          problems.push_back(where + ": \"" + one + "\" is not a note (C4, A#3, Bb2) or R");
          ok = false;
          break;
        }
        note.frequencies.push_back(*f * std::pow(2.0, octave));
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
      if (!ok) continue;
    }
    track.notes.push_back(std::move(note));
  }
  // Includes trailing rests, as this is also the distance between repeats.
  track.beats = beat;
}

// Derives a noise seed from the recipe's seed and a voice's place in it, so a recipe draws the
// same seeds each time it is rendered. The shifts and multiplications spread small differences in
// the inputs over the result; the final | 1 keeps it from being 0.
uint32_t MixSeed(uint32_t seed, uint32_t a, uint32_t b, uint32_t c) {
  uint64_t x = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull) ^
               (static_cast<uint64_t>(b) << 16) ^ c;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<uint32_t>(x) | 1u;
}

// How long a hit (or a layer without a duration) holds its key: through attack
// and decay, so a voice with sustain 0 dies on its own.
double HitGate(const VoiceDef& v) { return static_cast<double>(v.envelope.attack) + v.envelope.decay; }

}  // namespace

std::optional<SoundRecipe> SoundRecipe::Parse(std::string_view text, std::vector<std::string>& problems,
                                              std::string& error) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "a sound recipe should be a JSON object";
    return std::nullopt;
  }
  SoundRecipe recipe;
  Reader r(root, "", problems);
  recipe.sampleRate = static_cast<int>(r.Number("sampleRate", 44100, 8000, 96000));
  recipe.seed = static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0));
  recipe.peak = static_cast<float>(r.Number("peak", 0.89, 0.01, 0.99));
  recipe.normalize = r.Bool("normalize", true);
  recipe.loop = r.Bool("loop", false);
  recipe.length = r.Number("length", 0, 0, kMaxSeconds);
  recipe.crossfade = r.Number("crossfade", 0.02, 0, 5);
  recipe.tempo = r.Number("tempo", 120, 1, 1000);
  recipe.beats = r.Number("beats", 0, 0, 100000);

  // Read before layers and tracks, which look names up here. An instrument that failed is not in
  // the table, so a use of it is reported again as unknown.
  std::map<std::string, Instrument> instruments;
  if (r.Has("instruments")) {
    const json& table = r.At("instruments");
    if (!table.is_object()) {
      r.Problem("instruments", "should be an object of named instruments");
    } else {
      for (auto it = table.begin(); it != table.end(); ++it)
        if (auto ins = ReadInstrument(it.value(), "instruments." + it.key(), problems))
          instruments.emplace(it.key(), std::move(*ins));
    }
  }

  if (r.Has("layers")) {
    const json& list = r.At("layers");
    if (!list.is_array()) {
      r.Problem("layers", "should be a list");
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "layers[" + std::to_string(i) + "]";
        const json& j = list[i];
        std::optional<Instrument> ins;
        Reader lr(j, path, problems);
        // A layer either names an instrument or is one itself, with the drum or voice fields
        // written directly in it. In the second form "volume" belongs to the instrument, and the
        // layer's own level is "gain" in both.
        if (j.is_object() && j.contains("instrument")) {
          auto name = lr.String("instrument");
          if (!name) continue;
          auto found = instruments.find(*name);
          if (found == instruments.end()) {
            lr.Problem(lr.Field("instrument"), "no instrument \"" + *name + "\" in instruments");
            continue;
          }
          ins = found->second;
        } else {
          ins = ReadInstrument(j, path, problems);
        }
        if (!ins) continue;
        Layer layer;
        layer.instrument = std::move(*ins);
        layer.start = lr.Number("start", 0, 0, kMaxSeconds);
        // -1 marks a layer without a duration, which Render and RenderedLength treat differently
        // from a duration of 0.
        layer.duration = lr.Number("duration", -1, 0, kMaxSeconds);
        layer.volume = static_cast<float>(lr.Number("gain", 1, 0, 4));
        if (auto note = lr.String("note")) {
          if (auto f = synth::NoteFrequency(*note)) layer.frequency = *f;
          else lr.Problem(lr.Field("note"), "\"" + *note + "\" is not a note (C4, A#3, Bb2)");
        }
        const bool pitched = std::any_of(layer.instrument.voices.begin(), layer.instrument.voices.end(),
                                         [](const VoiceDef& v) { return v.wave != synth::Wave::Noise && v.frequency <= 0; });
        if (pitched && layer.frequency <= 0) {
          lr.Problem(path, "no pitch: give the voice a frequency or the layer a note (A4 is used)");
          layer.frequency = 440.0;
        }
        recipe.layers.push_back(std::move(layer));
      }
    }
  }

  if (r.Has("tracks")) {
    const json& list = r.At("tracks");
    if (!list.is_array()) {
      r.Problem("tracks", "should be a list");
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "tracks[" + std::to_string(i) + "]";
        const json& j = list[i];
        if (!j.is_object()) {
          problems.push_back(path + ": a track should be an object");
          continue;
        }
        Reader tr(j, path, problems);
        Track track;
        if (!tr.Has("instrument")) {
          tr.Problem(tr.Field("instrument"), "missing");
          continue;
        }
        const json& insJson = tr.At("instrument");
        if (insJson.is_string()) {
          auto found = instruments.find(insJson.get<std::string>());
          if (found == instruments.end()) {
            tr.Problem(tr.Field("instrument"), "no instrument \"" + insJson.get<std::string>() + "\" in instruments");
            continue;
          }
          track.instrument = found->second;
        } else if (auto ins = ReadInstrument(insJson, tr.Field("instrument"), problems)) {
          track.instrument = std::move(*ins);
        } else {
          continue;
        }
        track.volume = static_cast<float>(tr.Number("volume", 1, 0, 4));
        // The share of a note's length during which its key is held: at tempo 120 a one-beat note
        // lasts 0.5 s and, at 0.9, is held for 0.45 s.
        track.gate = tr.Number("gate", 0.9, 0.01, 1);
        track.start = tr.Number("start", 0, 0, 100000);
        track.repeat = static_cast<int>(tr.Number("repeat", 1, 1, 10000));
        const double step = tr.Number("step", 1, 1.0 / 64, 64);
        const int octave = static_cast<int>(tr.Number("octave", 0, -8, 8));
        if (!tr.Has("notes")) {
          tr.Problem(tr.Field("notes"), "missing");
          continue;
        }
        ReadNotes(tr.At("notes"), tr.Field("notes"), track, step, octave, problems);
        // A track of rests alone is dropped, so it does not count towards the length either.
        if (track.notes.empty()) continue;
        recipe.tracks.push_back(std::move(track));
      }
    }
  }

  if (recipe.layers.empty() && recipe.tracks.empty()) {
    error = "nothing to play: no usable layers or tracks";
    return std::nullopt;
  }
  // Layers alone give a loop no end: RenderedLength would find no track and return 0.
  if (recipe.loop && recipe.length <= 0 && recipe.beats <= 0 && recipe.tracks.empty()) {
    error = "a loop needs a length (\"length\" in seconds or \"beats\")";
    return std::nullopt;
  }
  return recipe;
}

namespace {
double TrackEndBeats(const SoundRecipe::Track& t) { return t.start + t.beats * t.repeat; }
}  // namespace

// An explicit length wins over beats, and beats over the content: at tempo 120, 16 beats are 8 s.
// With neither, a loop ends with its last track beat, leaving release tails to be folded in by
// Render, while other sounds last until the final voice has died away.
double SoundRecipe::RenderedLength() const {
  const double spb = 60.0 / tempo;
  if (length > 0) return length;
  if (beats > 0) return beats * spb;
  double beatsEnd = 0;
  for (const Track& t : tracks) beatsEnd = std::max(beatsEnd, TrackEndBeats(t));
  if (loop) return beatsEnd * spb;
  double end = beatsEnd * spb;
  for (const Track& t : tracks)
    for (int rep = 0; rep < t.repeat; ++rep)
      for (const Note& n : t.notes)
        for (const VoiceDef& v : t.instrument.voices) {
          // Has to agree with the gate in Render, or the clip would cut its last tail or end in
          // silence.
          const double gate = t.instrument.drum ? HitGate(v) : n.beats * spb * t.gate;
          end = std::max(end, (t.start + rep * t.beats + n.beat) * spb + synth::VoiceLength(v, gate));
        }
  for (const Layer& l : layers)
    for (const VoiceDef& v : l.instrument.voices)
      end = std::max(end, l.start + synth::VoiceLength(v, l.duration >= 0 ? l.duration : HitGate(v)));
  return end;
}

// Gives both the clip's promised length and the size of Render's result, so the two agree.
size_t SoundRecipe::RenderedFrames() const { return static_cast<size_t>(std::llround(RenderedLength() * sampleRate)); }

std::vector<float> SoundRecipe::Render() const {
  const double spb = 60.0 / tempo;
  const size_t frames = RenderedFrames();
  const size_t fade = static_cast<size_t>(std::llround(crossfade * sampleRate));
  std::vector<float> mix(frames, 0.0f);
  std::vector<float> through;  // loop layers that run the whole length

  for (size_t li = 0; li < layers.size(); ++li) {
    const Layer& l = layers[li];
    const int64_t start = std::llround(l.start * sampleRate);
    for (size_t vi = 0; vi < l.instrument.voices.size(); ++vi) {
      const VoiceDef& v = l.instrument.voices[vi];
      const uint32_t seed = MixSeed(this->seed, 1 + static_cast<uint32_t>(li), static_cast<uint32_t>(vi), 0);
      if (loop && l.duration < 0 && !l.instrument.drum) {
        // Held through the loop and past it by the fade, never released inside.
        std::vector<float> buffer(frames + fade, 0.0f);
        // One second more than the buffer holds, so the release begins past its end: with 88200
        // frames, a fade of 882 and 44100 Hz the key is held for 3.02 s against a buffer of 2.02
        // s.
        const double gate = static_cast<double>(frames + fade) / sampleRate + 1.0;
        synth::RenderVoice(v, l.frequency, gate, l.volume, seed, sampleRate, start, buffer);
        buffer.resize(frames + fade);
        synth::CrossfadeIntoLoop(buffer, frames, fade, through);
        continue;
      }
      double gate = l.duration >= 0 ? l.duration : HitGate(v);
      // In a one-shot of fixed length, a layer without a duration is held to the end: length 5 and
      // start 2 give 3 s. Drums keep their short hit.
      if (!loop && l.duration < 0 && length > 0 && !l.instrument.drum) gate = length - l.start;
      synth::RenderVoice(v, l.frequency, gate, l.volume, seed, sampleRate, start, mix);
    }
  }

  for (size_t ti = 0; ti < tracks.size(); ++ti) {
    const Track& t = tracks[ti];
    for (int rep = 0; rep < t.repeat; ++rep)
      for (size_t ni = 0; ni < t.notes.size(); ++ni) {
        const Note& n = t.notes[ni];
        // Computed from the beat each time, not by adding up note lengths in frames, so rounding
        // cannot build up. At tempo 120, beat 2 in the second pass of an 8-beat track starting at
        // 0 is beat 10, or 5 s, which is frame 220500 at 44100 Hz.
        const int64_t start = std::llround((t.start + rep * t.beats + n.beat) * spb * sampleRate);
        for (size_t fi = 0; fi < n.frequencies.size(); ++fi)
          for (size_t vi = 0; vi < t.instrument.voices.size(); ++vi) {
            const VoiceDef& v = t.instrument.voices[vi];
            const double gate = t.instrument.drum ? HitGate(v) : n.beats * spb * t.gate;
            // Repeat and note index are packed into one number, chord note and voice into another,
            // so a repeated note gets a seed of its own. Tracks count from 1000 to keep apart from
            // the layers, which count from 1.
            const uint32_t seed = MixSeed(this->seed, 1000 + static_cast<uint32_t>(ti),
                                          static_cast<uint32_t>(rep * 65536 + ni), static_cast<uint32_t>(fi * 64 + vi));
            synth::RenderVoice(v, n.frequencies[fi], gate, t.volume, seed, sampleRate, start, mix);
          }
      }
  }

  if (loop) {
    // Tails past the loop's end are folded first. The held layers are added afterwards, because
    // CrossfadeIntoLoop has already dealt with their overrun.
    synth::FoldIntoLoop(mix, frames);
    for (size_t i = 0; i < through.size() && i < mix.size(); ++i) mix[i] += through[i];
  } else {
    const bool cut = mix.size() > frames;
    mix.resize(frames, 0.0f);
    if (cut) {
      // Cut short by "length": a few milliseconds of fade instead of a click.
      const size_t n = std::min(frames, static_cast<size_t>(sampleRate / 200));
      // The factor falls to 0 on the last sample: at 44100 Hz n is 220, so the scale runs from
      // 219/220 down to 0 over about 5 ms.
      for (size_t i = 0; i < n; ++i) mix[frames - 1 - i] *= static_cast<float>(i) / n;
    }
  }

  // With normalize off a quiet mix is left as it is: at a peak of 0.89, one reaching 0.5 is
  // untouched and one reaching 1.4 goes through Normalise.
  if (normalize) synth::Normalise(mix, peak);
  else if (synth::Peak(mix) > peak) synth::Normalise(mix, peak);
  return mix;
}

// The lambda owns a copy of the recipe, since the samples may be made later, on the worker thread,
// after this recipe is gone.
std::unique_ptr<AudioClip> SoundRecipe::RenderClip(std::string name) const {
  return std::make_unique<AudioClip>(std::move(name), static_cast<int>(RenderedFrames()), sampleRate, 1,
                                     [recipe = *this] { return recipe.Render(); });
}
