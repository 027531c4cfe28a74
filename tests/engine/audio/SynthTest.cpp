// The synthesiser: voices, notes, recipes, loops and their faults.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"

namespace {

using synth::VoiceDef;
using synth::Wave;

// Tests sound generation at two levels. The SynthTest cases call the synth functions directly with
// a VoiceDef filled in by hand, while the SoundRecipeTest cases pass JSON through
// SoundRecipe::Parse and measure what Render returns. Sound is judged by numbers: sample count,
// peak, rms over a window, zero crossings, and the largest step between neighbouring samples,
// which tells a click from the wave's own movement. ParseOk serves recipes expected to be
// faultless; the tests of faults call Parse themselves, because they look at the reported problems
// and at the error that refuses a recipe.
float MaxStep(const std::vector<float>& s) {
  float m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

// The window runs from `from` up to but not including `to`, in samples: at 44100 Hz, 4410 to 22050
// is 0.1 s to 0.5 s. The sum is divided by the window's size, not by the samples found, so a part
// past the end counts as silence. An empty window gives 0 and not a division by zero. `from` must
// not exceed `to`, as the difference is unsigned.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) sum += s[i] * s[i];
  return std::sqrt(sum / std::max<size_t>(1, to - from));
}

// Failures here are recorded without ending the test, and a refused recipe comes back empty, so
// callers must assert on the result before using it.
std::optional<SoundRecipe> ParseOk(const std::string& json) {
  std::vector<std::string> problems;
  std::string error;
  auto r = SoundRecipe::Parse(json, problems, error);
  EXPECT_TRUE(r) << error;
  // front() is evaluated only when the check fails, which means the list has an entry by then.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return r;
}

// The good names cover a sharp and a flat for the same key, a lower-case letter and a negative
// octave.
TEST(SynthTest, NoteNamesGiveTheirFrequencies) {
  struct Case {
    const char* name;
    double hz;
  } good[] = {{"A4", 440.0}, {"C4", 261.6256}, {"A#3", 233.0819}, {"Bb3", 233.0819}, {"c5", 523.2511},
              {"E6", 1318.510}, {"C-1", 8.1758}, {"B9", 15804.27}};
  for (const Case& c : good) {
    auto f = synth::NoteFrequency(c.name);
    ASSERT_TRUE(f) << c.name;
    // The tolerance is a share of the pitch, because the cases run from 8 Hz to almost 16 kHz: it
    // is 0.0044 Hz at A4 and 0.16 Hz at B9.
    EXPECT_NEAR(*f, c.hz, c.hz * 1e-5) << c.name;
  }
  // A letter from A to G and an octave are both required, with nothing after them. A11 has the
  // right shape but would be 56320 Hz, and is refused as well.
  for (const char* bad : {"", "H4", "C", "C#", "4", "A4x", "Cb", "C-", "A11"}) EXPECT_FALSE(synth::NoteFrequency(bad)) << bad;
}

TEST(SynthTest, EveryWaveSoundsForItsFullLengthAndThenEnds) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise}) {
    VoiceDef v;
    v.wave = w;
    v.envelope = {0.01f, 0.05f, 0.5f, 0.1f};
    std::vector<float> out;
    // The note is held 0.2 s and starts at sample 100 of the output, so that the test can also see
    // that nothing is written before the start.
    synth::RenderVoice(v, 440.0, 0.2, 1.0f, 3, 44100, 100, out);
    // A voice outlasts the time it is held because its release follows. The size is rounded up so
    // that the last part of a sample is not cut off.
    const size_t expected = 100 + static_cast<size_t>(std::ceil(synth::VoiceLength(v, 0.2) * 44100));
    EXPECT_EQ(out.size(), expected) << synth::WaveName(w);
    // Measured from 10 ms after the start, when the attack is over, to 8820 samples after it,
    // which is the 0.2 s the note is held.
    EXPECT_GT(Rms(out, 100 + 441, 100 + 8820), 0.05) << synth::WaveName(w) << " is silent while held";
    EXPECT_LT(synth::Peak(out), 1.2f) << synth::WaveName(w);
    EXPECT_LT(std::fabs(out.back()), 0.01f) << synth::WaveName(w) << " ends on a jump";
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(out[i], 0.0f) << "sound before its start";
  }
}

TEST(SynthTest, FiltersTakeAwayHighOrLowContent) {
  // A high tone through a low-pass, and a low tone through a high-pass, come out much quieter.
  VoiceDef v;
  v.wave = Wave::Sine;
  // Full level from the first sample to the last, so a difference in rms can only come from the
  // filter.
  v.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  std::vector<float> plain, low, high;
  synth::RenderVoice(v, 8000.0, 0.5, 1.0f, 1, 44100, 0, plain);
  v.filter = {synth::FilterType::LowPass, 200.0f, 0.0f, 0.0f};
  synth::RenderVoice(v, 8000.0, 0.5, 1.0f, 1, 44100, 0, low);
  v.filter = {synth::FilterType::ResonantLowPass, 200.0f, 0.0f, 0.5f};
  std::vector<float> resonant;
  synth::RenderVoice(v, 8000.0, 0.5, 1.0f, 1, 44100, 0, resonant);
  v.filter = {synth::FilterType::HighPass, 5000.0f, 0.0f, 0.0f};
  synth::RenderVoice(v, 50.0, 0.5, 1.0f, 1, 44100, 0, high);
  std::vector<float> plainLow;
  // The high-pass needs a reference of its own: the same 50 Hz tone without a filter, since the
  // unfiltered 8 kHz tone says nothing about it.
  v.filter = {};
  synth::RenderVoice(v, 50.0, 0.5, 1.0f, 1, 44100, 0, plainLow);
  // The first 0.1 s is left out so that the filter's settling does not count. The tone lies at 40
  // times the cutoff, where a slope of 6 dB per octave would leave about 1/40 of the level, well
  // under the 0.1 allowed.
  EXPECT_LT(Rms(low, 4410, 22050), 0.1 * Rms(plain, 4410, 22050));
  // Ten times stricter than the plain low-pass: the 1/40 of a 6 dB slope would fail here, so this
  // filter has to be steeper.
  EXPECT_LT(Rms(resonant, 4410, 22050), 0.01 * Rms(plain, 4410, 22050));
  EXPECT_LT(Rms(high, 4410, 22050), 0.1 * Rms(plainLow, 4410, 22050));
}

TEST(SynthTest, PitchSweepEndsAtItsInterval) {
  // A kick-like sweep down two octaves: the last cycles run at a quarter of the first.
  VoiceDef v;
  v.wave = Wave::Square;
  v.frequency = 800.0f;
  // In semitones: two octaves down takes 800 Hz to 200 Hz, reached after 0.1 s and then held.
  v.sweep = -24.0f;
  v.sweepTime = 0.1f;
  v.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  std::vector<float> out;
  // The pitch passed in is 0, so the voice sounds at its own fixed frequency.
  synth::RenderVoice(v, 0.0, 0.5, 1.0f, 1, 44100, 0, out);
  // Counts changes of sign, two for each cycle of the wave. A sample of exactly 0 counts as
  // positive.
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (out[i - 1] < 0) != (out[i] < 0);
    return n;
  };
  const int late = crossings(22050 - 4410, 22050);  // 0.1 s at 200 Hz: about 40 crossings
  // A voice still at 800 Hz would give about 160 crossings. The margin of 2 allows for cycles cut
  // by the window's edges.
  EXPECT_NEAR(late, 40, 2);
}

// One layer each of a pitched wave, noise and a drum, with the envelope written both as an object
// and as an array. A test below swaps the seed by searching for its exact text, so the spacing in
// "seed": 5 matters.
constexpr const char* kSfx = R"({
  "type": "SoundRecipe", "seed": 5,
  "layers": [
    {"wave": "square", "note": "A4", "sweep": 12, "duration": 0.1,
     "envelope": {"attack": 0.002, "decay": 0.05, "sustain": 0.6, "release": 0.05}},
    {"wave": "noise", "start": 0.05, "volume": 0.5, "envelope": [0.001, 0.08, 0, 0.01],
     "filter": {"type": "highpass", "cutoff": 2000}},
    {"drum": "kick", "start": 0.1}
  ]})";

TEST(SoundRecipeTest, RendersAudibleDeterministicSoundBelowFullScale) {
  auto recipe = ParseOk(kSfx);
  ASSERT_TRUE(recipe);
  const std::vector<float> a = recipe->Render();
  const std::vector<float> b = recipe->Render();
  EXPECT_EQ(a, b);
  // The recipe names no peak, so this is the level that normalising aims for by default.
  EXPECT_NEAR(synth::Peak(a), 0.89f, 1e-4f);
  EXPECT_GT(Rms(a, 0, a.size()), 0.05);
  // The kick at 0.1 s rings 0.36 s: the sound lasts exactly until it is silent.
  const double kickEnd = 0.1 + 0.001 + 0.35 + 0.01;
  // The kick is the last layer to fall silent, the others being over by about 0.15 s, so it sets
  // the length: 0.461 s x 44100 = 20330.1, rounded to 20330 samples.
  EXPECT_EQ(a.size(), static_cast<size_t>(std::llround(kickEnd * 44100)));
  // The tolerance is finer than one sample, about 0.00002 s, so the length is reported unrounded.
  EXPECT_NEAR(recipe->RenderedLength(), kickEnd, 1e-6);

  // Another seed: other noise, same length.
  std::string reseeded = kSfx;
  // The 9 is the length of the text searched for, quotes and space included.
  reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
  auto other = ParseOk(reseeded);
  ASSERT_TRUE(other);
  const std::vector<float> c = other->Render();
  EXPECT_EQ(c.size(), a.size());
  EXPECT_NE(c, a);
}

TEST(SoundRecipeTest, AGivenLengthIsExactAndPeakAndGainAreHonoured) {
  auto recipe = ParseOk(R"({"type": "SoundRecipe", "length": 0.25, "peak": 0.5, "sampleRate": 22050,
      "layers": [{"wave": "saw", "frequency": 220}]})");
  ASSERT_TRUE(recipe);
  const std::vector<float> s = recipe->Render();
  // 0.25 x 22050 is 5512.5, and the half rounds up.
  EXPECT_EQ(s.size(), 5513u);  // 0.25 s at 22050 Hz, rounded
  EXPECT_NEAR(synth::Peak(s), 0.5f, 1e-4f);
  EXPECT_LT(std::fabs(s.back()), 0.01f);  // cut at the length with a fade, not a click

  // With normalising on, this layer would be raised to the default peak, and its volume of 0.1
  // could not be read from the result.
  auto quiet = ParseOk(R"({"type": "SoundRecipe", "normalize": false,
      "layers": [{"wave": "sine", "frequency": 440, "volume": 0.1, "duration": 0.1}]})");
  ASSERT_TRUE(quiet);
  EXPECT_NEAR(synth::Peak(quiet->Render()), 0.1f, 0.01f);  // left as quiet as written
}

TEST(SoundRecipeTest, MusicLoopIsExactlyItsBeatsLongAndSeamless) {
  auto recipe = ParseOk(R"({"type": "SoundRecipe", "loop": true, "tempo": 120, "beats": 4,
      "instruments": {"lead": {"wave": "triangle", "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.7, "release": 0.6}},
                      "kick": {"drum": "kick"}},
      "tracks": [{"instrument": "kick", "notes": "x R x R"},
                 {"instrument": "lead", "notes": "R:2 C4 E4+G4"}],
      "layers": [{"wave": "sine", "frequency": 97.3, "volume": 0.3}]})");
  // A drum, a melody with a long release and a steady tone all meet the seam. The tone makes 194.6
  // cycles in 2 s, so it does not close on itself.
  ASSERT_TRUE(recipe);
  const std::vector<float> s = recipe->Render();
  ASSERT_EQ(s.size(), 88200u);  // 4 beats at 120 bpm = 2 s
  EXPECT_LT(synth::Peak(s), 1.0f);
  // The end runs into the start without a jump bigger than the sound's own steps.
  EXPECT_LE(std::fabs(s.front() - s.back()), MaxStep(s));
}

TEST(SoundRecipeTest, ALoopsLastNoteRingsOnIntoItsStart) {
  // The chord on beat 3 (1.5 s) is held 0.45 s and released over 0.6 s: it ends
  // 0.55 s into the next pass, and the loop is silent from then until beat 2.
  auto recipe = ParseOk(R"({"type": "SoundRecipe", "loop": true, "tempo": 120, "beats": 4, "normalize": false,
      "instruments": {"lead": {"wave": "triangle", "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.7, "release": 0.6}}},
      "tracks": [{"instrument": "lead", "notes": "R:2 C4 E4+G4"}]})");
  ASSERT_TRUE(recipe);
  const std::vector<float> s = recipe->Render();
  ASSERT_EQ(s.size(), 88200u);
  // The first half second holds only the chord's tail, since the track opens with two beats of
  // rest. If the tail were cut at the loop's end, this would be silent.
  EXPECT_GT(Rms(s, 0, 22050), 0.05);
  // From 0.6 s, just past the tail's end at 0.55 s, to 1.0 s, where C4 enters. Exactly 0 is
  // expected because no note sounds there at all.
  EXPECT_EQ(Rms(s, 26460, 44100), 0.0);
  EXPECT_LE(std::fabs(s.front() - s.back()), MaxStep(s));
}

TEST(SoundRecipeTest, ADroneThroughALoopIsCrossfadedIntoItsStart) {
  // 97.3 Hz does not fit 1 s a whole number of times: without the crossfade the
  // wrap would jump.
  auto recipe = ParseOk(R"({"type": "SoundRecipe", "loop": true, "length": 1, "crossfade": 0.05,
      "layers": [{"wave": "sine", "frequency": 97.3}]})");
  ASSERT_TRUE(recipe);
  const std::vector<float> s = recipe->Render();
  ASSERT_EQ(s.size(), 44100u);
  // 97.3 cycles leave the wave 0.3 of a cycle off at the wrap, a jump of about 0.95 of its
  // amplitude. One ordinary step of this tone is under 0.02 of it, so the bound catches a missing
  // crossfade easily.
  EXPECT_LE(std::fabs(s.front() - s.back()), 2.0f * MaxStep(s));
  // 2205 samples are the 0.05 s of the crossfade. Fading one side without the other filling in
  // would lower the level here.
  EXPECT_GT(Rms(s, 0, 2205), 0.3);  // no dip at the seam
}

// Each case pairs a fault with something that can still play. Where the envelope, filter or peak
// is wrong there is a single layer, so only the bad field may be dropped and not the layer around
// it.
TEST(SoundRecipeTest, BadFieldsAreNamedAndLeftOutTheRestPlays) {
  struct Case {
    const char* json;
    const char* problem;  // a part of the reported line
  } cases[] = {
      {R"({"layers": [{"wave": "sqare", "frequency": 440}, {"wave": "sine", "frequency": 440}]})",
       "layers[0].wave: unknown wave \"sqare\""},
      {R"({"layers": [{"wave": "sine", "frequency": "high"}, {"wave": "sine", "frequency": 440}]})",
       "layers[0].frequency: should be a number"},
      {R"({"layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 3}}]})",
       "layers[0].envelope.sustain: 3 is outside 0 to 1"},
      {R"({"layers": [{"wave": "sine", "frequency": 440, "filter": {"type": "bandpass"}}]})",
       "layers[0].filter.type: unknown filter \"bandpass\""},
      {R"({"layers": [{"drum": "cowbell"}, {"drum": "hat"}]})", "layers[0].drum: unknown drum \"cowbell\""},
      {R"({"layers": [{"wave": "sine"}]})", "layers[0]: no pitch"},
      {R"({"instruments": {"p": {"wave": "sine"}}, "tracks": [{"instrument": "p", "notes": "C4 H4 E4:x G4"}]})",
       "tracks[0].notes note 1 \"H4\": \"H4\" is not a note"},
      {R"({"instruments": {"p": {"wave": "sine"}}, "tracks": [{"instrument": "p", "notes": "C4 E4:x G4"}]})",
       "tracks[0].notes note 1 \"E4:x\": the length after ':'"},
      {R"({"instruments": {"p": {"wave": "sine"}}, "tracks": [{"instrument": "q", "notes": "C4"}, {"instrument": "p", "notes": "C4"}]})",
       "tracks[0].instrument: no instrument \"q\""},
      {R"({"instruments": {"p": {"wave": "sine"}}, "tracks": [{"instrument": "p", "notes": "x C4"}]})",
       "'x' is a drum hit, but the instrument is not a drum"},
      {R"({"peak": 1.5, "layers": [{"wave": "sine", "frequency": 440}]})", "peak: 1.5 is outside"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    auto r = SoundRecipe::Parse(c.json, problems, error);
    ASSERT_TRUE(r) << c.json << ": " << error;
    bool found = false;
    // One matching line is enough; further problems reported for the same recipe do not fail the
    // case.
    for (const auto& p : problems) found |= p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.problem << "\" for " << c.json << (problems.empty() ? "" : ", got " + problems[0]);
    const std::vector<float> s = r->Render();
    // The recipe is normalised after the bad part is dropped, so what is left has to come out at a
    // full level and not merely be present.
    EXPECT_GT(synth::Peak(s), 0.5f) << c.json << " lost what was good";
    EXPECT_LT(synth::Peak(s), 1.0f);
  }
}

// An unknown wave is only a reported problem while another layer remains, as in the test above.
// Here it was the sole layer, so the whole recipe is refused.
TEST(SoundRecipeTest, TextThatIsNoPlayableRecipeIsRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{ not json", "not valid JSON"},
      {"[1, 2]", "should be a JSON object"},
      {R"({"type": "SoundRecipe"})", "nothing to play"},
      {R"({"layers": [{"wave": "bogus"}]})", "nothing to play"},
      {R"({"loop": true, "layers": [{"wave": "sine", "frequency": 440}]})", "a loop needs a length"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    // A refusal is an empty result with the reason in `error`, not an entry in `problems`.
    EXPECT_FALSE(SoundRecipe::Parse(c.json, problems, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
  }
}

TEST(SoundRecipeTest, TheSampleRecipesParseCleanly) {
  for (const char* file : {"click.json", "music/sample_loop.json"}) {
    std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/sounds/" + file);
    // Checked on opening, so that a missing file is reported by name and not as a JSON fault from
    // empty text.
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    std::string error;
    auto r = SoundRecipe::Parse(text.str(), problems, error);
    ASSERT_TRUE(r) << file << ": " << error;
    // Parse can succeed and still have dropped fields, so the list must be empty too for a recipe
    // to play in full as written.
    EXPECT_TRUE(problems.empty()) << file << ": " << problems.front();
  }
}

}  // namespace
