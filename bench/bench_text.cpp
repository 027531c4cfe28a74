// Text cost per frame: a screen of a dozen labels (Chinese, Latin, inline
// icons, auto-sized), with the layout cache and the glyph-run textures kept
// between frames, and with both switched off (every label laid out and every
// run rendered by SDL_ttf each frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/ui.h"

namespace {

std::string IconSheetPath() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "icons" / "icons.json").string();
}

const std::vector<std::string> kLabels = {
    "关卡 12",
    "500 <sprite=3>",
    "看广告 <sprite=4>",
    "Not Enough Coin <sprite=3>",
    "解锁于 Lv.10",
    "已选择",
    "1/3 <sprite=4>",
    "抽奖获得",
    "<b>SELECT</b>",
    "解锁英雄于 lv.10 !",
    "Get <sprite=4>",
    "<color=#FFD700>200</color><sprite=3> 奖励获得",
};

// A 1280 × 720 headless screen with one canvas of the labels above.
class LabelScreen {
 public:
  LabelScreen()
      : display(Display::CreateHeadless(1280, 720)),
        render(world, *display),
        text({"", true, IconSheetPath()}),
        ui(world, &render) {
    Debug::SetQuiet(true);
    world.ResetActiveScene("Bench");
    text.SetDisplay(display.get());
    world.AddSystem(&text);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (size_t i = 0; i < kLabels.size(); ++i) {
      auto* rt = GameObject::Create("Label", canvas->transform())->AddComponent<RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetAnchoredPosition({320.0f + 640.0f * static_cast<float>(i % 3), 150.0f + 260.0f * static_cast<float>(i / 3)});
      rt->SetSizeDelta({560, 200});
      auto* t = rt->gameObject()->AddComponent<Text>();
      t->SetText(kLabels[i]);
      t->SetFontSize(64);
      t->SetAutoSize(i % 2 == 1);
      t->SetMaxSize(90);
    }
  }
  ~LabelScreen() {
    world.RemoveSystem(&text);
    text.SetDisplay(nullptr);
    Debug::SetQuiet(false);
  }

  World world;
  std::unique_ptr<Display> display;
  RenderSystem render;
  TextSystem text;
  UiSystem ui;
};

// Building the labels' draw commands (layout, glyph runs) without painting.
void BM_LabelsBuild(benchmark::State& state) {
  LabelScreen screen;
  screen.text.SetCachesEnabled(state.range(0) != 0);
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    screen.ui.BuildDrawCommands(list);
    screen.text.OnFrameEnd();
    benchmark::DoNotOptimize(list.triangleCount());
  }
  state.counters["runs_rendered_per_frame"] =
      benchmark::Counter(static_cast<double>(screen.text.runs().renderCount()) / static_cast<double>(state.iterations()));
  state.SetLabel(state.range(0) ? "cache on" : "cache off");
}
BENCHMARK(BM_LabelsBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A whole frame of the screen: input, layout, drawing through SDL's software renderer.
void BM_LabelsFrame(benchmark::State& state) {
  LabelScreen screen;
  screen.text.SetCachesEnabled(state.range(0) != 0);
  for (auto _ : state) screen.world.Tick(1.0f / 60.0f);
  state.SetLabel(state.range(0) ? "cache on" : "cache off");
}
BENCHMARK(BM_LabelsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Laying out one long wrapped, auto-sized paragraph (the auto-size search).
void BM_AutoSizeLayout(benchmark::State& state) {
  LabelScreen screen;
  screen.text.SetCachesEnabled(false);
  TextStyle style;
  style.autoSize = true;
  style.minSize = 10;
  style.maxSize = 120;
  const std::string paragraph =
      "每天登录领取奖励 <sprite=3>，观看广告 <sprite=4> 可获得双倍金币。Watch an advert to double your coins!";
  for (auto _ : state) {
    const TextLayout& l = screen.text.Layout(paragraph, style, {800, 300}, 1.0f);
    benchmark::DoNotOptimize(l.pixelSize);
  }
}
BENCHMARK(BM_AutoSizeLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
