// The menu played headless through the shipped first scene and scripted input
// (tests/data/replays/menu/): from the first level to the menu, into the pet
// panel, the free chicken selected, back and into the next level, where the
// chicken follows the runner.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/progression/PetFollower.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
std::string MenuReplays() { return LevelRun::ContentDir() + "/../tests/data/replays/menu/"; }

class MenuReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("zk-menu-replay-" + std::to_string(::getpid()));
    fs::remove_all(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  LogCapture log;
  fs::path _dir;
};
}  // namespace

TEST_F(MenuReplayTest, AFreePetChosenInTheMenuFollowsTheRunnerThroughTheNextLevel) {
  LevelRun run(_dir.string(), 0);
  run.EnableAds();
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayReplay(MenuReplays() + "pets.json")) << log.Dump();
  for (int64_t f = 0; f < run.replayFrames(); ++f) {
    run.Tick();
    if (f != 700) continue;
    // The open panel draws over every other button of the menu.
    GameObject* pets = GameObject::Find("GameController/MenuLayer/MenuCanvas/Pets");
    ASSERT_NE(pets, nullptr);
    Transform* canvas = pets->transform()->parent();
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), pets->transform());
  }

  EXPECT_EQ(PlayerPrefs::GetInt("pet-selected", 0), 3) << "the chicken";
  EXPECT_EQ(PlayerPrefs::GetInt("pet-opened-4", 0), 0) << "the pig was only looked at";
  EXPECT_EQ(run.ActiveScene(), "0") << "back in a level after the menu";
  StickmanCtrl* runner = run.Runner();
  ASSERT_NE(runner, nullptr);
  PetFollower* pet = FindObjectOfType<PetFollower>();
  ASSERT_NE(pet, nullptr) << "the runner brought its pet";
  EXPECT_EQ(pet->petName(), "Chicken");
  const Vector3 a = pet->transform()->position(), b = runner->transform()->position();
  EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 4.0f) << "it kept up with the runner";
}
