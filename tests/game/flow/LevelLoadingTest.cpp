// Level loading and transitions: the boot routine and its bar, the loading
// curtain with built-in and remote timings, the level scene rule, entering
// play, and the rate panel of the level-load routine.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/services/EmbeddedRemoteConfig.h"
#include "game/services/RemoteConfigCtrl.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace fs = std::filesystem;

TEST_F(FlowTest, BootShowsItsBarLoadsTheStoredLevelAndEntersPlay) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  // The menu is switched on by hand so that finding it inactive after the load shows that booting
  // hides it.
  s.menu->SetActive(true);
  world.Tick(kFrame);
  EXPECT_TRUE(s.boot->activeSelf());
  EXPECT_EQ(s.bar->value(), 0.0f);
  EXPECT_EQ(analytics.Count("level_start"), 0);

  const double loaded = RunUntil([&] { return ActiveScene() == "0"; });
  EXPECT_NEAR(loaded, 0.1, 0.03) << "the level loads 0.1 s after start";
  EXPECT_FALSE(s.menu->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_EQ(s.level->text(), "关卡 1");
  ASSERT_EQ(analytics.Count("level_start"), 1);
  EXPECT_EQ(analytics.Last("level_start")->parameters, (std::map<std::string, std::string>{{"level", "0"}}));
  ASSERT_EQ(attribution.tracked.size(), 1u);
  EXPECT_EQ(attribution.tracked[0].name, RecordingAttribution::kLevelStart);
  EXPECT_EQ(attribution.tracked[0].parameters.at("level"), "0");

  Run(1.0);
  // The fill starts at the load, not at the start of the run: at 1.1 s the bar is at (1.1 - 0.1) /
  // 2 = 0.5, and it is full at 0.1 + 2 = 2.1 s, when the boot screen goes.
  EXPECT_NEAR(s.bar->value(), 0.5, 0.03) << "the bar fills over two seconds, whatever the load does";
  EXPECT_TRUE(s.boot->activeSelf());
  const double hidden = RunUntil([&] { return !s.boot->activeSelf(); });
  EXPECT_NEAR(loaded + 1.0 + hidden, 2.1, 0.04);
  EXPECT_NEAR(s.bar->value(), 1.0, 0.01);
}

// A respawn holds the pause button; when the level is replaced meanwhile (a
// skip, the next level) its sequence goes with the runner and never lets go,
// so entering play frees the button.
TEST_F(FlowTest, EnteringPlayFreesThePauseButtonARespawnHeld) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  RunUntil([&] { return ActiveScene() == "0"; });
  struct Case {
    const char* way;
    std::function<void()> load;
  };
  for (const Case& c : {Case{"under the curtain", [&] { s.controller->OnZoGame(); }},
                        Case{"behind the fish-eye", [&] { s.controller->OnLoadLevel(); }}}) {
    // Booting has already sent one level_start, and the second case follows the first, so each
    // case waits for one more than the count it began with.
    const int started = analytics.Count("level_start");
    // Set by hand in place of a respawn, and again for each case because the previous load has
    // cleared it.
    s.controller->CancelPause = true;
    c.load();
    RunUntil([&] { return analytics.Count("level_start") > started; });
    EXPECT_FALSE(s.controller->CancelPause) << c.way;
  }
}

TEST(LevelSceneRule, NumberedScenesOrCatalogueScenesRepeatingPastTheEnd) {
  LogCapture log;
  LevelConfig thirty, four;
  // The rows carry names unlike the numbers, so a result such as "10" can only come from the level
  // number and not from the row.
  for (int i = 0; i < 30; ++i) thirty.TotalLevels.push_back({"L", "Numbered" + std::to_string(i)});
  for (const char* scene : {"Intro", "Cave", "Sky", "Castle"}) four.TotalLevels.push_back({"L", scene});
  struct Case {
    const LevelConfig* config;
    int level;
    bool swap;
    std::string scene;
  };
  // Both rules wrap by the number of rows. Without the swap the wrapped number is itself the scene
  // name: 100 % 30 gives "10". With it the number picks a row: 9 % 4 is 1, which is "Cave".
  for (const Case& c : {Case{&thirty, 0, false, "0"}, Case{&thirty, 29, false, "29"}, Case{&thirty, 30, false, "0"},
                        Case{&thirty, 100, false, "10"}, Case{&four, 3, true, "Castle"}, Case{&four, 4, true, "Intro"},
                        Case{&four, 3, false, "3"}, Case{&four, 9, true, "Cave"}})
    EXPECT_EQ(GameController::LevelSceneName(c.config, c.level, c.swap), c.scene)
        << "level " << c.level << (c.swap ? " swapped" : "");
  // Levels past the end are normal play, so wrapping must not log anything. This has to be checked
  // before the broken cases below add their lines.
  EXPECT_TRUE(log.lines().empty()) << log.Dump();

  // Broken data is reported and plays the first level instead of dividing by zero.
  LevelConfig empty;
  EXPECT_EQ(GameController::LevelSceneName(&empty, 4, false), "0");
  EXPECT_EQ(GameController::LevelSceneName(nullptr, 4, true), "0");
  EXPECT_EQ(log.Count(LogLevel::Error, {"level catalogue is missing or has no rows"}), 2);
  // In C++ -3 % 4 is -3, which is no row index, so a negative level needs its own rule: it is
  // reported and plays row 0.
  EXPECT_EQ(GameController::LevelSceneName(&four, -3, true), "Intro");
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"stored level -3 is negative"}));
}

TEST_F(FlowTest, PastTheEndOfTheCatalogueTheLevelsRepeatWhileTheLabelCounts) {
  struct Case {
    int stored;
    bool swap;
    std::string scene, label;
  };
  // Only the scene wraps. Stored level 33 with 30 rows plays row 33 % 30 = 3, "Lvl3", while the
  // label shows 33 + 1 = 34 and the analytics event keeps the plain 33.
  for (const Case& c : {Case{29, false, "29", "关卡 30"}, Case{30, false, "0", "关卡 31"}, Case{33, true, "Lvl3", "关卡 34"}}) {
    SCOPED_TRACE(c.scene);
    // The previous case leaves its level scene active and its objects alive. Going back to "Main",
    // destroying the roots and ticking once gives the next case a fresh start.
    world.ResetActiveScene("Main");
    for (Scene* sc : world.loadedScenes())
      for (GameObject* go : sc->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    // The level is stored before the scene is built and booted, since booting loads whichever
    // level is stored then.
    PlayerPrefs::SetInt("level", c.stored);
    FlowScene s = BuildFirstScene(Catalogue(30, "Lvl"),
                                  nullptr, [&](GameController* gc) { Set(gc, "_isSwapLevel", Value::MakeBool(c.swap)); });
    Boot();
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(s.level->text(), c.label);
    EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), std::to_string(c.stored));
  }
}

namespace {
// When a curtain's action ran and when its screen was released, seconds after it began.
struct CurtainTimes {
  // Both times start at -1, which no expected time is near, so an action that never ran fails the
  // comparison.
  double action = -1, release = -1;
  float fillAtAction = -1;
  // The second flag starts as true, so a run in which the sampling moment was missed fails instead
  // of passing unnoticed.
  bool figuresAtAction = false, figuresAfterHold = true;
};
}  // namespace

class CurtainTest : public FlowTest {
 protected:
  // The scene objects, RemoteConfigCtrl among them, are destroyed and given a tick before the
  // remote service is released, so the service outlasts its user.
  void TearDown() override {
    for (Scene* sc : world.loadedScenes())
      for (GameObject* go : sc->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    remote.reset();
  }

  // Runs one curtain from start to release and notes when things happen. holdEnd is the time at
  // which the figures should disappear, in seconds from the call. The action sees the time before
  // its own tick was added, so it can read one frame early, which the callers' tolerances allow
  // for.
  CurtainTimes Measure(FlowScene& s, double holdEnd) {
    CurtainTimes t;
    double now = 0;
    // The action writes to locals of this method, so it has to run before the screen is released
    // and the loop ends.
    s.controller->OnShowLoading([&] {
      t.action = now;
      t.fillAtAction = s.curtain->fillAmount();
      t.figuresAtAction = s.character->activeSelf() && s.gear->activeSelf();
    });
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_EQ(s.curtain->fillAmount(), 0.0f);
    // The limit of 10 s ends the loop when a curtain never lets go; the release time then fails in
    // the caller.
    while (s.loading->activeSelf() && now < 10) {
      world.Tick(kFrame);
      now += kFrame;
      // Samples just after the hold: for holdEnd 1.8 that is between 1.83 and 1.85 s. The window
      // is 0.02 s wide, so a frame must be shorter than that to be sure of landing in it.
      if (now > holdEnd + 0.03 && now < holdEnd + 0.05) t.figuresAfterHold = s.character->activeSelf() || s.gear->activeSelf();
    }
    t.release = now;
    EXPECT_EQ(s.curtain->fillAmount(), 0.0f) << "uncovered again";
    return t;
  }

  // A remote document in a scratch file, fetched by a running controller.
  void ServeRemote(const std::string& body) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep runs side by side, and tests in one run, from sharing
    // a file.
    file = fs::temp_directory_path() / ("zk-flow-remote-" + std::to_string(::getpid()) + "-" + info->name() + ".json");
    // The temporary stream closes at the end of this statement, so the whole document is on disk
    // before the service is created.
    std::ofstream(file) << body;
    remote = std::make_unique<EmbeddedRemoteConfig>(EmbeddedRemoteConfig::Settings{"file:" + file.string(), 2.0}, &world);
    rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigCtrl>();
  }
  // Ticks until the controller has activated the document, and gives up early if it stops. The
  // limit is five seconds of real time, not of game time, and the short sleep leaves room for work
  // that goes on outside the ticks.
  bool Fetched() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      world.Tick(kFrame);
      if (rc->phase() == RemoteConfigCtrl::Phase::Activated) return true;
      if (rc->phase() == RemoteConfigCtrl::Phase::Stopped) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  ~CurtainTest() override {
    // With an error code the removal does not throw from the destructor. The path is empty in
    // tests that served no document.
    std::error_code ec;
    if (!file.empty()) fs::remove(file, ec);
  }

  std::unique_ptr<EmbeddedRemoteConfig> remote;
  RemoteConfigCtrl* rc = nullptr;
  fs::path file;
};

TEST_F(CurtainTest, BuiltInTimingsRunTheActionAt0_8AndReleaseAt2_8) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  // The figures stay for one second after the action, 0.8 + 1.0 = 1.8, and the last second
  // uncovers the screen.
  const CurtainTimes t = Measure(s, 1.8);
  EXPECT_NEAR(t.action, 0.8, 0.03);
  EXPECT_NEAR(t.release, 2.8, 0.04);
  EXPECT_NEAR(t.fillAtAction, 1.0f, 0.001f) << "covered when the action runs";
  EXPECT_TRUE(t.figuresAtAction);
  EXPECT_FALSE(t.figuresAfterHold);
}

TEST_F(CurtainTest, RemoteTimingsAndSwitchesReplaceTheBuiltInOnes) {
  ServeRemote(R"({
    "loading_config": {"id": 2, "fade_in_time": 0.2, "delay_time": 0.5, "fade_out_time": 0.3},
    "level_config": {"id": 2, "swap_level": true, "active_melon": true},
    "reward_config": {"id": 2, "capping_level": 3, "turn_prize": true, "total_skin": 54}
  })");
  FlowScene s = BuildFirstScene(Catalogue(8, "Lvl"));
  // Checked before the fetch, so the change to true below can only come from the document.
  EXPECT_FALSE(s.controller->IsShowMelon());
  ASSERT_TRUE(Fetched()) << log.Dump();
  EXPECT_TRUE(s.controller->IsShowMelon());
  const Value swap = TypeRegistry::Global().GetField(s.controller, "_isSwapLevel");
  EXPECT_TRUE(swap.boolean);
  EXPECT_EQ(TypeRegistry::Global().GetField(s.controller, "_timePrize").integer, 3);
  EXPECT_TRUE(TypeRegistry::Global().GetField(s.controller, "_isShowPrize").boolean);
  EXPECT_EQ(s.controller->LevelScene(), "Lvl0") << "the swap switch picks the catalogue's scenes";

  // The action runs after fade_in_time + fade_out_time, 0.2 + 0.3 = 0.5 s. The figures then stay
  // for delay_time, until 0.5 + 0.5 = 1.0 s.
  const CurtainTimes t = Measure(s, 1.0);
  EXPECT_NEAR(t.action, 0.5, 0.03);
  EXPECT_NEAR(t.release, 2.0, 0.04) << "0.2 + 0.3 + 0.5 + a fixed second";
  EXPECT_FALSE(t.figuresAfterHold);
}

// A member of the wrong type keeps the value the game went by (not 0), with a
// warning naming it; the other members of its record are read.
TEST_F(CurtainTest, RemoteMembersThatCannotBeReadKeepTheCurrentValues) {
  ServeRemote(R"({
    "loading_config": {"id": 2, "fade_in_time": "0.2", "delay_time": 0.5, "fade_out_time": 0.3},
    "level_config": {"id": 2, "swap_level": 1, "active_melon": true},
    "reward_config": {"id": 2, "capping_level": "3", "turn_prize": true, "total_skin": 54}
  })");
  FlowScene s = BuildFirstScene(Catalogue(8, "Lvl"));
  ASSERT_TRUE(Fetched()) << log.Dump();
  for (const char* member : {"\"fade_in_time\"", "\"swap_level\"", "\"capping_level\""})
    EXPECT_TRUE(log.Has(LogLevel::Warning, {member, "stays as it was"})) << member << "\n" << log.Dump();
  EXPECT_EQ(TypeRegistry::Global().GetField(s.controller, "_timePrize").integer, 5) << "the best prize's period";
  EXPECT_TRUE(TypeRegistry::Global().GetField(s.controller, "_isShowPrize").boolean);
  EXPECT_FALSE(TypeRegistry::Global().GetField(s.controller, "_isSwapLevel").boolean);
  EXPECT_TRUE(s.controller->IsShowMelon());
  // The kept fade-in of 0.5 joins the 0.3 and 0.5 that were read: the action runs at 0.8 s and the
  // hold ends at 1.3 s.
  const CurtainTimes t = Measure(s, 1.3);
  EXPECT_NEAR(t.action, 0.8, 0.03) << "the built-in fade-in 0.5 and 0.3";
  EXPECT_NEAR(t.release, 0.5 + 0.3 + 0.5 + 1.0, 0.04);
}

TEST_F(CurtainTest, RemoteSecondsThatAreNotSecondsCountAsZero) {
  ServeRemote(R"({"loading_config": {"id": 3, "fade_in_time": -2, "delay_time": 0.5, "fade_out_time": 0.3}})");
  FlowScene s = BuildFirstScene(Catalogue(8));
  ASSERT_TRUE(Fetched());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"loading_config.fade_in_time"}));
  // With -2 counted as 0 the action runs at 0 + 0.3 s, and the hold ends at 0.3 + 0.5 = 0.8 s.
  const CurtainTimes t = Measure(s, 0.8);
  EXPECT_NEAR(t.action, 0.3, 0.03);
}

TEST_F(CurtainTest, OverlappingCurtainsEachRunTheirOwnSteps) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  Boot();
  int first = 0, second = 0;
  s.controller->OnShowLoading([&] { ++first; });
  Run(0.5);
  s.controller->OnShowLoading([&] { ++second; });
  // Now 0.85 s after the first call and 0.35 s after the second: the first action was due at 0.8
  // s, the second is due at 0.5 + 0.8 = 1.3 s.
  Run(0.35);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  Run(0.5);
  EXPECT_EQ(second, 1);
  Run(1.5);
  EXPECT_FALSE(s.loading->activeSelf()) << "the first curtain ends at 2.8 s and takes the screen with it";
  // Runs on to 3.35 s, past 0.5 + 2.8 = 3.3 s where the second curtain ends by itself. Its last
  // steps must neither bring the screen back nor repeat an action.
  Run(0.5);
  EXPECT_FALSE(s.loading->activeSelf());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(FlowTest, TheRatePanelOpensAtLevelFiveOnlyThroughTheLevelLoad) {
  struct Case {
    int stored;
    bool levelLoad;
    bool rate;
  };
  // The second case changes only the level and the third only the way in, so each condition is
  // shown to be needed.
  for (const Case& c : {Case{5, true, true}, Case{4, true, false}, Case{5, false, false}}) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.levelLoad ? " level load" : " curtain"));
    for (Scene* sc : world.loadedScenes())
      for (GameObject* go : sc->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    PlayerPrefs::SetInt("level", c.stored);
    FlowScene s = BuildFirstScene(Catalogue(8));
    Boot();
    EXPECT_FALSE(s.rate->activeSelf()) << "booting into the level does not ask";
    const int starts = analytics.Count("level_start");
    if (c.levelLoad) s.controller->OnLoadLevel();
    else s.controller->OnZoGame();
    RunUntilLoaded([&] { return analytics.Count("level_start") > starts; });
    EXPECT_EQ(analytics.Count("level_start"), starts + 1);
    EXPECT_EQ(s.rate->activeSelf(), c.rate) << "open once the scene is ready";
    // A further 1.2 s shows that the panel neither opens late nor closes by itself.
    Run(1.2);
    EXPECT_EQ(s.rate->activeSelf(), c.rate);
    EXPECT_EQ(ActiveScene(), std::to_string(c.stored));
  }
}

TEST_F(FlowTest, AMissingLevelSceneIsReportedAndTheGameGoesOn) {
  PlayerPrefs::SetInt("level", 2);
  FlowScene s = BuildFirstScene(Catalogue(8, "Missing"),
                                nullptr, [&](GameController* gc) { Set(gc, "_isSwapLevel", Value::MakeBool(true)); });
  Boot();
  EXPECT_TRUE(log.Has(LogLevel::Error, {"Missing2"}));
  EXPECT_EQ(ActiveScene(), "Main");
  EXPECT_TRUE(s.controls->activeSelf());
  // A second failing load must leave the same state as the first.
  s.controller->OnLoadLevel();
  Run(0.1);
  EXPECT_EQ(ActiveScene(), "Main");
}
