// LevelRun: the game as the executable runs it headless: the shipped content,
// the first scene, the data folder's store and event files, every engine
// system the game runs (the renderer and the user interface included; like
// the executable headless, frames nobody captures are not drawn), and a
// replay in place of the devices. The replay test and bench_levels drive it
// one frame at a time.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Modules.h"
#include "engine/ads/EmbeddedAds.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/services/EmbeddedServices.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/store/SqlitePrefsStore.h"
#include "engine/text/TextSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/player/StickmanCtrl.h"
#include "platform/runtime.h"
#include "platform/runtime/palette.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/ui.h"
#include "platform/skeleton.h"

class LevelRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  static void RegisterTypes() { RegisterAllTypes(); }

  // The content folder of the source tree (benchmarks are built without the
  // tests' definition, so it is also found from this file's own path).
  static std::string ContentDir() {
#ifdef ZK_SOURCE_CONTENT_DIR
    return ZK_SOURCE_CONTENT_DIR;
#else
    return (std::filesystem::path(__FILE__).parent_path() / "../../../content").lexically_normal().string();
#endif
  }

  // The levels of the level catalogue, as the stored "level" numbers that play
  // them (0 for the first row). Every catalogued level has its scene and its
  // replay, so the tests and the benchmark take their list from here.
  static std::vector<int> CataloguedLevels() {
    std::vector<int> out;
    std::ifstream file(ContentDir() + "/catalogues/levels.json");
    const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
    if (doc.is_discarded()) return out;
    const auto rows = doc.value("fields", nlohmann::json::object()).value("TotalLevels", nlohmann::json::array());
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(static_cast<int>(i));
    return out;
  }

  // A fresh run on `dataDir`: the store there (or, with `memoryStore`, one
  // that lives only for the run), and the stored "level" set to `level`
  // before the first scene starts (what `zandrik prefs set level N` leaves in
  // a new data folder).
  LevelRun(const std::string& dataDir, int level, bool memoryStore = false) : _dataDir(dataDir) {
    RegisterTypes();
    _settings.Load(ContentDir() + "/project.json");
    ProjectSettings::SetCurrent(_settings);
    std::filesystem::create_directories(dataDir);
    PlayerPrefs::SetStore(memoryStore ? MakeMemoryPrefsStore() : SqlitePrefsStore::OpenOrFallback(dataDir));
    PlayerPrefs::SetInt("level", level);
    Time::SetTimeScale(1);

    World::Settings ws;
    ws.fixedDeltaTime = _settings.fixedDeltaTime;
    ws.seed = 1;
    _world = std::make_unique<World>(ws);
    _world->SetSceneSource(&_scenes);
    _services = std::make_unique<EmbeddedServices>(*_world, ContentDir(), dataDir);
    _world->AddSystem(&_input);
    _physics = std::make_unique<PhysicsSystem>(*_world, _settings);
    _tweens = std::make_unique<TweenSystem>(*_world);
    _animators = std::make_unique<AnimatorSystem>(*_world);
    _skeletons = std::make_unique<SkeletonSystem>(*_world);
    _world->AddSystem(&_audio);
    _render = std::make_unique<RenderSystem>(*_world, *_display);
    CaptureOptions capture;
    capture.drawOnlyCaptured = true;
    _render->SetCapture(capture);
    _text = std::make_unique<TextSystem>(TextSystem::Settings::FromEnvironment(ContentDir()));
    _text->SetDisplay(_display.get());
    _world->AddSystem(_text.get());
    _ui = std::make_unique<UiSystem>(*_world, _render.get());
    _input.SetScreenSize(_display->width(), _display->height());
  }

  ~LevelRun() {
    for (Scene* s : _world->loadedScenes())
      for (GameObject* go : s->GetRootGameObjects()) Object::Destroy(go);
    _world->Tick(kFrame);
    _ui.reset();
    _world->RemoveSystem(_text.get());
    _text->SetDisplay(nullptr);
    _text.reset();
    _render.reset();
    _world->RemoveSystem(&_audio);
    _skeletons.reset();
    _animators.reset();
    _tweens.reset();
    _physics.reset();
    _world->RemoveSystem(&_input);
    _ads.reset();
    _services.reset();
    _world.reset();
    PlayerPrefs::SetStore(nullptr);
    Time::SetTimeScale(1);
  }

  // The advert network of the executable, from `settingsPath` (the shipped
  // content/settings/ads.json when empty). Without it the run has no adverts,
  // as the level replays were recorded. Call before Boot.
  void EnableAds(const std::string& settingsPath = "") {
    _ads = std::make_unique<EmbeddedAds>(
        *_world, AdsNetworkSettings::Load(settingsPath.empty() ? ContentDir() + "/settings/ads.json" : settingsPath));
  }
  EmbeddedAds* ads() { return _ads.get(); }
  // The remote configuration, the notifications and the other services of the run.
  EmbeddedServices& services() { return *_services; }

  // Loads the first scene of the project (the game boots from it).
  bool Boot() {
    if (_settings.scenes.empty() || !_world->LoadScene(_settings.scenes.front())) return false;
    _world->ApplyPendingLoad();
    return true;
  }

  // Plays `path` from the next frame; false (reason logged) for a bad file.
  bool PlayReplay(const std::string& path) {
    std::optional<Replay> replay = Replay::Load(path);
    if (!replay) return false;
    _frames = replay->frameCount();
    _input.PlayReplay(std::move(*replay));
    return true;
  }
  int64_t replayFrames() const { return _frames; }
  bool replayFinished() const { return _input.replayFinished(); }

  void Tick() { _world->Tick(kFrame); }

  World& world() { return *_world; }
  InputSystem& input() { return _input; }
  UiSystem& ui() { return *_ui; }
  RenderSystem& render() { return *_render; }
  const std::string& dataDir() const { return _dataDir; }
  std::string ActiveScene() { return _world->activeScene() ? _world->activeScene()->name() : std::string(); }
  // The level's runner, once its scene is loaded.
  StickmanCtrl* Runner() { return FindObjectOfType<StickmanCtrl>(); }

 private:
  std::string _dataDir;
  ProjectSettings _settings;
  AssetDatabase _content{ContentDir()};
  JsonSceneSource _scenes{_content};
  std::unique_ptr<World> _world;
  std::unique_ptr<EmbeddedServices> _services;
  std::unique_ptr<EmbeddedAds> _ads;
  InputSystem _input;
  std::unique_ptr<PhysicsSystem> _physics;
  std::unique_ptr<TweenSystem> _tweens;
  std::unique_ptr<AnimatorSystem> _animators;
  std::unique_ptr<SkeletonSystem> _skeletons;
  AudioSystem _audio;
  std::unique_ptr<Display> _display = Display::CreateHeadless(1280, 720);
  std::unique_ptr<RenderSystem> _render;
  std::unique_ptr<TextSystem> _text;
  std::unique_ptr<UiSystem> _ui;
  int64_t _frames = 0;
};
