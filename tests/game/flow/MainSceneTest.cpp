// The shipped first scene, run as the executable runs it: it boots into level
// "0" with the controls shown, keys and the gamepad reach the control relays
// through the controls' bindings, Escape pauses and continues, and giving up
// and pressing go plays the level again through the menu runner's portal.
#include <chrono>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ButtonCtrlTutorial.h"
#include "game/player/SoundManager.h"
#include "game/services/RemoteConfigCtrl.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
// Read once, on the first call, and then shared by the tests of this process.
const ProjectSettings& ShippedSettings() {
  static ProjectSettings settings = [] {
    ProjectSettings s;
    s.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    return s;
  }();
  return settings;
}

class MainSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The members are already built when this body runs, but no scene is loaded until SetUp, so the
  // scene starts with the shipped settings, an empty store in memory and time running.
  MainSceneTest() {
    RegisterFlowTestTypes();
    ProjectSettings::SetCurrent(ShippedSettings());
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    Time::SetTimeScale(1);
  }
  // A test may end while paused, with a time scale of 0, so time and the store are put back for
  // whichever test follows.
  ~MainSceneTest() override {
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    Time::SetTimeScale(1);
  }

  void SetUp() override {
    world.SetSceneSource(&scenes);
    // Input and audio are built without a world, so they are added by hand here and removed again
    // in TearDown.
    world.AddSystem(&input);
    world.AddSystem(&audio);
    ASSERT_TRUE(world.LoadScene("Main"));
    // LoadScene leaves the load pending. Carrying it out here lets a test find objects before its
    // first frame.
    world.ApplyPendingLoad();
  }
  // The objects go first, with a tick while the systems are still attached. The two systems added
  // by hand are then removed, before they are destroyed as members ahead of the world.
  void TearDown() override {
    for (Scene* s : world.loadedScenes())
      for (GameObject* go : s->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    world.RemoveSystem(&audio);
    world.RemoveSystem(&input);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  void Play(const std::string& json) {
    std::vector<std::string> problems;
    std::optional<Replay> r = Replay::Parse(json, "test", problems);
    // Parsing can give a replay and still list problems, so both are checked. A failed assertion
    // leaves only this helper, and the test itself goes on.
    ASSERT_TRUE(r && problems.empty()) << json;
    input.PlayReplay(std::move(*r));
  }
  // Objects by path from a root, inactive ones included.
  GameObject* Find(const std::string& path) {
    // The part before the first slash names the root and the rest is looked up below it:
    // "GameController/MenuLayer/MenuCanvas" finds "GameController", then "MenuLayer/MenuCanvas".
    // Without a slash the root itself is the result. A missing object fails the test and gives
    // null.
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root && slash != std::string::npos ? root->transform()->Find(path.substr(slash + 1))
                                                      : (root ? root->transform() : nullptr);
    if (!t) ADD_FAILURE() << "no object " << path;
    return t ? t->gameObject() : nullptr;
  }
  // Press and release fall in separate frames, and four frames from the release on give the game
  // time to answer.
  void PressEscape() {
    input.Queue(InputEvent::Key(KeyCode::Escape, true));
    Frames(1);
    input.Queue(InputEvent::Key(KeyCode::Escape, false));
    Frames(4);
  }
  std::string ActiveScene() { return world.activeScene() ? world.activeScene()->name() : std::string(); }

  // Declared first, so it captures from before the other members are built until after they are
  // gone.
  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
  RecordingAnalytics analytics;
  RecordingAttribution attribution;
  // The systems below hold this world, so they must stay declared after it: members are destroyed
  // in reverse order.
  World world;
  UiSystem ui{world};
  InputSystem input;
  PhysicsSystem physics{world};
  TweenSystem tweens{world};
  AnimatorSystem animators{world};
  SkeletonSystem skeletons{world};
  AudioSystem audio;
};
}  // namespace

TEST_F(MainSceneTest, BootsIntoTheFirstLevelWithTheControlsShown) {
  // 240 frames are 4 s, well past the boot screen.
  Frames(240);
  EXPECT_EQ(ActiveScene(), "0");
  ASSERT_NE(GameController::Instance, nullptr);
  EXPECT_NE(RemoteConfigCtrl::Instance, nullptr);
  EXPECT_NE(SoundManager::Instance, nullptr);
  EXPECT_TRUE(Find("GameController/ControlsLayer")->activeSelf());
  EXPECT_FALSE(Find("GameController/MenuLayer")->activeSelf());
  EXPECT_FALSE(Find("GameController/BootCanvas/Boot")->activeSelf());
  EXPECT_EQ(Find("GameController/ControlsLayer/LevelPlate/TxtLevel")->GetComponent<Text>()->text(), "关卡 1");
  EXPECT_NE(Find("House"), nullptr);
  ASSERT_EQ(analytics.Count("level_start"), 1);
  EXPECT_EQ(analytics.Last("level_start")->parameters.at("level"), "0");
  // Booting must not write a coin total, while the first hero is recorded as opened.
  EXPECT_FALSE(PlayerPrefs::HasKey("total-coin"));
  EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Batman", 0), 1);
  // Warnings are allowed, but one error line fails the shipped scene.
  for (const auto& line : log.lines())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MainSceneTest, KeysAndThePadReachTheRelaysAndEscapePausesAndContinues) {
  Frames(200);
  float axis = 0;
  int stops = 0, jumps = 0;
  GameObject* runner = GameObject::Create("Runner");
  GameController::Instance->OnSetEvent(runner, [&](float a) { axis = a; }, [&] { ++stops; }, [&] { ++jumps; });

  // The Frames calls below add up to positions in this replay, each a little past the event it
  // checks: 4, 7, 10, 14, 18, 36, 44, 64 and 114. Moving an event means moving its check as well.
  Play(R"({"frameCount": 200, "events": [
    {"frame": 2, "type": "keyDown", "key": "LeftArrow"},
    {"frame": 6, "type": "keyUp", "key": "LeftArrow"},
    {"frame": 8, "type": "key", "key": "D"},
    {"frame": 12, "type": "stick", "x": -1, "y": 0},
    {"frame": 16, "type": "stick", "x": 0, "y": 0},
    {"frame": 20, "type": "key", "key": "UpArrow"},
    {"frame": 24, "type": "key", "key": "W"},
    {"frame": 28, "type": "key", "key": "Space"},
    {"frame": 32, "type": "padDown", "button": "South"},
    {"frame": 34, "type": "padUp", "button": "South"},
    {"frame": 40, "type": "key", "key": "Escape"},
    {"frame": 60, "type": "key", "key": "Escape"}
  ]})");
  Frames(4);
  EXPECT_EQ(axis, -1);
  Frames(3);
  EXPECT_EQ(stops, 1);
  Frames(3);
  EXPECT_EQ(axis, 1) << "D moves right";
  Frames(4);
  EXPECT_EQ(axis, -1) << "the stick moves left";
  Frames(4);
  // The three stops are LeftArrow let go at frame 6, D let go after its press at 8, and the stick
  // centred at 16.
  EXPECT_EQ(stops, 3);
  Frames(18);
  EXPECT_EQ(jumps, 2) << "Up and the pad's south button jump; W and Space are the runner's own keys";

  Frames(8);  // Escape at frame 40
  EXPECT_EQ(Time::timeScale(), 0.0f);
  GameObject* panel = Find("GameController/PauseCanvas/PausePanel");
  EXPECT_TRUE(panel->activeSelf());
  Frames(20);  // Escape again, while the panel is open
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the open panel's continue takes the key";
  // Time runs again before this wait; the panel itself gets 50 more frames to close.
  Frames(50);
  EXPECT_FALSE(panel->activeSelf());
  // The callbacks refer to locals of this test, so the runner they were registered with is
  // destroyed before the test ends.
  Object::Destroy(runner);
}

// Escape reaches the pause button only where a finger could press it: not
// under the boot screen, the loading curtain or the end-of-level panel.
TEST_F(MainSceneTest, EscapeDoesNotPauseUnderACoveringScreen) {
  // A returning player: the control tutorial is one of the cases below, not
  // a mask over all of them.
  PlayerPrefs::SetInt(ButtonCtrlTutorial::KEY_DONE, 1);
  GameObject* panel = Find("GameController/PauseCanvas/PausePanel");
  struct Case {
    const char* screen;
    std::function<void()> cover;
  };
  const std::vector<Case> cases = {
      {"the boot screen", [] {}},
      {"the loading curtain", [] { GameController::Instance->OnShowLoading({}); }},
      {"the end-of-level panel", [] { GameController::Instance->OnShowEndGame(0); }},
      {"the control tutorial's mask", [] { ButtonCtrlTutorial::Instance->OnActiveMove(); }},
  };
  for (const Case& c : cases) {
    c.cover();
    // Escape comes after 30 frames, 0.5 s, while the boot screen and the curtain are both still
    // up. The 200 frames at the end, over 3 s, outlast them before the next case.
    Frames(30);
    PressEscape();
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.screen;
    EXPECT_FALSE(panel->activeSelf()) << c.screen;
    Frames(200);  // the screen goes (the panel stays: nothing closes it here)
  }
  // The end-of-level panel and the tutorial are closed by hand. The last press then shows that
  // Escape does work here, so the refusals above came from the covers.
  Find("GameController/EndGameCanvas/EndGame")->SetActive(false);
  ButtonCtrlTutorial::Instance->OnStopTutorial();
  Frames(2);
  PressEscape();
  EXPECT_EQ(Time::timeScale(), 0.0f) << "uncovered, Escape pauses";
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(MainSceneTest, GivingUpAndPressingGoPlaysTheLevelAgainThroughThePortal) {
  Frames(200);
  Play(R"({"frameCount": 900, "events": [
    {"frame": 1, "type": "click", "path": "GameController/ControlsLayer/BtnPause"},
    {"frame": 10, "type": "click", "path": "GameController/PauseCanvas/PausePanel/Window/BtnGiveUp"},
    {"frame": 200, "type": "click", "path": "GameController/MenuLayer/MenuCanvas/BtnGo"}
  ]})");
  // Frame 120 lies between giving up at 10 and pressing go at 200, so the menu is seen at rest.
  // The next 90 frames reach 210, just past the press.
  Frames(120);
  EXPECT_TRUE(Find("GameController/MenuLayer")->activeSelf());
  EXPECT_FALSE(Find("GameController/ControlsLayer")->activeSelf());
  EXPECT_EQ(analytics.Count("go_to_home"), 1);
  Frames(90);
  EXPECT_EQ(attribution.tracked.back().name, RecordingAttribution::kMenuGo);
  int frames = 0;
  // The walk to the portal has no fixed length, so the loop waits for the second level_start, the
  // first being from booting. At most 120 + 90 + 600 + 60 = 870 frames run, within the replay's
  // 900.
  while (analytics.Count("level_start") < 2 && frames < 600) {
    world.Tick(kFrame);
    ++frames;
  }
  EXPECT_EQ(analytics.Count("level_start"), 2) << "the menu runner reached the portal and the level started";
  Frames(60);
  EXPECT_EQ(ActiveScene(), "0");
  EXPECT_TRUE(Find("GameController/ControlsLayer")->activeSelf());
  EXPECT_FALSE(Find("GameController/MenuLayer")->activeSelf());
}
