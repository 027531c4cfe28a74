#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/scene/SceneDump.h"
#include "engine/store/SqlitePrefsStore.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/prefs.h"

namespace fs = std::filesystem;

namespace {
// Mirrors the log into zandrik.log in the data folder.
class LogFile {
 public:
  explicit LogFile(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    _out.open(fs::path(dir) / "zandrik.log", std::ios::app);
    if (!_out) {
      Debug::LogWarning("cannot write " + (fs::path(dir) / "zandrik.log").string() + "; logging to standard error only");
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
}  // namespace

int RunGame(const AppOptions& o) {
  LogFile logFile(o.dataDir);

  if (!o.culture.empty() && !Culture::SetCurrent(o.culture))
    Debug::LogWarning("unknown culture '" + o.culture + "'; using " + Culture::Current().Name());

  ProjectSettings settings;
  settings.Load((fs::path(o.contentDir) / "project.json").string());
  ProjectSettings::SetCurrent(settings);

  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(o.dataDir));

  AssetDatabase content(o.contentDir);
  JsonSceneSource scenes(content);

  World::Settings ws;
  ws.fixedDeltaTime = settings.fixedDeltaTime;
  ws.seed = o.seed;
  World world(ws);
  world.SetSceneSource(&scenes);
  TweenSystem tweens(world);

  Display::Options displayOptions;
  displayOptions.width = o.width;
  displayOptions.height = o.height;
  displayOptions.headless = o.headless;
  std::unique_ptr<Display> display = Display::Create(displayOptions);
  display->SetPauseCallback([&world](bool paused) { world.SendApplicationPause(paused); });
  RenderSystem renderer(world, *display);
  CaptureOptions capture;
  capture.lastFramePath = o.screenshot;
  capture.every = o.screenshotEvery;
  capture.everyDir = o.screenshotDir;
  renderer.SetCapture(capture);
  AnimatorSystem animators(world);
  SkeletonSystem skeletons(world);

  std::string first = !o.scene.empty() ? o.scene : (settings.scenes.empty() ? std::string() : settings.scenes.front());
  if (first.empty()) {
    Debug::LogWarning("the project lists no scenes; running an empty world");
  } else if (world.LoadScene(first)) {
    world.ApplyPendingLoad();
  }

  const bool headless = display->headless();
  const float frameTime = 1.0f / 60.0f;
  int64_t frame = 0;
  auto last = std::chrono::steady_clock::now();
  while (!world.quitRequested() && (o.frames < 0 || frame < o.frames)) {
    if (headless) {
      world.Tick(frameTime);
    } else {
      auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      world.Tick(dt);
    }
    ++frame;
    if (o.frames < 0 && headless) break;  // nothing to show yet without a scene
  }
  if (!o.dumpScene.empty()) {
    std::ofstream out(o.dumpScene);
    if (out) DumpScene(out);
    else Debug::LogError("--dump-scene: cannot write " + o.dumpScene);
  }
  if (!o.screenshot.empty() && renderer.WriteLastFrame()) Debug::Log("zandrik: last frame written to " + o.screenshot);
  Debug::Log("zandrik: ran " + std::to_string(frame) + " frames");
  return 0;
}
