#include "app/GameApp.h"

#include <algorithm>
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
// Mirrors the log into zandrik.log in the data folder. A fixed-step run stamps
// each line with its frame, so two runs of the same input compare line by line.
// Lines of a message after its first are indented: only the log starts lines.
class LogFile {
 public:
  LogFile(const std::string& dir, const World* fixedStepWorld) : _world(fixedStepWorld) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    _path = fs::path(dir) / "zandrik.log";
    _out.open(_path, std::ios::app);
    if (!_out) {
      Debug::LogWarning("cannot write " + _path.string() + "; logging to standard error only");
      return;
    }
    _sink = Debug::AddSink([this](LogLevel level, std::string_view line) {
      std::lock_guard lock(_mutex);
      std::time_t now = std::time(nullptr);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
      const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
      _out << stamp << ' ';
      // The frame count belongs to the main thread; a loader thread's line goes without.
      if (_world && std::this_thread::get_id() == _mainThread) _out << "frame " << _world->frameCount() << ' ';
      _out << tag << ' ';
      for (char c : line) {
        _out << c;
        if (c == '\n') _out << "    ";
      }
      _out << '\n';
      _out.flush();
    });
  }
  ~LogFile() {
    if (_sink) Debug::RemoveSink(_sink);
  }
  const fs::path& path() const { return _path; }

 private:
  const World* _world;
  const std::thread::id _mainThread = std::this_thread::get_id();
  fs::path _path;
  std::ofstream _out;
  std::mutex _mutex;
  int _sink = 0;
};

// The terminal gets what needs a reader: warnings and errors. The game's own
// lines (records, "Fetching data...") stay in zandrik.log, and so do lines
// marked expected (without a remote address the failed fetch is the shipped
// offline start, not a fault).
class TerminalLog {
 public:
  TerminalLog() {
    Debug::SetQuiet(true);
    _sink = Debug::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Info) return;
      if (Debug::LineIsExpected()) return;
      std::lock_guard lock(_mutex);
      std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "warning: ", static_cast<int>(line.size()),
                   line.data());
    });
  }
  ~TerminalLog() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }

 private:
  std::mutex _mutex;
  int _sink = 0;
};

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// A fixed-step run applies a remote fetch this many frames after it began
// (waiting for it there if need be), so its effects land on the same frame in
// every run.
constexpr int kRemoteFetchFrames = 30;

// Without a display and without anything asked of it, the game shows what it
// does: level 1 played by its replay on a fresh data folder, a picture every
// second and one just before each press of a button (the end-of-level panel),
// and a short account at the end.
struct DemoPicture {
  int64_t frame;
  std::string what;
};

bool PrepareDemo(AppOptions& o, std::vector<DemoPicture>& presses) {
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
  if (std::optional<Replay> r = Replay::Load(o.replay))
    for (const ReplayEvent& e : r->events())
      // Replay frame F runs as the run's frame F + 1: frame F is the last one
      // drawn before the press.
      if (e.type == ReplayEvent::Type::Click && e.frame > 0) {
        const std::string button = e.path.substr(e.path.rfind('/') + 1);
        presses.push_back({e.frame, e.path.find("EndGame") != std::string::npos
                                        ? "the end-of-level panel, before " + button + " is pressed"
                                        : "before " + button + " is pressed"});
      }
  return true;
}

// The level numbers of the account are the player's, as the level label
// shows them ("关卡 1" is stored level 0).
void ReportDemo(const AppOptions& o, int64_t frames, const std::vector<DemoPicture>& presses, bool remoteSet,
                const fs::path& logPath) {
  std::ifstream events(fs::path(o.dataDir) / "analytics.jsonl");
  std::string line;
  bool finished = false;
  while (std::getline(events, line))
    if (line.find("\"level_complete\"") != std::string::npos) finished = true;
  const int stored = PlayerPrefs::GetInt("level", 0);
  std::printf("zandrik: played level 1 headless by its replay (%lld frames, %.1f s of play)\n",
              static_cast<long long>(frames), frames / 60.0);
  std::printf("  level 1 finished: %s; the next level to play is level %d\n", finished ? "yes" : "no", stored + 1);
  std::printf("  coins: %d (a new player starts with 100)\n", PlayerPrefs::GetInt("total-coin", 100));
  std::printf("  remote configuration: %s\n",
              remoteSet ? "fetched from the address given (see the log)" : "none set, built-in values");
  std::printf("  pictures: one a second in %s; the last frame in %s\n", o.screenshotDir.c_str(), o.screenshot.c_str());
  for (const DemoPicture& p : presses)
    std::printf("    frame_%06lld.png: %s\n", static_cast<long long>(p.frame), p.what.c_str());
  std::printf("  data folder (store, events): %s; log: %s\n", o.dataDir.c_str(), logPath.string().c_str());
}

// Every object of every loaded scene: zero is a world with nothing to run.
size_t LoadedObjects() {
  size_t n = 0;
  for (Scene* s : detail::LoadedScenes()) n += s->objects().size();
  return n;
}

std::string SceneList(const std::vector<std::string>& scenes) {
  std::string list;
  for (const std::string& s : scenes) list += (list.empty() ? "" : ", ") + s;
  return list.empty() ? std::string("(none)") : list;
}

bool WriteDump(const std::string& path) {
  std::ofstream out(path);
  if (out) DumpScene(out);
  if (!out) {
    Debug::LogError("--dump-scene: cannot write " + path);
    return false;
  }
  return true;
}
}  // namespace

int RunGame(const AppOptions& given) {
  AppOptions o = given;
  // The display comes first: without one, a run that asks for nothing is the demo.
  Display::Options displayOptions;
  displayOptions.width = o.width;
  displayOptions.height = o.height;
  displayOptions.headless = o.headless;
  TerminalLog terminal;
  std::unique_ptr<Display> display = Display::Create(displayOptions);
  const bool headless = display->headless();
  std::vector<DemoPicture> presses;
  const bool demo = headless && o.nothingAsked && PrepareDemo(o, presses);

  DateTime clockStart;
  if (!o.clock.empty() && DateTime::TryParseIso(o.clock, clockStart)) DateTime::SetClock(clockStart);

  ProjectSettings settings;
  settings.Load((fs::path(o.contentDir) / "project.json").string());
  ProjectSettings::SetCurrent(settings);
  // The content folder outlives the world: assets die with it.
  AssetDatabase content(o.contentDir);
  JsonSceneSource scenes(content);

  // What to run: a scene of the project. A run that cannot start writes nothing.
  const std::string first = !o.scene.empty() ? o.scene : (settings.scenes.empty() ? std::string() : settings.scenes.front());
  if (first.empty()) {
    Debug::LogError("project.json: scenes: the project lists no scenes; there is nothing to run");
    return 1;
  }
  if (!scenes.Has(first)) {
    Debug::LogError("--scene: there is no scene '" + first + "' in " + o.contentDir +
                    "/project.json; the scenes are: " + SceneList(settings.scenes));
    return 2;
  }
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
  LogFile logFile(o.dataDir, headless ? &world : nullptr);

  if (!o.culture.empty() && !Culture::SetCurrent(o.culture))
    Debug::LogWarning("unknown culture '" + o.culture + "'; using " + Culture::Current().Name());

  PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(o.dataDir));

  EmbeddedServices services(world, o.contentDir, o.dataDir);
  if (!o.remoteConfig.empty()) services.SetRemoteConfigAddress(o.remoteConfig);
  services.SetHasDisplay(!headless);
  EmbeddedAds ads(world, AdsNetworkSettings::Load(
                             !o.adsSettings.empty() ? o.adsSettings : (fs::path(o.contentDir) / "settings" / "ads.json").string()));

  if (headless) {
    // Fixed steps: what the services report, and when, is part of the run.
    services.analytics().SetFrameSource([&world] { return world.frameCount(); });
    services.attribution().SetFrameSource([&world] { return world.frameCount(); });
    services.remoteConfig().SetDeliverAfterFrames(kRemoteFetchFrames);
  }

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
  for (const DemoPicture& p : presses) capture.atFrames.push_back(p.frame);
  std::sort(capture.atFrames.begin(), capture.atFrames.end());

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

  if (world.LoadScene(first)) world.ApplyPendingLoad();
  if (LoadedObjects() == 0) {
    Debug::LogError("scenes/" + first + ".json: the first scene is missing, unreadable or empty; there is nothing to run");
    world.RemoveSystem(&text);
    text.SetDisplay(nullptr);
    return 1;
  }

  int64_t frames = o.frames;
  if (frames < 0 && replay) frames = replay->frameCount();
  if (frames < 0 && headless) frames = 60 * 10;  // a headless run without an end plays ten seconds
  if (replay) input.PlayReplay(std::move(*replay));
  // Headless, no one sees a frame that is not written: only those are drawn.
  capture.drawOnlyCaptured = headless;
  capture.lastFrame = frames < 0 ? -1 : world.frameCount() + frames;
  renderer.SetCapture(capture);

  // Dumps after frames the run reaches; without --dump-at, one at the end.
  size_t nextDump = 0;
  auto dumpDue = [&](int64_t frame) { return nextDump < o.dumpAt.size() && o.dumpAt[nextDump] == frame; };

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
    for (; dumpDue(frame); ++nextDump)
      if (WriteDump(FileForFrame(o.dumpScene, frame))) Debug::Log("zandrik: scene tree written to " + FileForFrame(o.dumpScene, frame));
  }
  for (; nextDump < o.dumpAt.size(); ++nextDump)
    Debug::LogWarning("--dump-at: the run ended after " + std::to_string(frame) + " frames, before frame " +
                      std::to_string(o.dumpAt[nextDump]) + "; no dump for it");

  if (!o.recordReplay.empty()) {
    if (input.StopRecording().Save(o.recordReplay)) Debug::Log("zandrik: input recorded to " + o.recordReplay);
  }
  if (!o.screenshot.empty() && renderer.WriteLastFrame()) Debug::Log("zandrik: last frame written to " + o.screenshot);
  if (!o.dumpScene.empty() && o.dumpAt.empty()) WriteDump(o.dumpScene);
  Debug::Log("zandrik: ran " + std::to_string(frame) + " frames");
  if (demo) ReportDemo(o, frame, presses, !services.remoteConfig().address().empty(), logFile.path());
  // Glyph textures belong to the display: let go of them before it closes.
  world.RemoveSystem(&text);
  text.SetDisplay(nullptr);
  return 0;
}
