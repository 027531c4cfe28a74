// The game's own sounds: one clip for each SoundType effect, the runner's run
// loop, the menu and play music, the band's two tunes and its four jingles.
// Every recipe is rendered once, through the clip cache and by the name the
// sound manager asks for, and the tests share the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/AssetDatabase.h"

namespace {

enum class Use { Effect, Jingle, Music, RunLoop };

struct GameSound {
  const char* name;  // AudioClips::Get name: content/sounds/<name>.json
  Use use;
  double bpm = 0;  // loops: tempo in beats (for the run loop, steps) a minute
  int beats = 0;   // loops: length in beats
};

// What the sound manager plays, as documented in docs/sound-design.md. The
// effects are named as the SoundType values, in their order.
const GameSound kSounds[] = {
    {"sfx/Click", Use::Effect},
    {"sfx/Fall", Use::Effect},
    {"sfx/Landed", Use::Effect},
    {"sfx/Portal", Use::Effect},
    {"sfx/Slime", Use::Effect},
    {"sfx/Claim", Use::Effect},
    {"sfx/CountCoin", Use::Effect},
    {"sfx/TNT", Use::Effect},
    {"sfx/Spin", Use::Effect},
    {"sfx/FireWork", Use::Effect},
    {"sfx/Jump", Use::Effect},
    {"music/run_loop", Use::RunLoop, 160, 2},
    {"music/menu", Use::Music, 112, 32},
    {"music/play", Use::Music, 126, 64},
    {"music/band_1", Use::Music, 120, 32},
    {"music/band_2", Use::Music, 105, 48},
    {"music/jingle_2", Use::Jingle},
    {"music/jingle_3", Use::Jingle},
    {"music/jingle_4", Use::Jingle},
    {"music/jingle_5", Use::Jingle},
};

struct Rendered {
  const GameSound* sound = nullptr;
  bool loaded = false;
  std::string clipName;
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  double milliseconds = 0;

  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

bool IsLoop(const GameSound& s) { return s.use == Use::Music || s.use == Use::RunLoop; }

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// Shares of the energy below 200 Hz, between 200 Hz and 5 kHz and above 5 kHz,
// split with two-pole (12 dB per octave) filters.
struct Bands {
  double low = 0, mid = 0, high = 0;
};
Bands BandShares(const std::vector<float>& s, int rate) {
  auto coefficient = [rate](double hz) { return 1.0 - std::exp(-6.283185307179586 * hz / rate); };
  const double aLow = coefficient(200), aHigh = coefficient(5000);
  double l1 = 0, l2 = 0, h1 = 0, h2 = 0, all = 0, low = 0, high = 0;
  for (float x : s) {
    l1 += aLow * (x - l1);
    l2 += aLow * (l1 - l2);
    h1 += aHigh * (x - h1);
    const double once = x - h1;
    h2 += aHigh * (once - h2);
    const double hi = once - h2;
    all += static_cast<double>(x) * x;
    low += l2 * l2;
    high += hi * hi;
  }
  if (all <= 0) return {};
  return {low / all, std::max(0.0, 1.0 - (low + high) / all), high / all};
}

std::string ReadRecipe(const std::string& name) {
  std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/sounds/" + name + ".json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameSoundsContentTest : public ::testing::Test {
 protected:
  // Renders every sound once, the way the game loads it, and keeps copies of
  // the samples so the asset cache can close again.
  static void SetUpTestSuite() {
    RegisterAudioComponents();
    AudioLogCapture log;
    AssetDatabase db(ZK_SOURCE_CONTENT_DIR);
    double totalMs = 0, totalSeconds = 0;
    for (const GameSound& s : kSounds) {
      Rendered r;
      r.sound = &s;
      const auto start = std::chrono::steady_clock::now();
      const AudioClip* clip = AudioClips::Get(s.name);
      if (clip) {
        r.loaded = true;
        r.clipName = clip->name();
        r.rate = clip->frequency();
        r.channels = clip->channels();
        r.samples = clip->data();  // the first use renders it
        EXPECT_EQ(r.samples.size(), static_cast<size_t>(clip->samples() * clip->channels())) << s.name;
      }
      r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      totalMs += r.milliseconds;
      totalSeconds += r.seconds();
      s_rendered.push_back(std::move(r));
    }
    s_warnings = log.Lines(LogLevel::Warning);
    std::printf("[ sounds   ] %zu recipes, %.1f s of sound, rendered in %.0f ms\n", s_rendered.size(), totalSeconds,
                totalMs);
  }
  static void TearDownTestSuite() {
    s_rendered.clear();
    s_warnings.clear();
  }

  static const std::vector<Rendered>& Sounds() { return s_rendered; }

  static inline std::vector<Rendered> s_rendered;
  static inline std::vector<std::string> s_warnings;
};

TEST_F(GameSoundsContentTest, EveryClipLoadsCleanlyUnderTheNameItIsPlayedBy) {
  for (const std::string& w : s_warnings) ADD_FAILURE() << w;
  for (const Rendered& r : Sounds()) {
    SCOPED_TRACE(r.sound->name);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.clipName, r.sound->name);
    EXPECT_EQ(r.rate, 44100);
    EXPECT_EQ(r.channels, 1);
  }
}

TEST_F(GameSoundsContentTest, EveryClipIsAudibleCentredAndBelowFullScale) {
  for (const Rendered& r : Sounds()) {
    SCOPED_TRACE(r.sound->name);
    ASSERT_FALSE(r.samples.empty());
    ASSERT_TRUE(std::all_of(r.samples.begin(), r.samples.end(), [](float x) { return std::isfinite(x); }));
    const float peak = synth::Peak(r.samples);
    EXPECT_LE(peak, 0.9f);
    EXPECT_GE(peak, 0.5f);  // normalised, not left quiet
    EXPECT_GE(Rms(r.samples), 0.03);
    double mean = 0;
    for (float x : r.samples) mean += x;
    EXPECT_LT(std::fabs(mean / r.samples.size()), 0.02);  // no offset pushing a phone speaker to one side
  }
}

TEST_F(GameSoundsContentTest, LengthsSuitTheirUse) {
  for (const Rendered& r : Sounds()) {
    const GameSound& s = *r.sound;
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(r.samples.empty());
    switch (s.use) {
      case Use::Effect:
        EXPECT_GT(r.seconds(), 0.03);
        EXPECT_LT(r.seconds(), 1.0);
        break;
      case Use::Jingle:
        // The music is held down for the jingle's length and one second more.
        EXPECT_GE(r.seconds(), 1.0);
        EXPECT_LE(r.seconds(), 5.0);
        break;
      case Use::Music:
        EXPECT_GE(s.bpm, 100);
        EXPECT_LE(s.bpm, 140);
        EXPECT_EQ(s.beats % 4, 0);
        EXPECT_GE(s.beats / 4, 8);
        EXPECT_LE(s.beats / 4, 16);
        [[fallthrough]];
      case Use::RunLoop:
        // Exactly its bars, to the sample, so that it repeats in time.
        EXPECT_EQ(r.samples.size(), static_cast<size_t>(std::llround(s.beats * 60.0 / s.bpm * r.rate)));
        break;
    }
    if (!IsLoop(s)) {
      // One-shots rise from silence and die away into it: no click at either end.
      EXPECT_LT(std::fabs(r.samples.front()), 1e-3f);
      EXPECT_LT(std::fabs(r.samples.back()), 1e-3f);
    }
  }
}

TEST_F(GameSoundsContentTest, LoopsJoinWithoutAClick) {
  constexpr size_t kAround = 64;
  for (const Rendered& r : Sounds()) {
    if (!IsLoop(*r.sound)) continue;
    SCOPED_TRACE(r.sound->name);
    const std::vector<float>& s = r.samples;
    ASSERT_GT(s.size(), 2 * kAround);
    // The step from the last sample back to the first, against the steps the
    // sound takes on either side of the join.
    const float join = std::fabs(s.front() - s.back());
    float nearby = 0;
    for (size_t i = 1; i < kAround; ++i) {
      nearby = std::max(nearby, std::fabs(s[i] - s[i - 1]));
      nearby = std::max(nearby, std::fabs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    EXPECT_LT(join, 0.05f);
    EXPECT_LE(join, nearby + 1e-4f);
  }
}

TEST_F(GameSoundsContentTest, MusicIsAFullMixAndEveryTuneAsLoudAsTheOthers) {
  double quietest = 1e9, loudest = 0;
  for (const Rendered& r : Sounds()) {
    if (r.sound->use != Use::Music) continue;
    SCOPED_TRACE(r.sound->name);
    // Bass and kick below, melody and chords in the middle, cymbals on top.
    const Bands b = BandShares(r.samples, r.rate);
    EXPECT_GE(b.low, 0.05);
    EXPECT_GE(b.mid, 0.15);
    EXPECT_GE(b.high, 0.003);
    const double rms = Rms(r.samples);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  // Switching between menu, play and band music does not jump in level (3 dB).
  ASSERT_GT(quietest, 0);
  EXPECT_LE(loudest / quietest, 1.413);
}

TEST_F(GameSoundsContentTest, RenderingIsDeterministic) {
  for (const Rendered& r : Sounds()) {
    SCOPED_TRACE(r.sound->name);
    std::vector<std::string> problems;
    std::string error;
    auto recipe = SoundRecipe::Parse(ReadRecipe(r.sound->name), problems, error);
    ASSERT_TRUE(recipe) << error;
    EXPECT_TRUE(problems.empty()) << problems.front();
    const std::vector<float> again = recipe->Render();
    ASSERT_EQ(again.size(), r.samples.size());
    EXPECT_TRUE(again == r.samples);  // bit for bit
  }
}

}  // namespace
