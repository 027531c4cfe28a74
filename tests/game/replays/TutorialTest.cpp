// The control tutorial of the shipped game, played headless from a data
// folder: a new install's first level dims the screen and lights the move
// buttons, then stops the runner before the crate and lights the jump
// button; one press ends each step, "Tuto_Completed" is reported once and a
// returning player never sees either step again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/services/ServiceSettings.h"
#include "game/flow/ButtonCtrlTutorial.h"
#include "game/flow/GameController.h"
#include "game/services/EventCatalogue.h"
#include "platform/runtime/ui/EventSystem.h"
#include "platform/runtime/ui/Text.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
int TutorialCountLines(const fs::path& file, const std::string& what) {
  std::ifstream in(file);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(what) != std::string::npos;
  return n;
}

class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() {
    _dir = fs::temp_directory_path() / ("zk-tutorial-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
  }
  ~TutorialTest() override {
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }

  static GameObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static GameObject* Mask() { return Find("GameController/ControlsLayer/TutorialMask"); }
  static GameObject* Hint(const char* name) {
    return Find(std::string("GameController/ControlsLayer/TutorialMask/") + name);
  }
  static bool Shown(GameObject* go) { return go && go->activeInHierarchy(); }
  static Vector2 Middle(const char* control) {
    GameObject* go = Find(std::string("GameController/ControlsLayer/") + control);
    if (!go) return {-1, -1};
    const auto corners = go->GetComponent<RectTransform>()->GetScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  // What a finger pressing the middle of that control would press.
  static GameObject* PressedAt(const char* control) { return EventSystem::ControlAt(Middle(control)); }
  // The topmost thing drawn there that takes presses (the mask takes them
  // and does nothing with them).
  static GameObject* TopAt(const char* control) { return EventSystem::RaycastAt(Middle(control)); }
  std::string TutorialToken() const {
    const ServiceSettings services = ServiceSettings::Load(LevelRun::ContentDir() + "/settings/services.json");
    const std::string* token =
        services.attribution.TokenFor(EventCatalogue::TokenKey(AttributionKey::TutorialComplete));
    return token ? *token : std::string("(no token)");
  }

  fs::path _dir;
};

// The first level's replay of a new install, watched step by step.
TEST_F(TutorialTest, ANewInstallIsGuidedThroughMoveThenJumpAndReportsItOnce) {
  LogCapture log;
  {
    LevelRun run(_dir.string(), 0);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/replays/0.json"));
    for (int f = 0; f < 131; ++f) run.Tick();
    // The move step: everything dimmed and held but the two move buttons.
    ASSERT_TRUE(Shown(Mask()));
    EXPECT_TRUE(Shown(Hint("TutMove")));
    EXPECT_FALSE(Shown(Hint("TutJump")));
    EXPECT_EQ(PressedAt("BtnRight"), Find("GameController/ControlsLayer/BtnRight"));
    EXPECT_EQ(PressedAt("BtnLeft"), Find("GameController/ControlsLayer/BtnLeft"));
    EXPECT_EQ(TopAt("BtnJump"), Mask()) << "the rest is under the mask";
    EXPECT_EQ(TopAt("BtnPause"), Mask());

    // D (the right button's key) at 132 ends it.
    for (int f = 131; f < 136; ++f) run.Tick();
    EXPECT_FALSE(Shown(Mask()));
    EXPECT_EQ(PressedAt("BtnJump"), Find("GameController/ControlsLayer/BtnJump"));

    // The runner reaches the jump zone before the crate and is stopped there.
    int f = 136;
    while (!Shown(Hint("TutJump")) && f < 400) run.Tick(), ++f;
    ASSERT_TRUE(Shown(Hint("TutJump"))) << "the jump step starts before the crate";
    EXPECT_EQ(PressedAt("BtnJump"), Find("GameController/ControlsLayer/BtnJump"));
    EXPECT_EQ(TopAt("BtnRight"), Mask());
    for (int i = 0; i < 4; ++i) run.Tick(), ++f;
    StickmanCtrl* runner = run.Runner();
    ASSERT_NE(runner, nullptr);
    const float stoppedAt = runner->transform()->position().x;
    EXPECT_LT(stoppedAt, 9.4f - 0.12f) << "short of the crate";
    for (int i = 0; i < 4; ++i) run.Tick(), ++f;
    EXPECT_EQ(runner->transform()->position().x, stoppedAt) << "D is still held, but the runner waits";
    EXPECT_EQ(TutorialCountLines(_dir / "analytics.jsonl", EventCatalogue::TUTO_COMPLETED), 0);

    // Space jumps, ends the step, and the held D runs on.
    while (Shown(Mask()) && f < 400) run.Tick(), ++f;
    for (int i = 0; i < 30; ++i) run.Tick(), ++f;
    EXPECT_GT(runner->transform()->position().x, stoppedAt + 1.0f);

    for (; f < run.replayFrames(); ++f) run.Tick();
    EXPECT_TRUE(run.replayFinished());
  }
  // Nine jumps after it the tutorial was still reported once, to both services.
  EXPECT_EQ(TutorialCountLines(_dir / "analytics.jsonl", "\"name\":\"Tuto_Completed\""), 1);
  EXPECT_EQ(TutorialCountLines(_dir / "attribution.jsonl", "\"" + TutorialToken() + "\""), 1);
  EXPECT_EQ(TutorialCountLines(_dir / "analytics.jsonl", "\"name\":\"level_complete\""), 1);
  auto store = SqlitePrefsStore::OpenOrFallback(_dir.string());
  PlayerPrefs::SetStore(store);
  EXPECT_EQ(PlayerPrefs::GetInt(ButtonCtrlTutorial::KEY_DONE, 0), 1);
  PlayerPrefs::SetStore(nullptr);
}

// Each way of jumping ends the jump step; pressing jump again reports nothing
// more, and a move button held through the stop runs on at once.
TEST_F(TutorialTest, EveryJumpControlEndsTheJumpStepOnce) {
  struct Case {
    const char* how;
    const char* press;  // a replay event pressing at @F and letting go at @G
  };
  const Case cases[] = {
      {"the space bar", R"({"frame": @F, "type": "key", "key": "Space", "up": @G})"},
      {"W", R"({"frame": @F, "type": "key", "key": "W", "up": @G})"},
      {"the jump button's key", R"({"frame": @F, "type": "key", "key": "UpArrow", "up": @G})"},
      {"a finger on the jump button", R"({"frame": @F, "type": "click", "path": "GameController/ControlsLayer/BtnJump", "up": @G})"},
  };
  // The runner enters the jump zone at about frame 215 with D held from 132.
  constexpr int kAt = 250;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const fs::path dir = _dir / c.how;
    {
      LevelRun run(dir.string(), 0, true);
      ASSERT_TRUE(run.Boot());
      auto at = [&](int frame) {
        std::string e = c.press;
        e.replace(e.find("@F"), 2, std::to_string(frame));
        e.replace(e.find("@G"), 2, std::to_string(frame + 2));
        return e;
      };
      const std::string press = at(kAt), again = at(kAt + 120);
      std::vector<std::string> problems;
      std::optional<Replay> replay = Replay::Parse(
          R"({"frameCount": 420, "events": [{"frame": 132, "type": "keyDown", "key": "D"}, )" + press + ", " + again +
              "]}",
          "jump", problems);
      ASSERT_TRUE(replay && problems.empty());
      run.input().PlayReplay(std::move(*replay));
      for (int f = 0; f < kAt; ++f) run.Tick();
      ASSERT_TRUE(Shown(Hint("TutJump")));
      StickmanCtrl* runner = run.Runner();
      ASSERT_NE(runner, nullptr);
      const float stoppedAt = runner->transform()->position().x;
      for (int f = kAt; f < kAt + 30; ++f) run.Tick();
      EXPECT_FALSE(Shown(Mask()));
      EXPECT_GT(runner->transform()->position().y, 0.5f) << "in the air";
      EXPECT_GT(runner->transform()->position().x, stoppedAt + 1.0f) << "running on with D held";
      for (int f = kAt + 30; f < 420; ++f) run.Tick();
      EXPECT_FALSE(Shown(Mask()));
      EXPECT_EQ(PlayerPrefs::GetInt(ButtonCtrlTutorial::KEY_DONE, 0), 1);
    }
    EXPECT_EQ(TutorialCountLines(dir / "analytics.jsonl", "\"name\":\"Tuto_Completed\""), 1);
  }
}

// A player who did the tutorial, or whose stored level has gone round the
// catalogue back to the first scene, plays it without a mask or a stop; and
// the level label keeps counting past the catalogue.
TEST_F(TutorialTest, AReturningPlayerNeverSeesItAgain) {
  const int rows = static_cast<int>(LevelRun::CataloguedLevels().size());
  ASSERT_GT(rows, 0);
  struct Case {
    const char* who;
    int level;
    bool done;
  };
  const Case cases[] = {
      {"tutorial done, first level again", 0, true},
      {"past the last level, round to the first", rows, false},
      {"twice round", 2 * rows, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    const fs::path dir = _dir / std::to_string(c.level);
    {
      LevelRun run(dir.string(), c.level, true);
      if (c.done) PlayerPrefs::SetInt(ButtonCtrlTutorial::KEY_DONE, 1);
      ASSERT_TRUE(run.Boot());
      std::vector<std::string> problems;
      std::optional<Replay> replay = Replay::Parse(
          R"({"frameCount": 300, "events": [{"frame": 132, "type": "keyDown", "key": "D"}]})", "run", problems);
      ASSERT_TRUE(replay && problems.empty());
      run.input().PlayReplay(std::move(*replay));
      bool masked = false;
      for (int f = 0; f < 300; ++f) {
        run.Tick();
        masked = masked || Shown(Mask());
      }
      EXPECT_FALSE(masked);
      EXPECT_EQ(run.ActiveScene(), "0");
      const Text* label = Find("GameController/ControlsLayer/LevelPlate/TxtLevel")->GetComponent<Text>();
      EXPECT_EQ(label->text(), "关卡 " + std::to_string(c.level + 1));
      StickmanCtrl* runner = run.Runner();
      ASSERT_NE(runner, nullptr);
      EXPECT_GT(runner->transform()->position().x, 8.5f) << "ran past the jump zone up to the crate";
    }
    EXPECT_EQ(TutorialCountLines(dir / "analytics.jsonl", "\"name\":\"Tuto_Completed\""), 0);
  }
}

// Finishing the last level of the catalogue plays the first one next, as
// level number rows + 1.
TEST_F(TutorialTest, AfterTheLastLevelTheFirstComesBackAndTheLabelCountsOn) {
  const int last = static_cast<int>(LevelRun::CataloguedLevels().size()) - 1;
  ASSERT_GE(last, 0);
  LevelRun run(_dir.string(), last, true);
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/replays/" + std::to_string(last) + ".json"));
  for (int64_t f = 0; f < run.replayFrames(); ++f) run.Tick();
  // The next scene loads in the background: give it real time.
  for (int i = 0; i < 2000 && run.ActiveScene() != "0"; ++i) {
    run.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.Tick();
  EXPECT_EQ(run.ActiveScene(), "0");
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), last + 1);
  const Text* label = Find("GameController/ControlsLayer/LevelPlate/TxtLevel")->GetComponent<Text>();
  EXPECT_EQ(label->text(), "关卡 " + std::to_string(last + 2));
}
}  // namespace
