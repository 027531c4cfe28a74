/*
 * Supplies what a recipe is rendered with: drum presets, note names turned into hertz, a voice
 * renderer and operations on finished buffers. RenderVoice runs an oscillator through a filter, an
 * envelope and a gain, and adds the result to a buffer it may lengthen, so voices are mixed by
 * calling it repeatedly on one buffer. The overhang this leaves is dealt with afterwards, for
 * loops by FoldIntoLoop, and levels are set once the mix is complete.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace synth {

std::optional<Drum> DrumFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "kick") return Drum::Kick;
  if (lower == "snare") return Drum::Snare;
  if (lower == "hat") return Drum::Hat;
  if (lower == "openhat") return Drum::OpenHat;
  return std::nullopt;
}

Instrument DrumInstrument(Drum drum) {
  Instrument ins;
  // This flag makes ReadNotes accept "x" and makes rendering hold a hit for attack plus decay. The
  // presets all have sustain 0, so they are silent by then.
  ins.drum = true;
  switch (drum) {
    case Drum::Kick: {
      VoiceDef body;
      body.wave = Wave::Sine;
      body.frequency = 150.0f;
      // Two octaves down: the body falls from 150 Hz to 37.5 Hz in 0.12 seconds and stays there.
      body.sweep = -24.0f;
      body.sweepTime = 0.12f;
      body.envelope = {0.001f, 0.35f, 0.0f, 0.01f};
      ins.voices.push_back(body);
      VoiceDef click;
      click.wave = Wave::Noise;
      click.envelope = {0.0005f, 0.012f, 0.0f, 0.002f};
      click.filter = {FilterType::LowPass, 3000.0f, 0.0f, 0.0f};
      click.volume = 0.35f;
      ins.voices.push_back(click);
      break;
    }
    case Drum::Snare: {
      VoiceDef rattle;
      rattle.wave = Wave::Noise;
      rattle.envelope = {0.001f, 0.18f, 0.0f, 0.01f};
      rattle.filter = {FilterType::HighPass, 1200.0f, 0.0f, 0.0f};
      rattle.volume = 0.7f;
      ins.voices.push_back(rattle);
      VoiceDef thump;
      thump.wave = Wave::Triangle;
      thump.frequency = 200.0f;
      thump.sweep = -5.0f;
      thump.sweepTime = 0.05f;
      thump.envelope = {0.001f, 0.1f, 0.0f, 0.01f};
      thump.volume = 0.6f;
      ins.voices.push_back(thump);
      break;
    }
    case Drum::Hat:
    case Drum::OpenHat: {
      VoiceDef hiss;
      hiss.wave = Wave::Noise;
      hiss.envelope = {0.0005f, drum == Drum::Hat ? 0.05f : 0.25f, 0.0f, 0.01f};
      hiss.filter = {FilterType::HighPass, 7000.0f, 0.0f, 0.0f};
      hiss.volume = 0.5f;
      ins.voices.push_back(hiss);
      break;
    }
  }
  return ins;
}

namespace {
constexpr int64_t kControlStep = 16;  // samples between filter updates of a sweeping cutoff
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G above C
}  // namespace

std::optional<double> NoteFrequency(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    // The result may leave 0 to 11, which the sum below absorbs: Cb4 gives 59, the same as B3.
    semitone += name[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= name.size()) return std::nullopt;
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    octave = octave * 10 + (name[i] - '0');
    // Checked after each digit, so a long run of digits cannot overflow the int.
    if (octave > 10) return std::nullopt;
  }
  if (negative) octave = -octave;
  // MIDI numbering, with C4 as 60. A4 is 12 * 5 + 9 = 69, which gives exactly 440 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double VoiceLength(const VoiceDef& voice, double gate) { return voice.envelope.Length(gate); }

void RenderVoice(const VoiceDef& voice, double frequency, double gate, float velocity, uint32_t seed,
                 int sampleRate, int64_t start, std::vector<float>& out) {
  const double length = VoiceLength(voice, gate);
  const int64_t count = static_cast<int64_t>(std::ceil(length * sampleRate));
  // start may be negative; a voice that would end before sample 0 is skipped. Past this point
  // length is above 0, so dividing by it is valid.
  if (count <= 0 || start + count <= 0) return;
  if (static_cast<int64_t>(out.size()) < start + count) out.resize(static_cast<size_t>(start + count), 0.0f);

  const double base = (voice.frequency > 0 ? voice.frequency : frequency) * std::pow(2.0, voice.detune / 1200.0);
  const double sweepTime = voice.sweepTime > 0 ? voice.sweepTime : length;
  const bool cutoffSweeps = voice.filter.cutoffTo > 0 && voice.filter.cutoffTo != voice.filter.cutoff;
  // The cutoff moves by a constant ratio per unit of time, which sounds even: from 400 to 1600 Hz
  // it is at 800 halfway through.
  const double cutoffRatio = cutoffSweeps ? voice.filter.cutoffTo / voice.filter.cutoff : 1.0;
  Oscillator osc(voice.wave, voice.pulseWidth, sampleRate, seed);
  Filter filter(voice.filter, sampleRate);
  const float gain = voice.volume * velocity;
  const double invRate = 1.0 / sampleRate;

  const double sweptTo = base * std::pow(2.0, voice.sweep / 12.0);
  double cutoff = voice.filter.cutoff;
  for (int64_t n = 0; n < count; ++n) {
    const double t = n * invRate;
    double f = base;
    if (voice.sweep != 0) {
      if (t >= sweepTime) {
        f = sweptTo;
      } else {
        const double x = t / sweepTime;
        // The sweep is quick at first and eases into its target: halfway through, 1 - 0.25 = 0.75
        // of the semitones are done, so -24 has already dropped 18.
        f *= std::pow(2.0, voice.sweep * (1.0 - (1.0 - x) * (1.0 - x)) / 12.0);
      }
    }
    // The cutoff moves slowly: new filter coefficients every few samples are plenty.
    if (cutoffSweeps && (n & (kControlStep - 1)) == 0) cutoff = voice.filter.cutoff * std::pow(cutoffRatio, t / length);
    const float s = filter.Process(osc.Next(f), cutoff) * voice.envelope.Level(t, gate) * gain;
    const int64_t at = start + n;
    // Samples before the buffer's start are computed but not stored, so the oscillator and filter
    // have the right state on reaching sample 0.
    if (at >= 0) out[static_cast<size_t>(at)] += s;
  }
}

void FoldIntoLoop(std::vector<float>& samples, size_t loopLength) {
  if (loopLength == 0) {
    samples.clear();
    return;
  }
  // The modulo lets a tail longer than the loop wrap several times: with a loop of 100, sample 250
  // is added to sample 50.
  for (size_t i = loopLength; i < samples.size(); ++i) samples[i % loopLength] += samples[i];
  samples.resize(loopLength, 0.0f);
}

void CrossfadeIntoLoop(const std::vector<float>& rendered, size_t loopLength, size_t fade, std::vector<float>& loop) {
  if (loop.size() < loopLength) loop.resize(loopLength, 0.0f);
  // Limits the fade to the overhang that exists, which keeps rendered[loopLength + i] in range;
  // without overhang the fade is 0 and the samples are added unchanged.
  fade = std::min({fade, loopLength, rendered.size() > loopLength ? rendered.size() - loopLength : 0});
  for (size_t i = 0; i < loopLength && i < rendered.size(); ++i) {
    float v = rendered[i];
    if (i < fade) {
      // Equal power: the overhang and the start are unrelated (noise, drones).
      const double x = (i + 0.5) / fade * 1.5707963267948966;
      // At i = 0 nearly all the weight is on rendered[loopLength], the sample that follows the
      // loop's last one, so the jump back to the start continues the sound.
      v = static_cast<float>(rendered[i] * std::sin(x) + rendered[loopLength + i] * std::cos(x));
    }
    loop[i] += v;
  }
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Normalise(std::vector<float>& samples, float peak) {
  const float current = Peak(samples);
  // Silence has no peak to scale by; it is left alone and the factor returned is 1.
  if (current <= 0.0f) return 1.0f;
  const float scale = peak / current;
  for (float& s : samples) s *= scale;
  return scale;
}

}  // namespace synth
