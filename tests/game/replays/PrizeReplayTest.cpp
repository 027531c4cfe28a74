// The roulette and the best prize played headless through the shipped first
// scene, the shipped advert network and scripted input
// (tests/data/replays/roulette/): from the first level to the menu, a free
// spin on a set clock that pays, then a second spin that asks for an advert;
// the first level finished with the best prize due after every level (a
// remote record), its free box opened and the next box asking for an advert;
// and, with a period of two levels, no best prize after the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/flow/ButtonCtrlTutorial.h"
#include "game/progression/RouletteCtrl.h"
#include "platform/runtime/datetime.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
std::string PrizeReplays() { return LevelRun::ContentDir() + "/../tests/data/replays/roulette/"; }

class PrizeReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Culture::SetCurrent("en-US");
    _dir = fs::temp_directory_path() / ("zk-prize-replay-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
  }
  void TearDown() override {
    DateTime::ResetClock();
    fs::remove_all(_dir);
  }
  // Plays `replay` to its end; `atFrame` runs after each frame.
  void Play(LevelRun& run, const std::string& replay, const std::function<void(int64_t)>& atFrame = {}) {
    // A player past the control tutorial: these replays play a first level
    // that does not stop the runner at its jump hint.
    PlayerPrefs::SetInt(ButtonCtrlTutorial::KEY_DONE, 1);
    run.EnableAds();
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.PlayReplay(PrizeReplays() + replay)) << log.Dump();
    for (int64_t f = 0; f < run.replayFrames(); ++f) {
      run.Tick();
      if (atFrame) atFrame(f);
    }
  }
  static bool Active(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  LogCapture log;
  fs::path _dir;
};

constexpr const char* kRoulette = "GameController/MenuLayer/MenuCanvas/Roulette/RoulettePanel";
constexpr const char* kBestPrize = "GameController/BestPrizeCanvas/BestPrize";
}  // namespace

TEST_F(PrizeReplayTest, AFreeSpinPaysThenTheSecondSpinAsksForAnAdvert) {
  DateTime::SetClock(DateTime(2027, 1, 4, 13, 59));
  LevelRun run(_dir.string(), 0);
  bool spinDotBefore = false, adsIconBefore = true, spinDotAfter = true;
  Play(run, "free_spin.json", [&](int64_t f) {
    if (f == 410) {
      spinDotBefore = Active("GameController/MenuLayer/MenuCanvas/Roulette/BtnRoulette/Notice");
      adsIconBefore = false;
    }
    if (f == 515) adsIconBefore = Active((std::string(kRoulette) + "/Panel/BtnSpin/IcAds").c_str());
    if (f == 1050) spinDotAfter = Active("GameController/MenuLayer/MenuCanvas/Roulette/BtnRoulette/Notice");
  });
  EXPECT_TRUE(spinDotBefore) << "the first run has a free spin ready";
  EXPECT_FALSE(adsIconBefore);
  EXPECT_FALSE(spinDotAfter);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 0), 400) << "100 to start, 300 from the wheel";
  DateTime next;
  ASSERT_TRUE(DateTime::TryParse(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), next));
  EXPECT_EQ(next, DateTime(2027, 1, 4, 16, 59, 12)) << "three hours after the wheel came to rest";
  ASSERT_NE(run.ads(), nullptr);
  EXPECT_TRUE(run.ads()->showing()) << "the second press asked for an advert";
  EXPECT_TRUE(Active((std::string(kRoulette) + "/Panel/BtnSpin/IcAds").c_str()));
}

TEST_F(PrizeReplayTest, TheBestPrizeAfterItsPeriodOfLevels) {
  struct Case {
    const char* document;
    bool shown;
  } cases[] = {{R"({"reward_config": {"id": 1, "capping_level": 1, "turn_prize": true, "total_skin": 54}})", true},
               {R"({"reward_config": {"id": 1, "capping_level": 2, "turn_prize": true, "total_skin": 54}})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    const fs::path remote = _dir / "remote.json";
    { std::ofstream(remote) << c.document; }
    LevelRun run((_dir / "data").string(), 0);
    ASSERT_TRUE(run.services().SetRemoteConfigAddress("file:" + remote.string()));
    bool shownAtEnd = false, adAsked = false;
    Play(run, "best_prize.json", [&](int64_t f) {
      if (f == 1825) shownAtEnd = Active(kBestPrize);
      if (f == 2010) adAsked = run.ads()->showing().has_value();
    });
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 1) << "the first level was finished";
    EXPECT_EQ(shownAtEnd, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Iron", 0), 1) << "the free box opened the first locked hero";
    EXPECT_TRUE(adAsked) << "the second box asked for an advert";
    EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Spider", 0), 0) << "closed early: nothing more";
    EXPECT_FALSE(Active(kBestPrize)) << "closed by its continue button";
  }
}
