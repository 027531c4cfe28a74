// Fixtures of the game-flow tests: a world with the systems the controller
// uses, a memory store, recording analytics and attribution services, level
// scenes made in code, and a small first scene built in code around a
// GameController (the layers, the curtain, the boot bar, the guide, the pause
// panel), its fields set through the registry as scene data would set them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Modules.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/store/MemoryPrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "platform/analytics.h"
#include "platform/runtime.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/device.h"
#include "platform/runtime/ui.h"
#include "platform/skeleton.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/services/AdsTestSupport.h"

inline void RegisterFlowTestTypes() {
  RegisterAllTypes();
}

struct RecordedEvent {
  std::string name;  // the analytics event's name, or the attribution event's token
  std::map<std::string, std::string> parameters;
};

// Every analytics event reported while it lives.
class RecordingAnalytics final : public AnalyticsService {
 public:
  RecordingAnalytics() : _previous(Current()) { SetCurrent(this); }
  ~RecordingAnalytics() override { SetCurrent(_previous); }

  void LogEvent(std::string_view name) override { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
    RecordedEvent e{std::string(name), {}};
    for (const AnalyticsParameter& p : parameters)
      e.parameters[p.name] = p.isText() ? std::get<std::string>(p.value) : std::to_string(std::get<double>(p.value));
    events.push_back(std::move(e));
  }
  const AnalyticsSettings& settings() const override { return _settings; }

  int Count(const std::string& name) const {
    int n = 0;
    for (const RecordedEvent& e : events) n += e.name == name ? 1 : 0;
    return n;
  }
  const RecordedEvent* Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  std::vector<RecordedEvent> events;

 private:
  AnalyticsService* _previous;
  AnalyticsSettings _settings;
};

// Every attribution event tracked while it lives; each catalogue key the flow
// uses has a token of its own.
class RecordingAttribution final : public AttributionService {
 public:
  static constexpr const char* kLevelStart = "lvl001";
  static constexpr const char* kMenuGo = "go0001";

  RecordingAttribution() : _previous(Current()) {
    _settings.eventTokens = {{"level_start", kLevelStart}, {"menu_go", kMenuGo}};
    SetCurrent(this);
  }
  ~RecordingAttribution() override { SetCurrent(_previous); }

  void Start(const AttributionConfig&) override { _started = true; }
  bool started() const override { return _started; }
  void TrackEvent(const AttributionEvent& event) override {
    RecordedEvent e{event.token, {}};
    for (auto& [k, v] : event.callbackParameters) e.parameters[k] = v;
    tracked.push_back(std::move(e));
  }
  void TrackAdRevenue(const AttributionAdRevenue&) override {}
  const AttributionSettings& settings() const override { return _settings; }

  std::vector<RecordedEvent> tracked;

 private:
  AttributionService* _previous;
  AttributionSettings _settings;
  bool _started = false;
};

// Level scenes made in code: each holds one root object named "Level <name>".
class CodeScenes final : public SceneSource {
 public:
  explicit CodeScenes(std::vector<std::string> names) : _names(std::move(names)) {}
  bool Has(std::string_view name) const override { return BuildIndex(name) >= 0; }
  int BuildIndex(std::string_view name) const override {
    for (size_t i = 0; i < _names.size(); ++i)
      if (_names[i] == name) return static_cast<int>(i);
    return -1;
  }
  int Count() const override { return static_cast<int>(_names.size()); }
  std::unique_ptr<ParsedScene> Parse(const std::string& name) override {
    auto p = std::make_unique<ParsedScene>();
    p->name = name;
    return p;
  }
  void Build(const ParsedScene& parsed, Scene& into) override {
    World::Current()->CreateObject("Level " + parsed.name, nullptr, &into);
  }

 private:
  std::vector<std::string> _names;
};

// The pieces of the code-built first scene, for the tests to look at.
struct FlowScene {
  GameController* controller = nullptr;
  GameObject* house = nullptr;
  GameObject* menu = nullptr;
  GameObject* controls = nullptr;
  GameObject* loading = nullptr;
  Image* curtain = nullptr;
  GameObject* character = nullptr;
  GameObject* gear = nullptr;
  GameObject* boot = nullptr;
  Slider* bar = nullptr;
  Animator* guide = nullptr;
  Text* guideText = nullptr;
  Text* coin = nullptr;
  Text* level = nullptr;
  Animator* pause = nullptr;
  UIButton* pauseButton = nullptr;
  UIButton* continueButton = nullptr;
  UIButton* restartButton = nullptr;
  UIButton* giveUpButton = nullptr;
  UIButton* goButton = nullptr;
  GameObject* rate = nullptr;
};

class FlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 100.0f;  // small frames keep timings tight

  FlowTest() : content(ZK_SOURCE_CONTENT_DIR) {
    RegisterFlowTestTypes();
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    Time::SetTimeScale(1);
  }
  ~FlowTest() override { PlayerPrefs::SetStore(MakeMemoryPrefsStore()); }

  void SetUp() override {
    world.SetSceneSource(&scenes);
    world.ResetActiveScene("Main");
  }

  // A catalogue of `n` rows; row i names scene `prefix` + i.
  LevelConfig* Catalogue(int n, const std::string& prefix = "") {
    catalogue.TotalLevels.clear();
    for (int i = 0; i < n; ++i) catalogue.TotalLevels.push_back({"Level " + std::to_string(i + 1), prefix + std::to_string(i)});
    return &catalogue;
  }

  static void Set(Object* obj, const char* field, const Value& v) {
    std::string why;
    EXPECT_TRUE(TypeRegistry::Global().SetField(obj, field, v, why)) << field << ": " << why;
  }
  static void Set(Object* obj, const char* field, Object* target) { Set(obj, field, Value::MakeObject(target)); }

  static GameObject* Ui(const char* name, Transform* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    go->SetActive(active);
    return go;
  }
  static UIButton* Button(const char* name, Transform* parent) {
    GameObject* go = Ui(name, parent);
    go->AddComponent<Image>();
    return go->AddComponent<UIButton>();
  }
  const AnimatorController* Controller(const char* path) {
    const auto* c = Assets::Load<AnimatorController>(path);
    EXPECT_NE(c, nullptr) << path;
    return c;
  }

  // Builds the first scene around a GameController, with the level catalogue
  // `config`; `configure` may set more fields before anything wakes.
  FlowScene BuildFirstScene(const LevelConfig* config, const CharacterConfig* heroes = nullptr,
                            const std::function<void(GameController*)>& configure = {}) {
    FlowScene s;
    world.BeginBuild();
    GameObject* root = GameObject::Create("GameController");
    s.controller = root->AddComponent<GameController>();
    Transform* r = root->transform();
    s.house = GameObject::Create("House");
    s.menu = Ui("Menu", r, false);
    s.goButton = Button("Go", s.menu->transform());
    s.coin = Ui("Coin", s.menu->transform())->AddComponent<Text>();
    s.controls = Ui("Controls", r);
    s.level = Ui("Level", s.controls->transform())->AddComponent<Text>();
    s.pauseButton = Button("Pause", s.controls->transform());
    s.loading = Ui("Loading", r, false);
    s.curtain = Ui("Curtain", s.loading->transform())->AddComponent<Image>();
    s.curtain->SetFillMethod(FillMethod::Vertical);
    s.character = Ui("Character", s.loading->transform(), false);
    s.gear = Ui("Gear", s.loading->transform(), false);
    s.boot = Ui("Boot", r, false);
    s.bar = Ui("Bar", s.boot->transform())->AddComponent<Slider>();
    GameObject* guide = Ui("Guide", r);
    guide->AddComponent<Image>();
    s.guide = guide->AddComponent<Animator>();
    s.guide->SetController(Controller("animators/guide.json"));
    s.guideText = Ui("Text", guide->transform())->AddComponent<Text>();
    GameObject* pause = Ui("PausePanel", r, false);
    s.pause = pause->AddComponent<Animator>();
    s.pause->SetController(Controller("animators/pause.json"));
    s.pause->SetUseUnscaledTime(true);
    Ui("Dim", pause->transform())->AddComponent<Image>();
    GameObject* window = Ui("Window", pause->transform());
    window->AddComponent<Image>();
    s.continueButton = Button("Continue", window->transform());
    s.restartButton = Button("Restart", window->transform());
    s.giveUpButton = Button("GiveUp", window->transform());
    s.rate = Ui("Rate", r, false);

    GameController* gc = s.controller;
    Set(gc, "_config", Value::MakeAsset(config));
    if (heroes) Set(gc, "_cfCharacter", Value::MakeAsset(heroes));
    Set(gc, "_uiMenu", s.menu);
    Set(gc, "_uiController", s.controls);
    Set(gc, "_myHouse", s.house);
    Set(gc, "_imgBGLoading", s.curtain);
    Set(gc, "_objCharacter", s.character);
    Set(gc, "_objGear", s.gear);
    Set(gc, "_animGuide", s.guide);
    Set(gc, "_txtGuide", s.guideText);
    Set(gc, "_txtCoin", s.coin);
    Set(gc, "_btnGo", s.goButton);
    Set(gc, "_panelRate", s.rate);
    Set(gc, "_btnContinue", s.continueButton);
    Set(gc, "_btnRestart", s.restartButton);
    Set(gc, "_btnGiveUp", s.giveUpButton);
    Set(gc, "_btnPause", s.pauseButton);
    Set(gc, "_animPause", s.pause);
    Set(gc, "_txtLevel", s.level);
    Set(gc, "_slideLoading", s.bar);
    if (configure) configure(gc);
    world.EndBuild();
    return s;
  }

  // Runs whole frames for `seconds` of real time.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  // Runs frames until `done` holds (at most `limit` seconds); the time it took.
  double RunUntil(const std::function<bool()>& done, double limit = 10.0) {
    double t = 0;
    while (!done() && t < limit) {
      world.Tick(kFrame);
      t += kFrame;
    }
    return t;
  }
  // The same, sleeping a millisecond per frame: background loads parse on a
  // worker thread and need real time to finish.
  double RunUntilLoaded(const std::function<bool()>& done, double limit = 5.0) {
    double t = 0;
    while (!done() && t < limit) {
      world.Tick(kFrame);
      t += kFrame;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return t;
  }
  // Lets the boot routine load the first level and take its screen away.
  void Boot() { Run(2.3); }

  std::string ActiveScene() { return world.activeScene() ? world.activeScene()->name() : std::string(); }

  LogCapture log;
  AssetDatabase content;
  RecordingAnalytics analytics;
  RecordingAttribution attribution;
  CodeScenes scenes{{"0", "1", "2", "3", "4", "5", "6", "7", "29", "Lvl0", "Lvl1", "Lvl2", "Lvl3"}};
  World world;
  TweenSystem tweens{world};
  AnimatorSystem animators{world};
  LevelConfig catalogue;
};

// A flow test with the quick advert network and the advert controller on an
// object of its own. StartAds makes both (after the first scene is built);
// StopAds, which the fixture's destructor calls before anything else goes,
// destroys the controller's object and runs a frame so that it is gone
// before the network is.
class AdsFlowTest : public FlowTest {
 protected:
  void StartAds() {
    net = std::make_unique<EmbeddedAds>(world, QuickAdsSettings());
    ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  }
  // Sits through the rewarded advert on the screen (its one-second countdown)
  // and closes it, then runs `after` seconds more.
  void WatchAdToTheEnd(double after) {
    ASSERT_TRUE(net->showing());
    Run(1.1);
    ASSERT_TRUE(net->CloseFullScreen());
    Run(after);
  }
  void StopAds() {
    if (ads) Object::Destroy(ads->gameObject());
    ads = nullptr;
    world.Tick(kFrame);
  }

  std::unique_ptr<EmbeddedAds> net;
  AdsManager* ads = nullptr;
};
