// The skin shop and the hero panel of the shipped heroes prefab, on a small
// catalogue of our own, over the first scene built in code and the embedded
// advert network: prices at the balance's edge, an advert hero's count across
// a restart, a level hero before and at its level, selection stored at once,
// and the hero panel's first selection and advert entries.
#include <cmath>
#include <memory>

#include "game/progression/CharacterShopCtrl.h"
#include "game/progression/HeroCtrl.h"
#include "game/progression/ScrollGrid.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
class HeroShopTest : public AdsFlowTest {
 protected:
  ~HeroShopTest() override {
    StopAds();
  }

  void SetUp() override {
    AdsFlowTest::SetUp();
    heroes.TotalSkins = {
        {"Pip", UnlockTypes::Free, HeroType::Default, 0, 0},     {"Ironclad", UnlockTypes::Spin, HeroType::Iron, 1, 0},
        {"Skipper", UnlockTypes::Coin, HeroType::Captain, 3, 300}, {"Stormcaller", UnlockTypes::Ads, HeroType::Thor, 4, 3},
        {"Hazel", UnlockTypes::Level, HeroType::Wanda, 5, 10},     {"Magpie", UnlockTypes::Coin, HeroType::Panther, 6, 500},
        {"Nightwing", UnlockTypes::Premium, HeroType::Batman, 7, 0},
    };
  }

  // The first scene with the heroes prefab under it, the advert network up
  // and the level loaded; `coins` and `level` are the stored balance and level.
  void Start(int coins, int level) {
    PlayerPrefs::SetInt("total-coin", coins);
    PlayerPrefs::SetInt("level", level);
    s = BuildFirstScene(Catalogue(8), &heroes, [this](GameController* gc) {
      spin = Ui("Spin", gc->transform(), false);
      daily = Ui("Daily", gc->transform(), false);
      Set(gc, "_panelSpin", spin);
      Set(gc, "_panelDailyReward", daily);
    });
    StartAds();
    Boot();
    OpenPanel();
  }
  // The panel over a store where Captain is open and selected; the hero
  // list page is found but not yet shown.
  void StartWithCaptainSelected() {
    PlayerPrefs::SetInt("hero-opened-Captain", 1);
    PlayerPrefs::SetInt("hero-selected", static_cast<int>(HeroType::Captain));
    Start(100, 0);
    heroPage = panel->transform()->Find("Heroes")->gameObject();
    heroList = heroPage->GetComponent<HeroCtrl>();
    ASSERT_NE(heroList, nullptr);
  }
  void OpenPanel(bool shippedCatalogue = false) {
    menu = InstantiatePrefab("HeroesPanel", {0, 0, 0}, s.controller->transform());
    ASSERT_NE(menu, nullptr);
    panel = menu->transform()->Find("Panel")->gameObject();
    Set(s.controller, "_panelHeroes", panel);
    shop = panel->transform()->Find("Shop")->gameObject()->GetComponent<CharacterShopCtrl>();
    ASSERT_NE(shop, nullptr);
    if (!shippedCatalogue) Set(shop, "_config", Value::MakeAsset(&heroes));
    panel->SetActive(true);
    Run(0.05);
  }
  void ClosePanel() {
    Object::Destroy(menu);
    Run(0.05);
  }
  std::string Label() const { return shop->priceText()->text(); }
  std::string Guide() const { return s.guideText->text(); }
  // Touches the slot showing `hero` in the current tab.
  void Touch(HeroType hero) {
    for (const Ref<ItemSkin>& slot : shop->slots())
      if (slot && slot->gameObject()->activeSelf() && slot->mySkin().TypeHero == hero) return slot->OnClickSkin();
    ADD_FAILURE() << "no slot shows " << ToString(hero);
  }
  void Unlock() { shop->unlockButton()->Click(); }
  void WatchReward() {
    Run(0.2);
    WatchAdToTheEnd(0.3);  // and the next advert loads
  }
  static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

  CharacterConfig heroes;
  FlowScene s;
  GameObject* spin = nullptr;
  GameObject* daily = nullptr;
  GameObject* menu = nullptr;
  GameObject* panel = nullptr;
  CharacterShopCtrl* shop = nullptr;
  GameObject* heroPage = nullptr;
  HeroCtrl* heroList = nullptr;
};
}  // namespace

TEST_F(HeroShopTest, TheFirstBuildFillsTheCoinTabAndTabsListTheirKinds) {
  Start(100, 0);
  EXPECT_EQ(shop->slots().size(), heroes.TotalSkins.size()) << "one slot per catalogue row";
  EXPECT_EQ(shop->cacheSkin().TypeHero, HeroType::Captain) << "the Coin tab's first hero is previewed";
  EXPECT_EQ(Label(), "300<sprite=3>");
  EXPECT_TRUE(shop->unlockButton()->interactable());

  struct Case {
    int tab;
    std::vector<HeroType> listed;
  };
  for (const Case& c : std::vector<Case>{{0, {HeroType::Captain, HeroType::Panther}},
                                        {1, {HeroType::Thor}},
                                        {2, {HeroType::Wanda}},
                                        {3, {HeroType::Iron, HeroType::Batman}}}) {
    shop->OnClickQuerySkin(c.tab);
    std::vector<HeroType> shown;
    for (const Ref<ItemSkin>& slot : shop->slots())
      if (slot->gameObject()->activeSelf()) shown.push_back(slot->mySkin().TypeHero);
    EXPECT_EQ(shown, c.listed) << "tab " << c.tab;
  }
  // The Other tab opens on the roulette hero, which is locked; the premium
  // hero beside it is open and becomes the selected hero by a touch.
  EXPECT_EQ(Label(), "抽奖获得");
  Touch(HeroType::Batman);
  EXPECT_EQ(Label(), "已选择");
  EXPECT_FALSE(shop->unlockButton()->interactable());
  EXPECT_EQ(Stored("hero-selected"), static_cast<int>(HeroType::Batman)) << "stored at once";
  EXPECT_FALSE(shop->slots()[1]->locked());
  EXPECT_TRUE(shop->slots()[0]->locked());

  // A roulette hero's button leads to the roulette, behind the curtain.
  Touch(HeroType::Iron);
  EXPECT_TRUE(shop->unlockButton()->interactable());
  Unlock();
  Run(2.5);
  EXPECT_TRUE(spin->activeSelf());
  EXPECT_FALSE(panel->activeSelf()) << "the heroes panel closes";
  EXPECT_EQ(Stored("hero-opened-Iron"), 0);
}

TEST_F(HeroShopTest, TheChosenTabIsGoldAndLargerWithItsIconAtFullStrength) {
  Start(100, 0);
  shop->OnClickQuerySkin(2);
  Run(0.3);  // the scale tweens end
  const Color gold(253 / 255.0f, 190 / 255.0f, 19 / 255.0f, 1);
  const Color dark(137 / 255.0f, 98 / 255.0f, 0, 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Transform* tab = panel->transform()->Find("Shop/Tab" + std::to_string(k));
    ASSERT_NE(tab, nullptr);
    const bool on = k == 2;
    const Color ground = tab->gameObject()->GetComponent<Image>()->color();
    const Color want = on ? gold : dark;
    EXPECT_NEAR(ground.r, want.r, 1e-4);
    EXPECT_NEAR(ground.g, want.g, 1e-4);
    EXPECT_NEAR(ground.b, want.b, 1e-4);
    const Color icon = tab->GetChild(0)->gameObject()->GetComponent<Image>()->color();
    EXPECT_FLOAT_EQ(icon.r, 1.0f);
    EXPECT_FLOAT_EQ(icon.a, on ? 1.0f : 0.6f);
    EXPECT_NEAR(tab->localScale().x, on ? 1.2f : 1.0f, 1e-4);
    EXPECT_NEAR(tab->localScale().y, on ? 1.2f : 1.0f, 1e-4);
  }
  // The button's own feedback (here, the panel closing under it) returns the
  // chosen tab to its larger scale, not to the others'.
  panel->SetActive(false);
  panel->SetActive(true);
  Run(0.05);
  EXPECT_NEAR(panel->transform()->Find("Shop/Tab2")->localScale().x, 1.2f, 1e-4);
}

TEST_F(HeroShopTest, ThePageButtonOfThePageOnShowIsGoldAndNoBannerCoversThem) {
  Start(100, 0);
  UIButton* shopButton = panel->transform()->Find("BtnShop")->gameObject()->GetComponent<UIButton>();
  UIButton* listButton = panel->transform()->Find("BtnHeroList")->gameObject()->GetComponent<UIButton>();
  GameObject* shopPage = panel->transform()->Find("Shop")->gameObject();
  GameObject* heroPage = panel->transform()->Find("Heroes")->gameObject();
  const Color gold = Color::RGB8(0xFF, 0xC9, 0x28);
  auto gilded = [&](UIButton* b) {
    const Color c = b->GetComponent<Image>()->color();
    return std::abs(c.r - gold.r) < 1e-3f && std::abs(c.g - gold.g) < 1e-3f && std::abs(c.b - gold.b) < 1e-3f;
  };
  // The banner strip would cover these buttons: it stays away on both pages.
  ads->OnShowBanner();
  Run(0.3);
  panel->SetActive(false);
  panel->SetActive(true);
  Run(0.05);
  const std::string& banner = net->settings().UnitFor(AdKind::Banner);
  for (bool list : {false, true, false}) {
    SCOPED_TRACE(list ? "hero list" : "shop");
    (list ? listButton : shopButton)->Click();
    Run(0.05);
    EXPECT_EQ(shopPage->activeSelf(), !list);
    EXPECT_EQ(heroPage->activeSelf(), list);
    EXPECT_TRUE(gilded(list ? listButton : shopButton));
    EXPECT_FALSE(gilded(list ? shopButton : listButton));
    EXPECT_FALSE(net->BannerShowing(banner));
  }
  panel->SetActive(false);
  Run(0.05);
  EXPECT_TRUE(net->BannerShowing(banner)) << "back with the menu";
}

TEST_F(HeroShopTest, TheGridScrollsUnderADragAndADragIsNoTap) {
  Start(5000, 0);
  ClosePanel();
  OpenPanel(true);  // the shipped catalogue: more coin heroes than the viewport holds
  ScrollGrid* grid = panel->transform()->Find("Shop/Viewport")->gameObject()->GetComponent<ScrollGrid>();
  ASSERT_NE(grid, nullptr);
  Run(0.05);
  ASSERT_GT(grid->maxOffset(), 0.0f);
  const HeroType previewed = shop->cacheSkin().TypeHero;

  ItemSkin* second = shop->slots()[1].get();
  PointerEventData e;
  e.pressPosition = e.position = Vector2(600, 500);
  second->OnPointerDown(e);
  second->OnBeginDrag(e);
  for (int i = 0; i < 10; ++i) {
    e.delta = Vector2(0, 20);
    e.position += e.delta;
    second->OnDrag(e);
    Run(0.01);
  }
  second->OnEndDrag(e);
  EXPECT_GT(grid->offset(), 150.0f) << "a finger moving up shows the rows below";
  second->gameObject()->GetComponent<UIButton>()->Click();
  EXPECT_EQ(shop->cacheSkin().TypeHero, previewed) << "the release after a drag touches nothing";
  Run(2);
  EXPECT_GE(grid->offset(), 0.0f);
  EXPECT_LE(grid->offset(), grid->maxOffset());
  grid->ScrollBy(100000);
  EXPECT_EQ(grid->offset(), grid->maxOffset()) << "held at the last row";
  shop->OnClickQuerySkin(1);
  EXPECT_EQ(grid->offset(), 0.0f) << "a new tab starts at its first row";
  shop->OnClickQuerySkin(0);

  // A press that stays put is a tap.
  e.pressPosition = e.position = Vector2(600, 500);
  second->OnPointerDown(e);
  second->gameObject()->GetComponent<UIButton>()->Click();
  EXPECT_EQ(shop->cacheSkin().TypeHero, second->mySkin().TypeHero);
}

TEST_F(HeroShopTest, ACoinHeroIsBoughtWithExactlyItsPriceAndNotWithOneCoinLess) {
  for (int coins : {299, 300}) {
    SCOPED_TRACE(coins);
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    Start(coins, 0);
    Touch(HeroType::Captain);
    Unlock();
    Run(0.1);
    if (coins < 300) {
      EXPECT_EQ(Guide(), "Not Enough Coin !");
      EXPECT_EQ(s.controller->CurrentCoin(), 299);
      EXPECT_EQ(Stored("hero-opened-Captain"), 0);
      EXPECT_EQ(Label(), "300<sprite=3>");
    } else {
      EXPECT_EQ(s.controller->CurrentCoin(), 0);
      EXPECT_EQ(Stored("total-coin"), 0);
      EXPECT_EQ(Stored("hero-opened-Captain"), 1);
      EXPECT_EQ(Stored("hero-selected"), static_cast<int>(HeroType::Captain));
      EXPECT_EQ(Label(), "已选择");
      EXPECT_FALSE(shop->slots()[0]->locked());
      EXPECT_FALSE(shop->unlockButton()->interactable()) << "an open hero cannot be bought again";
    }
    ClosePanel();
    Object::Destroy(ads->gameObject());
    Object::Destroy(s.controller->gameObject());
    ads = nullptr;
    Run(0.05);
  }
}

TEST_F(HeroShopTest, AnAdvertHeroCountsEarnedAdvertsAcrossARestart) {
  Start(100, 0);
  shop->OnClickQuerySkin(1);
  EXPECT_EQ(Label(), "0/3 <sprite=4>");
  Unlock();
  WatchReward();
  EXPECT_EQ(Label(), "1/3 <sprite=4>");
  EXPECT_EQ(Stored("hero-ads-Thor"), 1);

  // An advert closed early pays nothing.
  Unlock();
  Run(0.6);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.3);
  EXPECT_EQ(Stored("hero-ads-Thor"), 1);

  // The panel made again (as after a restart) reads the stored count.
  ClosePanel();
  OpenPanel();
  shop->OnClickQuerySkin(1);
  EXPECT_EQ(Label(), "1/3 <sprite=4>");
  Unlock();
  WatchReward();
  EXPECT_EQ(Label(), "2/3 <sprite=4>");
  Unlock();
  WatchReward();
  EXPECT_EQ(Label(), "已选择");
  EXPECT_EQ(Stored("hero-opened-Thor"), 1);
  EXPECT_EQ(Stored("hero-ads-Thor"), 2) << "the advert that opens the hero is not counted";
  EXPECT_EQ(Stored("hero-selected"), static_cast<int>(HeroType::Thor));
}

TEST_F(HeroShopTest, ALevelHeroIsClaimedFromItsLevelWithOneAdvert) {
  Start(100, 9);
  shop->OnClickQuerySkin(2);
  EXPECT_EQ(Label(), "解锁于 Lv.10");
  Unlock();
  Run(0.3);
  EXPECT_EQ(Guide(), "解锁英雄于 lv.10 !");
  EXPECT_FALSE(net->showing()) << "no advert below the level";
  ClosePanel();

  PlayerPrefs::SetInt("level", 10);
  s.controller->Start();  // reads the stored level again
  OpenPanel();
  shop->OnClickQuerySkin(2);
  EXPECT_EQ(Label(), "Get <sprite=4>");
  Unlock();
  WatchReward();
  EXPECT_EQ(Stored("hero-opened-Wanda"), 1);
  EXPECT_EQ(Label(), "已选择");
}

TEST_F(HeroShopTest, TheHeroPanelSelectsTheStoredHeroAndUnlocksAdvertEntries) {
  StartWithCaptainSelected();
  GameObject* page = heroPage;
  HeroCtrl* ctrl = heroList;
  ASSERT_NE(ctrl, nullptr);
  page->SetActive(true);
  Run(0.05);
  ASSERT_GT(ctrl->heroes().size(), static_cast<size_t>(HeroType::Flash));
  HeroItem* captain = ctrl->heroes()[static_cast<int>(HeroType::Captain)].get();
  EXPECT_TRUE(captain->framed());
  EXPECT_EQ(captain->priceText()->text(), "SELECTED");
  EXPECT_EQ(analytics.Count("hero_selected"), 1);
  EXPECT_FALSE(ctrl->heroes()[0]->framed());

  // Flash needs two adverts in the shipped panel.
  HeroItem* flash = ctrl->heroes()[static_cast<int>(HeroType::Flash)].get();
  ASSERT_EQ(flash->typeUnlock(), UnlockTypes::Ads);
  EXPECT_EQ(flash->priceText()->text(), "0 / 2");
  ctrl->OnClickHero(static_cast<int>(HeroType::Flash));
  WatchReward();
  EXPECT_EQ(flash->priceText()->text(), "1 / 2");
  EXPECT_EQ(Stored("hero-ads-Flash"), 1);
  EXPECT_FALSE(flash->IsOpen);
  ctrl->OnClickHero(static_cast<int>(HeroType::Flash));
  WatchReward();
  EXPECT_TRUE(flash->IsOpen);
  EXPECT_EQ(Stored("hero-opened-Flash"), 1);
  EXPECT_EQ(flash->priceText()->text(), "SELECT") << "open, not yet selected";
  ctrl->OnClickHero(static_cast<int>(HeroType::Flash));
  EXPECT_EQ(Stored("hero-selected"), static_cast<int>(HeroType::Flash));
  EXPECT_TRUE(flash->framed());
  EXPECT_FALSE(captain->framed());

  // Shown again: every open entry reads SELECT, the frame stays.
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_EQ(flash->priceText()->text(), "SELECT");
  EXPECT_TRUE(flash->framed());
}

TEST_F(HeroShopTest, TheHeroListLogsASelectionOnItsFirstBuildAndOnTapsOnly) {
  StartWithCaptainSelected();
  GameObject* page = heroPage;
  HeroCtrl* ctrl = heroList;
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(analytics.Count("hero_selected"), 0) << "the shop page alone selects quietly";
  page->SetActive(true);
  Run(0.05);
  EXPECT_EQ(analytics.Count("hero_selected"), 1) << "the first build selects the stored hero";
  // Back to the menu and in again, through the page switch and the panel.
  page->SetActive(false);
  Run(0.05);
  page->SetActive(true);
  panel->SetActive(false);
  Run(0.05);
  panel->SetActive(true);
  Run(0.05);
  EXPECT_EQ(analytics.Count("hero_selected"), 1) << "showing the list again selects nothing";
  ctrl->OnClickHero(static_cast<int>(HeroType::Captain));
  EXPECT_EQ(analytics.Count("hero_selected"), 2) << "a tap on the selected entry is a selection";
}
