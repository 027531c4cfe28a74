#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/ads/EmbeddedAds.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/scene/SceneDump.h"
#include "engine/services/EmbeddedServices.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/store/SqlitePrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/device.h"
#include "platform/runtime/prefs.h"

namespace fs = std::filesystem;

namespace {
// Mirrors the log into zandrik.log in the data folder.
class LogFile {
 public:
  explicit LogFile(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path path = fs::path(dir) / "zandrik.log";
    _out.open(path, std::ios::app);
    if (!_out) {
      Debug::LogWarning("cannot write " + path.string() + "; logging to standard error only");
      return;
    }
    _sink = Debug::AddSink([this](LogLevel level, std::string_view line) {
      std::lock_guard lock(_mutex);
      std::time_t now = std::time(nullptr);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
      const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
      _out << stamp << ' ' << tag << ' ' << line << '\n';
      _out.flush();
    });
  }
  ~LogFile() {
    if (_sink) Debug::RemoveSink(_sink);
  }

 private:
  std::ofstream _out;
  std::mutex _mutex;
  int _sink = 0;
};

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
}  // namespace

namespace {
// Without a display and without anything asked of it, the game shows what it
// does: level 1 played by its replay on a fresh data folder, a picture every
// second, and a short account at the end.
bool PrepareDemo(AppOptions& o) {
  fs::path replay = fs::path(o.contentDir) / "replays" / "0.json";
  std::error_code ec;
  if (!fs::is_regular_file(replay, ec)) return false;
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  fs::path dir = fs::temp_directory_path() / (std::string("zandrik-demo-") + stamp);
  for (int n = 2; fs::exists(dir, ec); ++n)
    dir = fs::temp_directory_path() / (std::string("zandrik-demo-") + stamp + "-" + std::to_string(n));
  o.dataDir = (dir / "data").string();
  o.replay = replay.string();
  o.screenshotEvery = 60;
  o.screenshotDir = (dir / "frames").string();
  o.screenshot = (dir / "last.png").string();
  fs::create_directories(o.screenshotDir, ec);
  return true;
}

void ReportDemo(const AppOptions& o, int64_t frames) {
  std::ifstream events(fs::path(o.dataDir) / "analytics.jsonl");
  std::string line;
  bool finished = false;
  while (std::getline(events, line))
    if (line.find("\"level_complete\"") != std::string::npos) finished = true;
  std::printf("zandrik: played level 1 headless by its replay (%lld frames, %.1f s of play)\n",
              static_cast<long long>(frames), frames / 60.0);
  std::printf("  level finished: %s\n", finished ? "yes" : "no");
  std::printf("  coins: %d (a new player starts with 100); stored level: %d\n", PlayerPrefs::GetInt("total-coin", 100),
              PlayerPrefs::GetInt("level", 0));
  std::printf("  pictures: one a second in %s, the last frame in %s\n", o.screenshotDir.c_str(), o.screenshot.c_str());
  std::printf("  data folder (store, log, events): %s\n", o.dataDir.c_str());
}
}  // namespace

int RunGame(const AppOptions& given) {
  AppOptions o = given;
  // The display comes first: without one, a run that asks for nothing is the demo.
  Display::Options displayOptions;
  displayOptions.width = o.width;
  displayOptions.height = o.height;
  displayOptions.headless = o.headless;
  std::unique_ptr<Display> display = Display::Create(displayOptions);
  const bool headless = display->headless();
  const bool demo = headless && o.frames < 0 && o.replay.empty() && o.scene.empty() && PrepareDemo(o);

  LogFile logFile(o.dataDir);

  if (!o.culture.empty() && !Culture::SetCurrent(o.culture))
    Debug::LogWarning("unknown culture '" + o.culture + "'; using " + Culture::Current().Name());

  ProjectSettings settings;
  settings.Load((fs::path(o.contentDir) / "project.json").string());
  ProjectSettings::SetCurrent(settings);

  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(o.dataDir));

  // The content folder outlives the world: assets die with it.
  AssetDatabase content(o.contentDir);
  JsonSceneSource scenes(content);

  std::optional<Replay> replay;
  if (!o.replay.empty()) {
    replay = Replay::Load(o.replay);
    if (!replay) return 1;  // Load said what is wrong and where
  }

  World::Settings ws;
  ws.fixedDeltaTime = settings.fixedDeltaTime;
  ws.seed = o.seed;
  ws.deterministicLoads = headless;
  World world(ws);
  world.SetSceneSource(&scenes);
  EmbeddedServices services(world, o.contentDir, o.dataDir);
  if (!o.remoteConfig.empty()) services.SetRemoteConfigAddress(o.remoteConfig);
  services.SetHasDisplay(!headless);
  EmbeddedAds ads(world, AdsNetworkSettings::Load(
                             !o.adsSettings.empty() ? o.adsSettings : (fs::path(o.contentDir) / "settings" / "ads.json").string()));

  // Systems, in the order their phases run (each also has a priority).
  InputSystem input;
  world.AddSystem(&input);
  PhysicsSystem physics(world, settings);
  TweenSystem tweens(world);
  AnimatorSystem animators(world);
  SkeletonSystem skeletons(world);
  AudioSystem audio;
  world.AddSystem(&audio);

  display->SetPauseCallback([&world](bool paused) {
    AudioListener::SetPause(paused);
    world.SendApplicationPause(paused);
  });
  RenderSystem renderer(world, *display);
  CaptureOptions capture;
  capture.lastFramePath = o.screenshot;
  capture.every = o.screenshotEvery;
  capture.everyDir = o.screenshotDir;

  TextSystem::Settings textSettings = TextSystem::Settings::FromEnvironment(o.contentDir);
  if (!o.font.empty()) textSettings.fontPath = o.font;
  TextSystem text(textSettings);
  text.SetDisplay(display.get());
  world.AddSystem(&text);
  UiSystem ui(world, &renderer);

  input.pump().AddHandler([&display](const SDL_Event& e) { display->HandleEvent(e); });
  input.SetScreenSize(display->width(), display->height());
  Haptics haptics;
  if (!headless) {
    input.OpenDevices();
    audio.OpenDevice();
    haptics.Open();
  }
  if (!o.recordReplay.empty()) input.StartRecording();

  std::string first = !o.scene.empty() ? o.scene : (settings.scenes.empty() ? std::string() : settings.scenes.front());
  if (first.empty()) Debug::LogWarning("the project lists no scenes; running an empty world");
  else if (world.LoadScene(first)) world.ApplyPendingLoad();

  int64_t frames = o.frames;
  if (frames < 0 && replay) frames = replay->frameCount();
  if (frames < 0 && headless) frames = 60 * 10;  // a headless run without an end plays ten seconds
  if (replay) input.PlayReplay(std::move(*replay));
  // Headless, no one sees a frame that is not written: only those are drawn.
  capture.drawOnlyCaptured = headless;
  capture.lastFrame = frames < 0 ? -1 : world.frameCount() + frames;
  renderer.SetCapture(capture);

  int64_t frame = 0;
  auto last = std::chrono::steady_clock::now();
  while (!world.quitRequested() && (frames < 0 || frame < frames)) {
    if (headless) {
      world.Tick(kHeadlessFrameTime);
    } else {
      auto now = std::chrono::steady_clock::now();
      world.Tick(std::chrono::duration<float>(now - last).count());
      last = now;
      // vsync paces the window; the target frame rate caps it where vsync is off.
      int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : settings.targetFrameRate;
      auto budget = std::chrono::duration<double>(1.0 / std::max(fps, 1));
      auto spent = std::chrono::steady_clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    ++frame;
  }

  if (!o.recordReplay.empty()) {
    if (input.StopRecording().Save(o.recordReplay)) Debug::Log("zandrik: input recorded to " + o.recordReplay);
  }
  if (!o.screenshot.empty() && renderer.WriteLastFrame()) Debug::Log("zandrik: last frame written to " + o.screenshot);
  if (!o.dumpScene.empty()) {
    std::ofstream out(o.dumpScene);
    if (out) DumpScene(out);
    else Debug::LogError("--dump-scene: cannot write " + o.dumpScene);
  }
  Debug::Log("zandrik: ran " + std::to_string(frame) + " frames");
  if (demo) ReportDemo(o, frame);
  // Glyph textures belong to the display: let go of them before it closes.
  world.RemoveSystem(&text);
  text.SetDisplay(nullptr);
  return 0;
}
