// The best-prize panel, built from the shipped prefab over the advert network:
// every showing resets the boxes to closed free boxes that pop in one after
// another; a free box pays coins or the lowest hero not yet open; once it has
// paid, the others ask for an advert; two quick taps may both be free.
#include <memory>
#include <string>

#include "game/flow/Const.h"
#include "game/flow/UIButton.h"
#include "game/progression/BestPrizeCtrl.h"
#include "game/progression/PrizeItem.h"
#include "platform/runtime/random.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
// Plays the panel like a user: SetUp stores a known balance, builds the first scene, starts the
// adverts and hangs the prefab under the controller, then each test switches the panel on, taps
// boxes and lets game time run. Results are read back from the stored preferences and from which
// parts of a box are on. Look reduces a box to one word and Looks joins the three, so a test
// compares a whole panel with one string. Time matters throughout, since a tap pays only after a
// delay.
class BestPrizeTest : public AdsFlowTest {
 protected:
  ~BestPrizeTest() override {
    // Runs before the scene and the other members are destroyed, so the adverts stop while these
    // still exist.
    StopAds();
  }
  void SetUp() override {
    AdsFlowTest::SetUp();
    PlayerPrefs::SetInt(Const::KEY_COIN, 100);
    scene = BuildFirstScene(Catalogue(8));
    StartAds();
    root = InstantiatePrefab("BestPrizePanel", {0, 0, 0}, scene.controller->transform());
    ASSERT_NE(root, nullptr) << log.Dump();
    panel = root->transform()->Find("BestPrize")->gameObject();
    ASSERT_NE(panel->GetComponent<BestPrizeCtrl>(), nullptr);
  }
  // Switching off first makes the switch on a real new showing even when the panel is already up.
  // After 0.8 s the last box has finished popping in.
  void Show() {
    panel->SetActive(false);
    panel->SetActive(true);
    Run(0.8);
  }
  // Boxes count from 0 here but from 1 in the prefab: Box(2) finds Window/Box3.
  Transform* Box(int i) const { return panel->transform()->Find("Window/Box" + std::to_string(i + 1)); }
  PrizeItem* Item(int i) const { return Box(i)->gameObject()->GetComponent<PrizeItem>(); }
  GameObject* Part(int i, const char* path) const { return Box(i)->Find(path)->gameObject(); }
  std::string ClaimLabel(int i) const { return Part(i, "BtnClaim/Label")->GetComponent<Text>()->text(); }
  // The run is far shorter than the payout, so a second Tap can land while the first box is still
  // opening.
  void Tap(int i) {
    Part(i, "BtnClaim")->GetComponent<UIButton>()->onClick().Invoke();
    Run(0.02);
  }
  int Coins() const { return PlayerPrefs::GetInt(Const::KEY_COIN, 0); }
  // "free", "advert" or "claimed", from what box i shows.
  std::string Look(int i) const {
    const bool button = Part(i, "BtnClaim")->activeSelf();
    // Both marks must be on. With only one on, marks is false, and a label of "Get" then gives
    // "mixed".
    const bool marks = Part(i, "BtnClaim/AdsIcon")->activeSelf() && Part(i, "BtnClaim/AdsTag")->activeSelf();
    if (!button) return "claimed";
    if (marks && ClaimLabel(i) == "Get" && !Item(i)->isFree()) return "advert";
    if (!marks && ClaimLabel(i) == "Claim" && Item(i)->isFree() && Part(i, "Gift")->activeSelf()) return "free";
    return "mixed";
  }
  std::string Looks() const { return Look(0) + " " + Look(1) + " " + Look(2); }

  AdsAttribution attribution2;
  FlowScene scene;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
};
}  // namespace

TEST_F(BestPrizeTest, EachShowingPopsTheBoxesInOneAfterAnotherAsClosedFreeBoxes) {
  panel->SetActive(true);
  // At 0.2 s the first box is past half size while the third has not started.
  Run(0.2);
  EXPECT_GT(Box(0)->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(Box(2)->localScale().x, 0.0f) << "the third waits 0.3 s";
  Run(0.6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Box(i)->localScale().x, 1.0f, 1e-4f) << i;
  EXPECT_EQ(Looks(), "free free free");

  Tap(1);
  Run(1.6);
  EXPECT_EQ(Looks(), "advert claimed advert");
  Show();
  EXPECT_EQ(Looks(), "free free free") << "a new showing resets every box";
  EXPECT_FALSE(Part(1, "CoinResult")->activeSelf());
  EXPECT_FALSE(Part(1, "Hero")->activeSelf());
}

TEST_F(BestPrizeTest, ABoxPaysCoinsOneTimeInTenOtherwiseTheLowestLockedHero) {
  // Heroes 1 to 3 open, Thor (4) the first locked one.
  for (int h = 1; h <= 3; ++h) PlayerPrefs::SetInt(Keys::HeroOpen(static_cast<HeroType>(h)), 1);
  int heroes = 0, coinPrizes = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Thor is locked again each round; otherwise, after a hero prize, the next round would open a
    // higher hero.
    PlayerPrefs::SetInt(Keys::HeroOpen(HeroType::Thor), 0);
    Show();
    const int before = Coins();
    // Seeded after the showing and just before the tap, so each round draws from a known state.
    Random::InitState(seed);
    Tap(0);
    EXPECT_TRUE(Part(0, "Gift")->activeSelf()) << "the box opens first";
    Run(1.6);
    EXPECT_FALSE(Part(0, "Gift")->activeSelf());
    const bool coins = Part(0, "CoinResult")->activeSelf();
    // Unequal flags mean exactly one of the two results is on.
    EXPECT_NE(coins, Part(0, "Hero")->activeSelf()) << "one result or the other";
    if (coins) {
      ++coinPrizes;
      const int paid = Coins() - before;
      EXPECT_GE(paid, 200);
      EXPECT_LE(paid, 499);
      EXPECT_EQ(Part(0, "CoinResult/TxtCoin")->GetComponent<Text>()->text(), std::to_string(paid));
      EXPECT_EQ(PlayerPrefs::GetInt(Keys::HeroOpen(HeroType::Thor), 0), 0);
    } else {
      ++heroes;
      EXPECT_EQ(Coins(), before);
      EXPECT_EQ(PlayerPrefs::GetInt(Keys::HeroOpen(HeroType::Thor), 0), 1);
      EXPECT_EQ(Part(0, "Hero")->GetComponent<SkeletonGraphic>()->skeleton()->skinName(), "Skin6");
      EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0), 0) << "opened, not selected";
    }
    EXPECT_EQ(Looks(), "claimed advert advert");
  }
  EXPECT_GT(coinPrizes, 0);
  // With 40 rounds this needs at least 31 heroes: 31 against 9 coin prizes passes (31 > 27), 30
  // against 10 does not.
  EXPECT_GT(heroes, coinPrizes * 3);
}

TEST_F(BestPrizeTest, WithEveryHeroOpenABoxPaysCoins) {
  for (int h = PrizeItem::kFirstHero; h <= PrizeItem::kLastHero; ++h)
    PlayerPrefs::SetInt(Keys::HeroOpen(static_cast<HeroType>(h)), 1);
  EXPECT_EQ(PrizeItem::NextLockedHero(), -1);
  // Several seeds, because a single coin prize could also come from the ordinary one in ten draw.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Show();
    const int before = Coins();
    Random::InitState(seed);
    Tap(0);
    Run(1.6);
    EXPECT_TRUE(Part(0, "CoinResult")->activeSelf());
    EXPECT_GE(Coins() - before, 200);
    EXPECT_EQ(Looks(), "claimed advert advert") << "and the other boxes turn as usual";
  }
}

TEST_F(BestPrizeTest, TwoQuickTapsAreBothFreeThenTheLastBoxAsksForAnAdvert) {
  Show();
  Tap(0);
  Tap(2);  // before the first has paid out
  Run(1.6);
  EXPECT_EQ(Looks(), "claimed advert claimed");
  EXPECT_FALSE(net->showing());

  Run(0.3);
  Tap(1);
  ASSERT_TRUE(net->showing()) << "a rewarded advert for the box";
  Run(0.6);
  ASSERT_TRUE(net->CloseFullScreen());  // closed early: the box stays closed
  Run(0.1);
  EXPECT_EQ(Looks(), "claimed advert claimed");

  Run(0.3);
  Tap(1);
  ASSERT_TRUE(net->showing());
  // Long enough to earn the reward, where the 0.6 s showing above was not.
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(1.6);
  EXPECT_EQ(Looks(), "claimed claimed claimed");
  // No seed is set here, so either prize is accepted.
  EXPECT_TRUE(Part(1, "CoinResult")->activeSelf() || Part(1, "Hero")->activeSelf());
}
