// The heroes replay (content/replays/heroes.json) through the shipped first
// scene and advert network: from the menu a coin hero is bought, an advert
// hero is paid for with one watched advert, the hero list is looked at, and
// the next level's runner wears the hero selected last. The open panel is
// drawn over the menu's other buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game/flow/GameController.h"
#include "game/player/StickmanCtrl.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

TEST(HeroShopReplay, ACoinHeroAndAnAdvertHeroAreBoughtAndTheRunnerWearsTheLastOne) {
  const fs::path dir = fs::temp_directory_path() / ("zk-heroes-replay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  LogCapture log;
  {
    LevelRun run(dir.string(), 0);
    PlayerPrefs::SetInt("total-coin", 1000);
    run.EnableAds();
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/replays/heroes.json")) << log.Dump();
    // What the menu draws last: while the hero list is open, and once it closed.
    std::string lastOpen, lastClosed;
    for (int64_t f = 0; f < run.replayFrames(); ++f) {
      run.Tick();
      if (f != 2000 && f != 2280) continue;
      if (GameObject* canvas = GameObject::Find("GameController/MenuLayer/MenuCanvas")) {
        const auto& kids = canvas->transform()->children();
        if (!kids.empty()) (f == 2000 ? lastOpen : lastClosed) = kids.back()->gameObject()->name();
      }
    }
    EXPECT_EQ(lastOpen, "HeroesMenu") << "the open panel is drawn over the pets button and the go button";
    EXPECT_FALSE(lastClosed.empty());
    EXPECT_NE(lastClosed, "HeroesMenu") << "closed, it goes back to its place under the pet panel";

    EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Captain", 0), 1) << "bought for 300 coins";
    EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 0), 700);
    EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Thor", 0), 1) << "one watched advert";
    EXPECT_EQ(PlayerPrefs::GetInt("hero-selected", 0), static_cast<int>(HeroType::Thor));
    StickmanCtrl* stickman = FindObjectOfType<StickmanCtrl>();
    ASSERT_NE(stickman, nullptr) << "the next level is playing";
    SkeletonAnimation* figure = stickman->gameObject()->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->skeleton(), nullptr);
    EXPECT_EQ(figure->skeleton()->skinName(), "Skin6") << "Thor is hero 4";
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
