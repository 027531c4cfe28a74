// The chicken jockey's offer over the advert network: with no advert ready a
// tap says so and pays nothing; an advert watched to its end pays 200 coins
// and shows the offer again; one closed early pays nothing. Every tap sends
// the jockey's attribution event.
#include <memory>

#include "game/creatures/ChickenJockyCtrl.h"
#include "game/flow/Const.h"
#include "platform/text.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
class JockeyOfferTest : public AdsFlowTest {
 protected:
  ~JockeyOfferTest() override {
    StopAds();
  }

  // The first scene with 300 coins, the advert network, and a jockey whose
  // offer has been taken down (so the test sees it shown again).
  void Open() {
    PlayerPrefs::SetInt(Const::KEY_COIN, 300);
    PlayerPrefs::SetInt("level", 1);
    scene = BuildFirstScene(Catalogue(8));
    StartAds();
    // Under the controller, which outlives the level the boot routine loads.
    GameObject* go = GameObject::Create("ChickenJockey", scene.controller->transform());
    GameObject* icon = GameObject::Create("AdsIcon", go->transform());
    price = GameObject::Create("Price", go->transform())->AddComponent<TextMesh>();
    jockey = go->AddComponent<ChickenJockyCtrl>();
    Set(jockey, "_txtPrice", price);
    Set(jockey, "_icWatchAds", icon);
    adsIcon = icon;
    world.Tick(kFrame);
    ASSERT_EQ(price->text(), "200<sprite=3>");
    adsIcon->SetActive(false);
    price->SetText("");
  }
  void Tap() {
    jockey->OnClickJockey();
    Run(0.05);
  }
  int Coins() const { return scene.controller->CurrentCoin(); }

  AdsAttribution attribution2;  // over the flow fixture's, with every token
  FlowScene scene;
  ChickenJockyCtrl* jockey = nullptr;
  TextMesh* price = nullptr;
  GameObject* adsIcon = nullptr;
};
}  // namespace

TEST_F(JockeyOfferTest, WithNoAdvertReadyTheTapSaysSoAndPaysNothing) {
  Open();
  ASSERT_FALSE(net->IsReady(AdKind::Rewarded, QuickAdsSettings().ids.rewardedUnit));
  Tap();
  EXPECT_FALSE(net->showing());
  EXPECT_EQ(scene.guideText->text(), AdsManager::kRewardUnavailable);
  Run(1.5);
  EXPECT_EQ(Coins(), 300);
  EXPECT_FALSE(adsIcon->activeSelf());
  EXPECT_EQ(attribution2.Count("chicken_rider"), 1);
}

TEST_F(JockeyOfferTest, AnAdvertWatchedToItsEndPaysTwoHundredAndShowsTheOfferAgain) {
  Open();
  Run(0.3);  // the first advert loads
  Tap();
  ASSERT_TRUE(net->showing());
  EXPECT_EQ(Coins(), 300) << "nothing before the reward";
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(1.2);  // the coin counter counts up
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_COIN, 0), 500);
  EXPECT_EQ(price->text(), "200<sprite=3>");
  EXPECT_TRUE(adsIcon->activeSelf());
  EXPECT_EQ(attribution2.Count("chicken_rider"), 1);

  // The offer stands: a second advert pays again.
  Run(0.3);
  Tap();
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(1.2);
  EXPECT_EQ(Coins(), 700);
  EXPECT_EQ(attribution2.Count("chicken_rider"), 2);
}

TEST_F(JockeyOfferTest, AnAdvertClosedEarlyPaysNothing) {
  Open();
  Run(0.3);
  Tap();
  ASSERT_TRUE(net->showing());
  Run(0.5);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(1.2);
  EXPECT_EQ(Coins(), 300);
  EXPECT_FALSE(adsIcon->activeSelf());
  EXPECT_EQ(price->text(), "");
}

TEST_F(JockeyOfferTest, TheRewardStillPaysWhenTheJockeyIsGoneMeanwhile) {
  Open();
  Run(0.3);
  Tap();
  ASSERT_TRUE(net->showing());
  Object::Destroy(jockey->gameObject());  // the level was left under the advert
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(1.2);
  EXPECT_EQ(Coins(), 500);
}
