// The cost of one frame of the object model without physics or drawing:
// behaviours updating, routines waiting, starts and the frame bookkeeping.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "platform/runtime.h"

namespace {
// A behaviour with nothing to do: what the frame costs per object at rest.
class Idle : public Behaviour {};

// A behaviour that works a little every frame and keeps one routine waiting.
class Busy : public Behaviour {
 public:
  float phase = 0;
  void Start() override { StartCoroutine(IEWait()); }
  void Update() override {
    phase += Time::deltaTime();
    transform()->SetLocalPosition({std::sin(phase), 0, 0});
  }
  Routine IEWait() {
    for (;;) co_await WaitForSeconds(0.5f);
  }
};

template <class B>
void BM_Frame(benchmark::State& state) {
  Debug::SetQuiet(true);
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("B" + std::to_string(i))->AddComponent<B>();
  world.Tick(1.0f / 60);
  for (auto _ : state) world.Tick(1.0f / 60);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK_TEMPLATE(BM_Frame, Idle)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Frame, Busy)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
