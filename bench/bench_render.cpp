// Frame time of the renderer at 1280 × 720: a level-sized scene of a few
// hundred vector sprites, ropes and particle effects, built, sorted and
// rasterised every frame (headless), plus the same frames shown in a window
// (run under xvfb-run or on a desktop; skipped without a display). Target:
// under 4 ms a frame. Also: on one and two threads, with every sprite
// moving (nothing reused from the frame before), with the fish-eye
// transition, and shipped levels as the game draws them while their replays
// play (BM_RenderShippedLevel).
//
// To add a kind of drawable (skeletons, text, UI), write a function that adds
// it to the scene like AddSprites below and call it from BuildLevel, or give
// it a benchmark of its own with RenderBench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/FishEyeEffect.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/render.h"
#include "tests/game/replays/LevelRun.h"

namespace {

// A world with a 1280 × 720 headless display, a render system and a camera
// showing a 16:9 view 12 units tall (a phone level's usual zoom).
struct RenderBench {
  World world;
  std::unique_ptr<Display> display;
  RenderSystem render;
  Camera* camera = nullptr;

  static std::unique_ptr<Display> Open(bool window) {
    if (!window) return Display::CreateHeadless(1280, 720);
    Display::Options options;
    options.vsync = false;  // measure the work, not the screen's refresh
    return Display::Create(options);
  }
  explicit RenderBench(bool window = false) : display(Open(window)), render(world, *display) {
    Debug::SetQuiet(true);
    world.ResetActiveScene("Bench");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetUseGradient(true);
  }
  void Frame() { world.Tick(1.0f / 60.0f); }
};

SpriteRenderer* Sprite(Vector2 at, SpriteShape shape, Vector2 size, Color fill, int order) {
  GameObject* go = GameObject::Create("Sprite");
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetShape(shape);
  r->SetSize(size);
  r->SetFillColor(fill);
  r->SetOrderInLayer(order);
  return r;
}

// `count` sprites in rows over the view, each in a place of its own (more
// sprites, closer rows, as in a busy level): boxes, rounded boxes with
// outlines, circles, capsules, gradients and concave polygons, some rotated.
void AddSprites(int count) {
  const int rows = std::max(1, (count + 19) / 20);
  const float rowStep = 11.0f / float(rows);
  const SpriteShape shapes[] = {SpriteShape::Box, SpriteShape::RoundedBox, SpriteShape::Circle, SpriteShape::Capsule,
                                SpriteShape::Polygon};
  const std::vector<Vector2> star = {{0, 0.6f},     {0.15f, 0.2f},  {0.55f, 0.2f},  {0.25f, -0.05f}, {0.35f, -0.5f},
                                     {0, -0.25f},   {-0.35f, -0.5f}, {-0.25f, -0.05f}, {-0.55f, 0.2f}, {-0.15f, 0.2f}};
  for (int i = 0; i < count; ++i) {
    float x = -10.0f + float(i % 20) * 1.05f;
    float y = -5.0f + float(i / 20) * rowStep;
    SpriteShape shape = shapes[i % 5];
    Color fill = Color::RGB8(40 + (i * 37) % 200, 60 + (i * 53) % 180, 50 + (i * 71) % 200);
    SpriteRenderer* r = Sprite({x, y}, shape, {0.9f, shape == SpriteShape::Capsule ? 0.4f : 0.8f}, fill, i % 7);
    if (shape == SpriteShape::Polygon) r->SetPoints(star);
    if (shape == SpriteShape::RoundedBox) {
      r->SetOutlineWidth(0.04f);
      r->SetUseGradient(true);
      r->SetGradientTop(Color::RGB8(255, 255, 255));
      r->SetGradientBottom(fill);
    }
    if (i % 3 == 0) r->transform()->SetEulerAngles({0, 0, float(i * 17 % 90)});
  }
  // A tiled ground strip and a big backdrop hill.
  SpriteRenderer* ground = Sprite({0, -5.6f}, SpriteShape::RoundedBox, {1.2f, 0.8f}, Color::RGB8(110, 75, 40), -1);
  ground->SetTiledWidth(24);
  SpriteRenderer* hill = Sprite({-3, -3}, SpriteShape::Circle, {14, 8}, Color::RGB8(140, 200, 120), -10);
  hill->SetSortingLayer("Background");
}

void AddLines(int count) {
  for (int i = 0; i < count; ++i) {
    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    float x = -10.0f + float(i) * (20.0f / count);
    std::vector<Vector3> pts;
    for (int k = 0; k < 8; ++k) pts.push_back({x + 0.3f * std::sin(k * 0.9f + i), 5.5f - k * 0.5f, 0});
    line->SetPositions(pts);
    line->SetWidth(0.06f);
    line->SetStartColor(Color::RGB8(80, 60, 40));
    line->SetEndColor(Color::RGB8(160, 120, 80));
  }
}

// Confetti, sparks, a wind stream and a melon burst, warmed up so each
// holds its steady number of particles.
void AddParticles() {
  auto make = [](Vector2 at) {
    GameObject* go = GameObject::Create("Effect");
    go->transform()->SetPosition({at.x, at.y, 0});
    return go->AddComponent<ParticleSystem>();
  };
  ParticleSystem* confetti = make({-6, 4});
  confetti->SetLook(ParticleLook::Square);
  confetti->SetEmissionRate(80);
  confetti->SetStartLifetime({1.5f, 2.5f});
  confetti->SetGravity({0, -3});
  confetti->SetAngularSpeed({-360, 360});
  confetti->SetStartSize({0.1f, 0.2f});
  confetti->SetEndSize({0.1f, 0.2f});
  confetti->SetPalette({Color::RGB8(255, 60, 60), Color::RGB8(60, 200, 90), Color::RGB8(60, 120, 255)});

  ParticleSystem* sparks = make({4, -2});
  sparks->SetLook(ParticleLook::Streak);
  sparks->SetAdditive(true);
  sparks->SetEmissionRate(120);
  sparks->SetStartLifetime({0.3f, 0.7f});
  sparks->SetStartSpeed({3, 8});
  sparks->SetStartSize({0.04f, 0.07f});
  sparks->SetEndSize({0.01f, 0.02f});
  sparks->SetStartColor(Color::RGB8(255, 210, 120));
  sparks->SetEndColor(Color::RGB8(255, 80, 0, 0));

  ParticleSystem* wind = make({-11, 0});
  wind->SetLook(ParticleLook::Streak);
  wind->SetEmitShape(ParticleEmitShape::Box);
  wind->SetShapeSize({0.5f, 8});
  wind->SetDirection(0);
  wind->SetSpreadAngle(5);
  wind->SetStartSpeed({8, 12});
  wind->SetEmissionRate(40);
  wind->SetStartLifetime({2, 2.5f});
  wind->SetStartColor(Color(1, 1, 1, 0.5f));
  wind->SetEndColor(Color(1, 1, 1, 0));

  ParticleSystem* melon = make({1, 2});
  melon->SetEmissionRate(0);
  melon->SetLooping(true);
  melon->SetDuration(1.0f);
  melon->SetBursts({{0, 60}});
  melon->SetStartSpeed({2, 6});
  melon->SetGravity({0, -9});
  melon->SetStartSize({0.12f, 0.22f});
  melon->SetEndSize({0.05f, 0.1f});
  melon->SetStartColor(Color::RGB8(230, 40, 60));
}

void BuildLevel(RenderBench& b, int sprites, int lines) {
  AddSprites(sprites);
  AddLines(lines);
  AddParticles();
  for (int i = 0; i < 120; ++i) b.Frame();  // particles reach their steady counts
}

void BM_RenderLevel(benchmark::State& state) {
  RenderBench b;
  BuildLevel(b, static_cast<int>(state.range(0)), 20);
  for (auto _ : state) b.Frame();
  state.counters["commands"] = static_cast<double>(b.render.drawList().commands().size());
  state.counters["triangles"] = static_cast<double>(b.render.drawList().triangleCount());
}

// The same level drawn by a given number of threads (the display's default
// is the number of cores, at most 4).
void BM_RenderLevelThreads(benchmark::State& state) {
  RenderBench b;
  b.display->SetDrawThreads(static_cast<int>(state.range(1)));
  BuildLevel(b, static_cast<int>(state.range(0)), 20);
  for (auto _ : state) b.Frame();
}

// Every sprite turning a little each frame, so no sprite can reuse the
// triangles it built the frame before.
void BM_RenderLevelMoving(benchmark::State& state) {
  RenderBench b;
  BuildLevel(b, static_cast<int>(state.range(0)), 20);
  std::vector<Transform*> moving;
  for (SpriteRenderer* r : FindObjectsOfType<SpriteRenderer>()) moving.push_back(r->transform());
  float angle = 0;
  for (auto _ : state) {
    angle += 1;
    for (Transform* t : moving) t->SetEulerAngles({0, 0, angle});
    b.Frame();
  }
}

// The same frames with the fish-eye transition playing over them.
// Argument: the display's draw threads (0: its own choice).
void BM_RenderLevelFishEye(benchmark::State& state) {
  RenderBench b;
  if (state.range(0) > 0) b.display->SetDrawThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = b.display->drawThreads();
  BuildLevel(b, 200, 20);
  for (auto _ : state) {
    if (!b.render.fishEye().isPlaying()) b.render.fishEye().Play({}, "");
    b.Frame();
  }
}

// The fish-eye's lens pass alone at its peak (the strongest magnification and
// colour separation), over a drawn 200-sprite frame, on one thread.
// Argument 1: the peak without colour separation; 2: neither lens nor
// separation (what reading and writing every pixel once costs).
void BM_FishEyeLens(benchmark::State& state) {
  RenderBench b;
  b.display->SetDrawThreads(1);
  BuildLevel(b, 200, 20);
  SDL_Surface* frame = b.display->lastFrame();
  const uint32_t texture = b.display->CreateTexture(frame);
  FishEyeEffect lens;
  FishEyeEffect::Settings settings;
  if (state.range(0) >= 1) settings.colourSeparation = 0;
  if (state.range(0) >= 2) settings.zoom = 1;
  lens.Play(settings, "");
  lens.Advance(0.5f);
  for (auto _ : state) lens.Draw(*b.display, texture, frame->w, frame->h);
  b.display->DestroyTexture(texture);
}

// Frames of a shipped level as the game draws them: its scene from the kit
// (ground, walls, props, the runner's skeleton, parallax layers, effects)
// and the controls over it, while its committed replay plays. The replay
// runs without drawing until the runner is `kIntoLevel` frames into the
// level; then `kFrames` frames are drawn and timed (the game's own update
// each frame included, a few microseconds), one draw thread. Second
// argument 1: the fish-eye transition plays over them, restarted as it ends.
// Counters: median, 90th percentile, worst and first frame in milliseconds,
// and the worst's place among the frames.
void BM_RenderShippedLevel(benchmark::State& state) {
  constexpr int kIntoLevel = 240, kFrames = 240;
  const int level = static_cast<int>(state.range(0));
  const bool fishEye = state.range(1) != 0;
  const std::string name = std::to_string(level);
  const std::string dir = (std::filesystem::temp_directory_path() / ("zk-bench-render-" + name)).string();
  std::vector<double> frames;
  size_t commands = 0, triangles = 0;
  Debug::SetQuiet(true);  // no network here: the remote settings' fetch fails, as headless
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    LevelRun run(dir, level, true);
    run.render().display().SetDrawThreads(1);
    if (!run.Boot() || !run.PlayReplay(LevelRun::ContentDir() + "/replays/" + name + ".json")) {
      state.SkipWithError("the level or its replay did not load");
      return;
    }
    int inLevel = 0;
    for (int64_t f = 0; f < run.replayFrames() && inLevel < kIntoLevel; ++f) {
      run.Tick();
      inLevel = run.ActiveScene() == name && run.Runner() ? inLevel + 1 : 0;
    }
    if (inLevel < kIntoLevel) {
      state.SkipWithError("the replay left the level too soon");
      return;
    }
    run.render().SetCapture({});  // every frame drawn from here
    // One frame drawn untimed first, as a window draws every frame: the frames
    // skipped until now left the caches cold, and frame 0 (with the fish-eye
    // the transition's first) would pay for warming them.
    run.Tick();
    for (int f = 0; f < kFrames; ++f) {
      if (fishEye && !run.render().fishEye().isPlaying()) run.render().fishEye().Play({}, "");
      const auto t0 = std::chrono::steady_clock::now();
      run.Tick();
      const auto t1 = std::chrono::steady_clock::now();
      frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    commands = run.render().drawList().commands().size();
    triangles = run.render().drawList().triangleCount();
    std::filesystem::remove_all(dir);
  }
  // Which frame was the worst (0: the first drawn, the transition's first with the fish-eye).
  state.counters["worst_at"] = static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin());
  state.counters["first_ms"] = frames.front();
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
  state.counters["worst_ms"] = frames.back();
  state.counters["commands"] = static_cast<double>(commands);
  state.counters["triangles"] = static_cast<double>(triangles);
}

// One frame of the 200-sprite level encoded as the screenshots are (on the
// calling thread).
void BM_EncodeFrame(benchmark::State& state) {
  RenderBench b;
  BuildLevel(b, 200, 20);
  SDL_Surface* s = b.display->lastFrame();
  std::vector<uint8_t> png;
  for (auto _ : state) EncodePng(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, png);
  state.counters["kilobytes"] = static_cast<double>(png.size()) / 1024.0;
}

// The 200-sprite frames in a window: drawn in memory, uploaded, shown.
void BM_RenderLevelWindow(benchmark::State& state) {
  RenderBench b(true);
  if (b.display->headless()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  BuildLevel(b, 200, 20);
  for (auto _ : state) b.Frame();
}

}  // namespace

BENCHMARK(BM_RenderLevel)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelThreads)
    ->Args({200, 1})
    ->Args({200, 2})
    ->Args({400, 1})
    ->Args({400, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelMoving)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelFishEye)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderShippedLevel)
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FishEyeLens)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelWindow)->Unit(benchmark::kMillisecond);
