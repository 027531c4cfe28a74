// The shipped hero and level catalogues: one row per hero, offers where the
// other features expect them, prices that make a fair game.
#include <algorithm>
#include <set>

#include "engine/core/ProjectSettings.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
// Loads the shipped catalogues through the asset system and holds their rows to the rules other
// features rely on. The row types must be registered before a catalogue is loaded, so the
// constructor does that, and the captured log is printed when a load fails.
class CatalogueContentTest : public ::testing::Test {
 protected:
  CatalogueContentTest() { RegisterFlowTestTypes(); }
  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
};
}  // namespace

TEST_F(CatalogueContentTest, EveryHeroHasOneRowAndEveryOfferIsWhereItsFeatureLooks) {
  const auto* heroes = Assets::Load<CharacterConfig>("catalogues/characters.json");
  ASSERT_NE(heroes, nullptr) << log.Dump();
  // The right number of rows, together with no hero appearing twice below, means that none is
  // missing.
  ASSERT_EQ(heroes->TotalSkins.size(), static_cast<size_t>(kHeroCount));
  std::set<HeroType> seen;
  std::set<std::string> shown;
  for (const SkinCharacter& row : heroes->TotalSkins) {
    EXPECT_TRUE(seen.insert(row.TypeHero).second) << ToString(row.TypeHero) << " twice";
    EXPECT_FALSE(row.HeroName.empty());
    // Players tell heroes apart by the name the shop shows.
    EXPECT_TRUE(shown.insert(row.HeroName).second) << "two heroes called " << row.HeroName;
    // Price changes meaning with the way a hero is unlocked: coins to pay, adverts to watch or the
    // level to reach. For the remaining kinds it has no use and must be 0.
    switch (row.TypeOpen) {
      case UnlockTypes::Coin: EXPECT_TRUE(row.Price >= 200 && row.Price <= 5000) << row.HeroName; break;
      case UnlockTypes::Ads: EXPECT_TRUE(row.Price >= 1 && row.Price <= 5) << row.HeroName; break;
      case UnlockTypes::Level: EXPECT_TRUE(row.Price % 5 == 0 && row.Price >= 5 && row.Price <= 55) << row.HeroName; break;
      default: EXPECT_EQ(row.Price, 0) << row.HeroName;
    }
  }
  EXPECT_EQ(heroes->Find(HeroType::Default)->TypeOpen, UnlockTypes::Free);
  // Eleven levels, 5, 10 and so on up to 55, each need a hero of their own.
  for (int level = 5; level <= 55; level += 5)
    EXPECT_NE(heroes->Find(UnlockTypes::Level, level), nullptr) << "an offer at level " << level;
  for (HeroType h : {HeroType::Spider, HeroType::Iron, HeroType::Sakura, HeroType::Goku, HeroType::Luffy})
    EXPECT_EQ(heroes->Find(h)->TypeOpen, UnlockTypes::Spin) << "won on the roulette: " << ToString(h);
  for (HeroType h : {HeroType::MasterJi, HeroType::Superman, HeroType::Kelly})
    EXPECT_EQ(heroes->Find(h)->TypeOpen, UnlockTypes::Daily_Reward) << "given by the daily bonus: " << ToString(h);
  int premium = 0;
  // Each comparison adds 1 or 0, so the sum is the number of premium heroes.
  for (const SkinCharacter& row : heroes->TotalSkins) premium += row.TypeOpen == UnlockTypes::Premium;
  EXPECT_TRUE(premium >= 1 && premium <= 5);
}

TEST_F(CatalogueContentTest, TheLevelCatalogueListsNumberedScenes) {
  const auto* levels = Assets::Load<LevelConfig>("catalogues/levels.json");
  ASSERT_NE(levels, nullptr) << log.Dump();
  ASSERT_FALSE(levels->TotalLevels.empty());
  ProjectSettings project;
  ASSERT_TRUE(project.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json"));
  for (size_t i = 0; i < levels->TotalLevels.size(); ++i) {
    // Row 0 must name scene "0", row 1 scene "1"; inserting or moving a row breaks every number
    // after it.
    EXPECT_EQ(levels->TotalLevels[i].Scene, std::to_string(i)) << "the swap switch then plays the same order";
    // Past the last row the levels repeat, so every row must be a scene the build has.
    EXPECT_NE(std::find(project.scenes.begin(), project.scenes.end(), levels->TotalLevels[i].Scene), project.scenes.end())
        << "row " << i << " names scene '" << levels->TotalLevels[i].Scene << "' that is not in the project's scene list";
  }
}
