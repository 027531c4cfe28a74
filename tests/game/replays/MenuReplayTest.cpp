// The menu played headless through the shipped first scene and scripted input
// (tests/data/replays/menu/): from the first level to the menu, into the pet
// panel, the free chicken selected, back and into the next level, where the
// chicken follows the runner; a walk through every panel and into a level and
// back; the band grown step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/player/SoundManager.h"
#include "game/progression/PetFollower.h"
#include "game/progression/UpgradeCtrl.h"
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

namespace {
// The object at `path`, active in the scene tree.
bool MenuShown(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy();
}
const std::string kMenu = "GameController/MenuLayer/MenuCanvas/";
const std::string kBand = "GameController/MenuLayer/Band/";
}  // namespace

// Every panel of the menu opened and closed in turn (pets, heroes, daily,
// settings, the roulette, the band's upgrade mode, the pet panel's way to the
// roulette), then go into the level and back by the pause panel: each panel
// is open after its button and gone after its close, and the menu is whole
// again after each.
TEST_F(MenuReplayTest, EveryMenuPanelOpensAndClosesAndTheMenuLeadsIntoALevelAndBack) {
  LevelRun run(_dir.string(), 0);
  run.EnableAds();
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayReplay(MenuReplays() + "tour.json")) << log.Dump();
  struct Check {
    int64_t frame;
    std::string path;
    bool shown;
  };
  const std::vector<Check> checks = {
      {400, kMenu + "BtnGo", true},
      {560, kMenu + "Pets/PetPanel", true},
      {760, kMenu + "Pets/PetPanel", false},
      {940, kMenu + "HeroesMenu/Panel", true},
      {1160, kMenu + "HeroesMenu/Panel", false},
      {1240, kMenu + "DailyBonus/DailyPanel", true},
      {1370, kMenu + "DailyBonus/DailyPanel", false},
      {1440, kMenu + "Settings/SettingsPanel", true},
      {1570, kMenu + "Settings/SettingsPanel", false},
      {1640, kMenu + "Roulette/RoulettePanel", true},
      {1770, kMenu + "Roulette/RoulettePanel", false},
      // Upgrade mode: the menu's face has left, the prices and the close button are up.
      {1860, kMenu + "BtnGo", false},
      {1860, kMenu + "Pets/BtnPets", false},
      {1860, kMenu + "Title", false},
      {1860, kMenu + "Roulette/BtnRoulette", false},
      {1860, kMenu + "CoinBar", true},
      {1860, kBand + "BandCanvas/BtnClose", true},
      {1860, kBand + "BandCanvas/BtnBand", false},
      {1860, kBand + "Red/Price", true},
      {1860, kBand + "Green/Price", true},
      {1980, kMenu + "BtnGo", true},
      {1980, kMenu + "HeroesMenu/BtnHeroes", true},
      {1980, kMenu + "DailyBonus/BtnDaily", true},
      {1980, kMenu + "Roulette/BtnRoulette", true},
      {1980, kBand + "BandCanvas/BtnBand", true},
      {1980, kBand + "BandCanvas/BtnClose", false},
      {1980, kBand + "Red/Price", false},
      // A roulette pet sends the player from the pet panel to the roulette.
      {2300, kMenu + "Roulette/RoulettePanel", true},
      {2300, kMenu + "Pets/PetPanel", false},
      {2480, kMenu + "Roulette/RoulettePanel", false},
      {2480, kMenu + "BtnGo", true},
      {3100, "GameController/MenuLayer", false},
      {3100, "GameController/ControlsLayer", true},
  };
  size_t next = 0;
  for (int64_t f = 0; f < run.replayFrames(); ++f) {
    run.Tick();
    for (; next < checks.size() && checks[next].frame == f; ++next)
      EXPECT_EQ(MenuShown(checks[next].path), checks[next].shown) << checks[next].path << " at frame " << f;
  }
  EXPECT_EQ(next, checks.size());
  EXPECT_EQ(run.ActiveScene(), "0");
  for (const char* p : {"BtnGo", "Title", "Pets/BtnPets", "HeroesMenu/BtnHeroes", "Settings/BtnSettings",
                        "DailyBonus/BtnDaily", "Roulette/BtnRoulette"}) {
    EXPECT_TRUE(MenuShown(kMenu + p)) << "back in the menu: " << p;
    if (GameObject* go = GameObject::Find(kMenu + p)) {
      EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-3f) << p;
    }
  }
  EXPECT_TRUE(MenuShown(kBand + "BandCanvas/BtnBand"));
  EXPECT_FALSE(MenuShown("GameController/ControlsLayer"));
}

// The band grown in the menu through all its steps, by coins (the first by a
// finger on the price over the pianist) and by adverts watched to their end:
// every member plays, the store holds each step, the band music plays.
TEST_F(MenuReplayTest, TheBandGrowsThroughItsUnlocksUntilAllFourPlay) {
  LevelRun run(_dir.string(), 0);
  PlayerPrefs::SetInt("total-coin", 3000);
  run.EnableAds(MenuReplays() + "quick_ads.json");
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayReplay(MenuReplays() + "band.json")) << log.Dump();
  for (int64_t f = 0; f < run.replayFrames(); ++f) {
    run.Tick();
    if (f == 600) {
      EXPECT_EQ(PlayerPrefs::GetInt("red-unlock", 0), 1) << "the finger bought the first step";
    }
  }
  EXPECT_EQ(PlayerPrefs::GetInt("red-unlock", 0), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("yellow-unlock", 0), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("cyan-unlock", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("green-unlock", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("unlock-band", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 0), 0) << "200 + 500 + 1200 + 300 + 800 paid";
  UpgradeCtrl* band = UpgradeCtrl::Instance;
  ASSERT_NE(band, nullptr);
  EXPECT_FALSE(band->isUpgradeMode());
  for (const Ref<StickmanMenu>& m : band->members()) {
    ASSERT_NE(m.get(), nullptr);
    EXPECT_TRUE(m->hasUnlock()) << m->gameObject()->name();
  }
  ASSERT_NE(SoundManager::Instance, nullptr);
  const AudioClip* music = SoundManager::Instance->AudioMusic()->clip();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->path().rfind("sounds/music/band_", 0), 0u) << music->path();
  EXPECT_TRUE(MenuShown(kMenu + "BtnGo"));
}
