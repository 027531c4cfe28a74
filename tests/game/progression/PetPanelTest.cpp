// The pet panel, as the first scene places it (the real prefab), over the
// advert network: a free pet is always open; a coin pet is bought by one
// press and selected by the next; an advert pet counts each advert watched to
// its end and opens at its number; a roulette pet sends the player to the
// roulette; an advert closed early changes nothing.
#include <memory>

#include "game/flow/Const.h"
#include "game/progression/PetCtrl.h"
#include "game/progression/PetElement.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
class PetPanelTest : public AdsFlowTest {
 protected:
  ~PetPanelTest() override {
    StopAds();
  }

  // The first scene with `coins`, the advert network, and the pet panel open.
  void Open(int coins) {
    PlayerPrefs::SetInt(Const::KEY_COIN, coins);
    PlayerPrefs::SetInt("level", 1);
    scene = BuildFirstScene(Catalogue(8));
    StartAds();
    // Under the controller, which outlives the level the boot routine loads.
    root = InstantiatePrefab("PetPanel", {0, 0, 0}, scene.controller->transform());
    ASSERT_NE(root, nullptr) << log.Dump();
    panel = root->transform()->Find("PetPanel")->gameObject();
    Set(scene.controller, "_panelPet", panel);
    panel->SetActive(true);
    ctrl = panel->GetComponent<PetCtrl>();
    ASSERT_NE(ctrl, nullptr);
    label = panel->transform()->Find("Panel/BtnSelect/Label")->gameObject()->GetComponent<Text>();
    adsIcon = panel->transform()->Find("Panel/BtnSelect/AdsIcon")->gameObject();
    Run(0.3);
  }
  GameObject* Card(const char* pet) {
    Transform* t = panel->transform()->Find(std::string("Panel/Cards/Card") + pet);
    EXPECT_NE(t, nullptr) << pet;
    return t ? t->gameObject() : nullptr;
  }
  void Choose(const char* pet) { ctrl->OnPetSelected(Card(pet)); }
  void Press() {
    panel->transform()->Find("Panel/BtnSelect")->gameObject()->GetComponent<UIButton>()->onClick().Invoke();
    Run(0.05);
  }
  // Watches the rewarded advert the press asked for to its end.
  void WatchToTheEnd() { WatchAdToTheEnd(0.05); }
  std::string Status(const char* pet) {
    return Card(pet)->transform()->Find("Status/Label")->gameObject()->GetComponent<Text>()->text();
  }

  AdsAttribution attribution2;  // over the flow fixture's, with every token
  FlowScene scene;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  PetCtrl* ctrl = nullptr;
  Text* label = nullptr;
  GameObject* adsIcon = nullptr;
};
}  // namespace

TEST_F(PetPanelTest, TheButtonDoesNothingUntilAPetIsChosen) {
  Open(5000);
  Press();
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0), 0);
  EXPECT_EQ(analytics.Count("select_pet"), 0);
}

TEST_F(PetPanelTest, AFreePetIsAlwaysOpenAndSelectedByOnePress) {
  Open(0);
  PlayerPrefs::SetInt(Keys::PetOpen(PetTypes::Chicken), 0);
  Choose("Chicken");
  EXPECT_TRUE(ctrl->hasOpen());
  EXPECT_EQ(label->text(), "SELECT");
  EXPECT_FALSE(adsIcon->activeSelf());
  Press();
  EXPECT_EQ(label->text(), "SELECTED");
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0), 3);
  ASSERT_EQ(analytics.Count("select_pet"), 1);
  EXPECT_EQ(analytics.Last("select_pet")->parameters.at("pet"), "Chicken");
  EXPECT_EQ(Status("Chicken"), "使用中") << "the card says it is the pet in use";
}

TEST_F(PetPanelTest, OneCoinShortOfTheCoinPetOnlySaysSo) {
  Open(499);
  Choose("Pig");
  EXPECT_EQ(label->text(), "500 <sprite=3>");
  Press();
  EXPECT_EQ(scene.guideText->text(), "Not Enough Coin <sprite=4>");
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetOpen(PetTypes::Pig), 0), 0);
  EXPECT_EQ(scene.controller->CurrentCoin(), 499);
  EXPECT_EQ(label->text(), "500 <sprite=3>");
}

TEST_F(PetPanelTest, ACoinPetIsBoughtByOnePressAndSelectedByTheNext) {
  Open(500);
  Choose("Pig");
  Press();
  EXPECT_EQ(scene.controller->CurrentCoin(), 0) << "the exact price is enough";
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetOpen(PetTypes::Pig), 0), 1);
  EXPECT_EQ(label->text(), "SELECT");
  EXPECT_EQ(analytics.Count("unlock_pet"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0), 0) << "bought, not yet selected";
  EXPECT_EQ(analytics.Count("select_pet"), 0);
  Press();
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0), 4);
  EXPECT_EQ(analytics.Count("select_pet"), 1);
}

TEST_F(PetPanelTest, AnAdvertPetCountsEachAdvertWatchedToItsEnd) {
  Open(0);
  Choose("Parrot");  // three adverts
  EXPECT_EQ(label->text(), "0 / 3");
  EXPECT_TRUE(adsIcon->activeSelf());

  // Closed early: no count, no label change.
  Press();
  ASSERT_TRUE(net->showing());
  Run(0.5);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.05);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetWatchAds(PetTypes::Parrot), 0), 0);
  EXPECT_EQ(label->text(), "0 / 3");

  for (int watched = 1; watched <= 3; ++watched) {
    Run(0.3);  // the next advert loads
    Press();
    WatchToTheEnd();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetWatchAds(PetTypes::Parrot), 0), watched);
  }
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetOpen(PetTypes::Parrot), 0), 1);
  EXPECT_EQ(label->text(), "SELECT");
  EXPECT_FALSE(adsIcon->activeSelf());
  EXPECT_EQ(analytics.Count("unlock_pet"), 1);

  // Chosen again later, it reads as open.
  Choose("Chicken");
  Choose("Parrot");
  EXPECT_TRUE(ctrl->hasOpen());
  EXPECT_EQ(Status("Parrot"), "已拥有");
}

TEST_F(PetPanelTest, AnAdvertEarnedAfterChoosingAnotherCardDoesNotOpenThatCard) {
  Open(0);
  PlayerPrefs::SetInt(Keys::PetWatchAds(PetTypes::Salmon), 1);  // one of two watched
  Choose("Fish");
  Press();
  ASSERT_TRUE(net->showing());
  Choose("Pig");  // the panel shows another card when the reward comes
  WatchToTheEnd();
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::PetOpen(PetTypes::Salmon), 0), 1) << "the salmon is paid";
  EXPECT_FALSE(ctrl->hasOpen()) << "the pig is still locked";
  EXPECT_EQ(label->text(), "500 <sprite=3>");
}

TEST_F(PetPanelTest, ARoulettePetSendsThePlayerToTheRoulette) {
  Open(0);
  Choose("Fox");
  EXPECT_EQ(label->text(), "抽奖获得");
  GameObject* spin = GameObject::Create("Spin");
  spin->SetActive(false);
  Set(scene.controller, "_panelSpin", spin);
  Press();
  Run(3);
  EXPECT_TRUE(spin->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
}
