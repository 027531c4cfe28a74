// Cost of one skeletal figure per frame: advancing and posing the test figure
// (with a crossfade every half second, as a runner switching animations does),
// and building its triangles. A level shows a handful of figures; together
// they should stay well under a tenth of a 16 ms frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "platform/runtime/log.h"
#include "platform/skeleton.h"

namespace {

// The source tree's content folder, found from this file's own path.
std::string ContentDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../content";
}

std::unique_ptr<SkeletonData> LoadTestFigure() {
  std::ifstream in(ContentDir() + "/skeletons/testfigure.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::vector<std::string> warnings;
  return SkeletonData::Parse(text.str(), "testfigure.json", error, warnings);
}

void BM_SkeletonAdvanceAndPose(benchmark::State& st) {
  auto data = LoadTestFigure();
  if (!data) {
    st.SkipWithError("content/skeletons/testfigure.json did not load");
    return;
  }
  Skeleton figure(*data);
  AnimationState state(*data);
  state.SetAnimation(0, "Run", true);
  int frame = 0;
  for (auto _ : st) {
    if (++frame % 30 == 0) state.SetAnimation(0, (frame / 30) % 2 ? "Idle1" : "Run", true);
    state.Update(1.0f / 60.0f);
    state.Apply(figure);
    benchmark::DoNotOptimize(figure.bones().back().worldX);
  }
}
BENCHMARK(BM_SkeletonAdvanceAndPose);

void BM_SkeletonDraw(benchmark::State& st) {
  auto data = LoadTestFigure();
  if (!data) {
    st.SkipWithError("content/skeletons/testfigure.json did not load");
    return;
  }
  Skeleton figure(*data);
  AnimationState state(*data);
  state.SetAnimation(0, "Run", true);
  state.Update(0.2f);
  state.Apply(figure);
  DrawList list;
  list.SetWorldUnitsPerPixel(12.0f / 720.0f);  // the game's usual zoom at 720 p
  SkeletonDrawParams params;
  for (auto _ : st) {
    list.Clear();
    AppendSkeleton(list, figure, params);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  st.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_SkeletonDraw);

}  // namespace
