// How long sound recipes take to render: they are rendered at start-up (or at
// first use), so a whole music loop must take well under a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "platform/runtime/log.h"

namespace {

// The source tree's content folder, found from this file's own path.
std::string ContentDir() {
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../content";
}

SoundRecipe LoadRecipe(const std::string& relative) {
  std::ifstream in(ContentDir() + "/sounds/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  std::string error;
  auto recipe = SoundRecipe::Parse(text.str(), problems, error);
  if (!recipe) {
    Debug::LogError("bench_synth: " + relative + ": " + error);
    return SoundRecipe{};
  }
  return *recipe;
}

void RenderRecipe(benchmark::State& state, const std::string& file) {
  const SoundRecipe recipe = LoadRecipe(file);
  if (recipe.layers.empty() && recipe.tracks.empty()) {
    state.SkipWithError(("content/sounds/" + file + " did not load").c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<float> samples = recipe.Render();
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["seconds_of_sound"] = recipe.RenderedLength();
}

void BM_RenderClick(benchmark::State& state) { RenderRecipe(state, "click.json"); }
void BM_RenderSampleLoop20s(benchmark::State& state) { RenderRecipe(state, "music/sample_loop.json"); }

// A denser 20 s loop than the sample: sixteenth-note lead on resonant saws,
// held chords, a drone and a full drum kit.
void BM_RenderDenseLoop20s(benchmark::State& state) {
  std::vector<std::string> problems;
  std::string error;
  auto recipe = SoundRecipe::Parse(R"({
    "type": "SoundRecipe", "loop": true, "tempo": 120, "beats": 40,
    "instruments": {
      "lead": {"voices": [{"wave": "saw", "filter": {"type": "resonant", "cutoff": 3000, "to": 800, "resonance": 0.6}},
                          {"wave": "saw", "detune": 12}, {"wave": "square", "pulseWidth": 0.2, "detune": -12}]},
      "pad": {"wave": "triangle", "envelope": [0.3, 0.5, 0.7, 1.0]},
      "kick": {"drum": "kick"}, "snare": {"drum": "snare"}, "hat": {"drum": "hat"}},
    "tracks": [
      {"instrument": "lead", "step": 0.25, "repeat": 10, "notes": "C5 E5 G5 C6 B4 D5 G5 B5 A4 C5 E5 A5 G4 B4 D5 G5"},
      {"instrument": "pad", "step": 4, "repeat": 10, "notes": "C4+E4+G4"},
      {"instrument": "kick", "repeat": 40, "notes": "x"},
      {"instrument": "snare", "repeat": 20, "notes": "R x"},
      {"instrument": "hat", "step": 0.25, "repeat": 40, "notes": "x x x x"}],
    "layers": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 400}, "volume": 0.2}]})",
                                     problems, error);
  if (!recipe) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<float> samples = recipe->Render();
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["seconds_of_sound"] = recipe->RenderedLength();
}

BENCHMARK(BM_RenderClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSampleLoop20s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDenseLoop20s)->Unit(benchmark::kMillisecond);

}  // namespace
