// The race levels as the game plays them (the first scene, the game
// controller, the level's own rivals), in both orders: played by the level's
// replay the player reaches the finish first, wins and every rival that gets
// there later hangs its head; a player who crosses the start and then waits
// watches a rival take the finish, plays "Lose" on arriving at the finish
// and still ends the level 1.5 s later, once, with its coins paid.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "game/flow/LevelConfig.h"
#include "game/level/AICtrl.h"
#include "tests/game/replays/LevelRun.h"

namespace {
constexpr int kRaceRunSeconds = 90;

class RaceLevel : public ::testing::TestWithParam<int> {
 protected:
  RaceLevel()
      : _dir(std::filesystem::temp_directory_path() /
             ("zk-race-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()))) {}
  ~RaceLevel() override {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  // Boots the game on the race level, whatever the catalogue's length: the
  // numbered scene is the stored level modulo the number of rows.
  void Boot(LevelRun& run) {
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(GameController::Instance);
    // The controller's catalogue is the loaded asset; rows are only counted.
    auto* levels = const_cast<LevelConfig*>(Assets::Load<LevelConfig>("catalogues/levels.json"));
    ASSERT_TRUE(levels);
    while (static_cast<int>(levels->TotalLevels.size()) <= GetParam())
      levels->TotalLevels.push_back({"Level", std::to_string(levels->TotalLevels.size())});
  }
  // Ticks until `done` holds, at most `seconds` of game time.
  template <class F>
  bool RunUntil(LevelRun& run, F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / LevelRun::kFrame); ++i) {
      if (done()) return true;
      run.Tick();
    }
    return done();
  }
  static std::string Anim(SkeletonAnimation* figure) {
    auto e = figure ? figure->animationState()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : std::string();
  }
  static std::string RivalAnim(AICtrl* ai) { return Anim(ai->GetComponentInChildren<SkeletonAnimation>()); }
  void ExpectLevelEndedAndPaid(LevelRun& run) {
    const int next = GetParam() + 1;
    ASSERT_TRUE(RunUntil(run, [next] { return PlayerPrefs::GetInt("level", 0) == next; }, 5))
        << "the end-of-level panel opened";
    for (int i = 0; i < 240; ++i) run.Tick();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), next) << "the level ends once";
    EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 0), coinsBefore + GameController::BaseLevelReward(GetParam() + 1));
  }

  std::filesystem::path _dir;
  // A new player's purse.
  static constexpr int coinsBefore = 100;
};
}  // namespace

TEST_P(RaceLevel, PlayedByItsReplayThePlayerFinishesFirstAndWins) {
  const int level = GetParam();
  LevelRun run(_dir.string(), level, true);
  Boot(run);
  ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/replays/" + std::to_string(level) + ".json"));
  StickmanCtrl* runner = nullptr;
  ASSERT_TRUE(RunUntil(run, [&] { return (runner = run.Runner()) && runner->MyState() == State::Finish; }, kRaceRunSeconds));
  GameObject* gate = GameObject::Find("Level/lose");
  ASSERT_NE(gate, nullptr);
  EXPECT_NEAR(runner->transform()->position().x, gate->transform()->position().x, 1.0f) << "at the finish";
  std::vector<Ref<AICtrl>> rivals;
  for (AICtrl* ai : FindObjectsOfType<AICtrl>()) rivals.emplace_back(ai);
  ASSERT_FALSE(rivals.empty()) << "a race level has rivals";
  for (const Ref<AICtrl>& ai : rivals) EXPECT_NE(ai->state(), AICtrl::AIState::Finish) << ai->gameObject()->name() << " was first";
  run.Tick();
  EXPECT_NE(Anim(runner->Figure()), "Lose");
  // The rivals that get there while the level is still on read the lost gate
  // (the replay presses next after 2.5 s, and the level goes with its rivals).
  std::vector<bool> seen(rivals.size(), false);
  for (int i = 0; i < 600; ++i) {
    run.Tick();
    for (size_t k = 0; k < rivals.size(); ++k) {
      AICtrl* ai = rivals[k].get();
      if (!ai || seen[k] || ai->state() != AICtrl::AIState::Finish) continue;
      seen[k] = true;
      EXPECT_EQ(RivalAnim(ai), "Lose") << ai->gameObject()->name();
    }
  }
  EXPECT_EQ(PlayerPrefs::GetInt("level", 0), level + 1);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 0), coinsBefore + GameController::BaseLevelReward(level + 1));
}

// Replayed from tests/data/replays/race/: the level's own line, but the
// player stands for 8 s just past the start.
TEST_P(RaceLevel, APlayerWhoWaitsAfterTheStartSeesARivalWinThenLosesAndStillEndsTheLevel) {
  const int level = GetParam();
  LevelRun run(_dir.string(), level, true);
  Boot(run);
  ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/../tests/data/replays/race/" + std::to_string(level) +
                             "-lost.json"));
  std::vector<AICtrl*> rivals;
  AICtrl* winner = nullptr;
  StickmanCtrl* runner = nullptr;
  ASSERT_TRUE(RunUntil(run,
                       [&] {
                         if (rivals.empty()) rivals = FindObjectsOfType<AICtrl>();
                         for (AICtrl* ai : rivals)
                           if (ai->state() == AICtrl::AIState::Finish) winner = ai;
                         return winner != nullptr;
                       },
                       kRaceRunSeconds))
      << "a rival runs the whole level by itself";
  runner = run.Runner();
  ASSERT_TRUE(runner);
  EXPECT_NE(runner->MyState(), State::Finish) << "the rival got there first";
  run.Tick();
  EXPECT_EQ(RivalAnim(winner).rfind("Win", 0), 0u) << RivalAnim(winner);
  EXPECT_EQ(PlayerPrefs::GetInt("level", 0), level) << "nothing ends before the player arrives";

  ASSERT_TRUE(RunUntil(run, [&] { return runner->MyState() == State::Finish; }, kRaceRunSeconds)) << "the player arrives";
  GameObject* gate = GameObject::Find("Level/lose");
  ASSERT_NE(gate, nullptr) << "the finish marked itself lost";
  EXPECT_NEAR(runner->transform()->position().x, gate->transform()->position().x, 1.0f) << "at the finish";
  run.Tick();
  EXPECT_EQ(Anim(runner->Figure()), "Lose");
  ExpectLevelEndedAndPaid(run);
}

INSTANTIATE_TEST_SUITE_P(Races, RaceLevel, ::testing::Values(16, 18, 20),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });
