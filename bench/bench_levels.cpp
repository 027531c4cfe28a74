// The cost of one frame of each shipped level while its committed replay
// plays: the game as the executable runs it headless (input, the user
// interface, behaviours, routines, physics and contacts, tweens, animators,
// skeletons, particles, the text caches, the game controller; frames are not
// drawn, as headless without pictures). Frames are timed from the first frame
// after the level is built to the last one before the next level is asked
// for; the scene loads themselves are not counted. Counters: median and worst
// frame in microseconds (goals: median under 12, worst under 1000) and how
// often the UI built its hit list. Second argument 0: the hit list built
// afresh every frame, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "tests/game/replays/LevelRun.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool keepHits = state.range(1) != 0;
  const std::string name = std::to_string(level);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("zk-bench-level-" + name)).string();
  std::vector<double> frames;
  int hitBuilds = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    // The store in memory: saving is disk work, not frame work.
    LevelRun run(dir, level, true);
    run.ui().SetKeepHitList(keepHits);
    if (!run.Boot() || !run.PlayReplay(LevelRun::ContentDir() + "/replays/" + name + ".json")) {
      state.SkipWithError("the level or its replay did not load");
      return;
    }
    int settled = 0;
    for (int64_t f = 0; f < run.replayFrames(); ++f) {
      const bool inLevel = run.ActiveScene() == name && run.Runner() != nullptr;
      GameController* gc = GameController::Instance;
      const bool nextAsked = gc && gc->Level() != level;
      const auto t0 = std::chrono::steady_clock::now();
      run.Tick();
      const auto t1 = std::chrono::steady_clock::now();
      // Two frames for the new scene's first Start calls, then every frame
      // until the end-of-level panel has taken the finish.
      settled = inLevel ? settled + 1 : 0;
      if (settled > 2 && !nextAsked) frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    hitBuilds += run.ui().hitListBuilds();
    std::filesystem::remove_all(dir);
  }
  if (frames.empty()) {
    state.SkipWithError("no frame was played in the level");
    return;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  state.counters["worst_us"] = frames.back();
  state.counters["hit_builds"] = hitBuilds;
}

}  // namespace

BENCHMARK(BM_LevelFrame)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int level : LevelRun::CataloguedLevels())
        for (int keep : {1, 0}) b->Args({level, keep});
    })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
