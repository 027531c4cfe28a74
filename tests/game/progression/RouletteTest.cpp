// The roulette, built from the shipped prefab over the physics system and the
// advert network: the wheel's angle table at its edges, a free spin that
// comes to rest and pays its segment, the next spin that asks for an advert,
// the three-hour rule by the game's clock (across midnight, a clock set back,
// an unreadable date), the special prizes' lists, the abandoned spin, and the
// menu's two dots.
#include <memory>
#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/flow/Const.h"
#include "game/flow/UIButton.h"
#include "game/progression/RouletteCtrl.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/physics.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
class RouletteTest : public AdsFlowTest {
 protected:
  RouletteTest() {
    Culture::SetCurrent("en-US");
    settings.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    ProjectSettings::SetCurrent(settings);
  }
  ~RouletteTest() override {
    StopAds();
    DateTime::ResetClock();
  }

  // The first scene on the clock `now`, the advert network, the roulette's
  // menu button live and its panel open.
  void Open(const DateTime& now, int coins = 100) {
    DateTime::SetClock(now);
    PlayerPrefs::SetInt(Const::KEY_COIN, coins);
    physics = std::make_unique<PhysicsSystem>(world, settings);
    scene = BuildFirstScene(Catalogue(8));
    StartAds();
    root = InstantiatePrefab("RoulettePanel", {0, 0, 0}, scene.controller->transform());
    ASSERT_NE(root, nullptr) << log.Dump();
    panel = root->transform()->Find("RoulettePanel")->gameObject();
    ctrl = panel->GetComponent<RouletteCtrl>();
    ASSERT_NE(ctrl, nullptr);
    wheel = panel->transform()->Find("Panel/WheelFrame/Wheel")->gameObject()->GetComponent<Rigidbody2D>();
    ASSERT_NE(wheel, nullptr);
    Reopen();
  }
  void Reopen() {
    panel->SetActive(true);
    Run(0.4);  // the show animation
  }
  GameObject* Find(const std::string& path) const { return panel->transform()->Find(path)->gameObject(); }
  std::string Label(const std::string& path) const { return Find(path)->GetComponent<Text>()->text(); }
  bool AdsIcon() const { return Find("Panel/BtnSpin/IcAds")->activeSelf(); }
  void PressSpin() {
    Find("Panel/BtnSpin")->GetComponent<UIButton>()->onClick().Invoke();
    Run(0.02);
  }
  // Runs until the spin under way has paid (at most 20 s of game time).
  double RunUntilRest() { return RunUntil([&] { return !ctrl->isSpining(); }, 20.0); }
  int Coins() const { return PlayerPrefs::GetInt(Const::KEY_COIN, 0); }
  int SpinEvents(AttributionKey key) const { return attribution2.Count(EventCatalogue::TokenKey(key)); }

  ProjectSettings settings;
  std::unique_ptr<PhysicsSystem> physics;
  AdsAttribution attribution2;
  FlowScene scene;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  RouletteCtrl* ctrl = nullptr;
  Rigidbody2D* wheel = nullptr;
};

const DateTime kMonday2pm(2027, 1, 4, 14, 0, 0);
}  // namespace

TEST_F(RouletteTest, TheAngleTablePaysEachSegmentUpToItsUpperEdge) {
  const RoulettePrize hero{0, false}, pet{0, true};
  struct Case {
    float angle;
    RoulettePrize prize;
  } cases[] = {
      {0, {100}},   {22, {100}},  {22.5f, pet}, {67, pet},    {67.5f, {300}}, {112, {300}},
      {112.5f, hero}, {157, hero}, {157.5f, {250}}, {202, {250}}, {202.5f, pet}, {247, pet},
      {247.5f, {200}}, {293, {200}}, {293.5f, hero}, {337, hero}, {338, {100}}, {359.9f, {100}},
  };
  for (const Case& c : cases) EXPECT_EQ(RouletteCtrl::PrizeAt(c.angle), c.prize) << c.angle << " degrees";
}

TEST_F(RouletteTest, TheResultIsReadFromTheWheelsRotationAsTheRuntimeReportsIt) {
  Open(kMonday2pm);
  // Turned by the body, read back through the transform (clockwise turns
  // report as 360 less).
  struct Case {
    float bodyDegrees;
    float read;
    RoulettePrize prize;
  } cases[] = {{337, 337, {0, false}}, {-22, 338, {100}}, {22, 22, {100}}, {22.5f, 22.5f, {0, true}}, {720 + 90, 90, {300}}};
  for (const Case& c : cases) {
    wheel->SetRotation(c.bodyDegrees);
    Run(0.05);
    EXPECT_NEAR(ctrl->WheelAngle(), c.read, 1e-3f) << c.bodyDegrees;
    EXPECT_EQ(RouletteCtrl::PrizeAt(ctrl->WheelAngle()), c.prize) << c.bodyDegrees;
  }
}

TEST_F(RouletteTest, AFreeSpinComesToRestPaysItsSegmentAndTheNextSpinAsksForAnAdvert) {
  // First run: no stored time, so a free spin is ready at once.
  Open(kMonday2pm);
  EXPECT_EQ(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), kMonday2pm.ToString());
  EXPECT_FALSE(AdsIcon());
  EXPECT_EQ(Label("Panel/BtnSpin/Label"), "免费皮肤");
  EXPECT_EQ(Label("Panel/TxtNextTime"), "");
  EXPECT_EQ(SpinEvents(AttributionKey::RouletteOpen), 1);

  PressSpin();
  PressSpin();  // a second press while it turns starts nothing
  EXPECT_TRUE(ctrl->isSpining());
  EXPECT_EQ(SpinEvents(AttributionKey::SpinFree), 1);
  Run(0.5);
  EXPECT_GT(std::abs(wheel->angularVelocity()), 360.0f) << "the push set it turning";
  const double took = RunUntilRest();
  EXPECT_LT(took, 15.0) << "the angular drag brings it to rest";
  EXPECT_FLOAT_EQ(wheel->angularVelocity(), 0.0f);

  const RoulettePrize prize = RouletteCtrl::PrizeAt(ctrl->WheelAngle());
  if (prize.coins > 0) {
    EXPECT_EQ(Coins(), 100 + prize.coins);
    EXPECT_TRUE(Find("CoinPrize")->activeSelf());
    EXPECT_EQ(Label("CoinPrize/TxtCoin"), std::to_string(prize.coins));
  } else {
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Find("SpecialPrize")->activeSelf());
    EXPECT_TRUE(Find(prize.isPet ? "SpecialPrize/Pet" : "SpecialPrize/Hero")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(prize.isPet ? "pet-opened-6" : "hero-opened-Spider", 0), 1) << "the list's first";
  }
  // The next free spin is three hours after the spin ended.
  const DateTime ended = DateTime::Now();
  EXPECT_EQ(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), ended.AddHours(3).ToString());
  Run(1.0);
  EXPECT_TRUE(AdsIcon());
  EXPECT_EQ(Label("Panel/BtnSpin/Label"), "看广告");
  EXPECT_EQ(Label("Panel/TxtNextTime"), "下一次免费: 02:59:59");

  // Now a press asks for an advert; closed early, it changes nothing.
  Find("CoinPrize")->SetActive(false);
  Find("SpecialPrize")->SetActive(false);
  PressSpin();
  ASSERT_TRUE(net->showing()) << "a rewarded advert for the spin";
  Run(0.6);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.1);
  EXPECT_FALSE(ctrl->isSpining());
  EXPECT_EQ(SpinEvents(AttributionKey::SpinAds), 0);

  // Watched to its end, it spins, pays, and leaves the free-spin time alone.
  const std::string nextFree = PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin);
  Run(0.3);  // the next advert loads
  PressSpin();
  ASSERT_TRUE(net->showing());
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.05);
  EXPECT_TRUE(ctrl->isSpining());
  EXPECT_EQ(SpinEvents(AttributionKey::SpinAds), 1);
  RunUntilRest();
  EXPECT_EQ(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), nextFree);
  EXPECT_TRUE(Find("CoinPrize")->activeSelf() || Find("SpecialPrize")->activeSelf());
}

TEST_F(RouletteTest, TheThreeHourRuleByTheGamesClock) {
  struct Case {
    const char* what;
    const char* stored;  // "next-free-spin" before the panel opens (en-US)
    DateTime now;
    const char* countDown;  // "" while a free spin is ready
    const char* storedAfter;
  } cases[] = {
      {"across midnight, still waiting", "1/5/2027 1:30:00 AM", DateTime(2027, 1, 4, 23, 45), "01:45:00",
       "1/5/2027 1:30:00 AM"},
      {"across midnight, ready", "1/5/2027 1:30:00 AM", DateTime(2027, 1, 5, 1, 30), "", "1/5/2027 1:30:00 AM"},
      {"a year's end", "1/1/2028 12:10:00 AM", DateTime(2027, 12, 31, 23, 10, 1), "00:59:59", "1/1/2028 12:10:00 AM"},
      // A clock put back a day after a spin at 14:00: the wait is never more than three hours.
      {"a clock set back", "1/4/2027 5:00:00 PM", DateTime(2027, 1, 3, 14, 0), "03:00:00", "1/3/2027 5:00:00 PM"},
      {"an unreadable date", "next tuesday", kMonday2pm, "", "1/4/2027 2:00:00 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetString(RouletteCtrl::kKeyNextFreeSpin, c.stored);
    DateTime::SetClock(c.now);
    EXPECT_EQ(RouletteCtrl::ReadNextFree().ToString(), c.storedAfter);
    EXPECT_EQ(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), c.storedAfter);
  }

  Open(DateTime(2027, 1, 4, 23, 45));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetString(RouletteCtrl::kKeyNextFreeSpin, c.stored);
    panel->SetActive(false);
    DateTime::SetClock(c.now);
    Reopen();
    const std::string shown = Label("Panel/TxtNextTime");
    const std::string want = *c.countDown ? std::string("下一次免费: ") + c.countDown : "";
    // The clock runs on while the panel shows itself.
    EXPECT_TRUE(shown == want || (*c.countDown && shown < want)) << shown;
    EXPECT_EQ(AdsIcon(), *c.countDown != 0);
  }
}

TEST_F(RouletteTest, SpecialPrizesOpenTheListsInOrderAndShowTheirFigures) {
  Open(kMonday2pm);
  auto skin = [&](const char* path) {
    Skeleton* sk = Find(path)->GetComponent<SkeletonGraphic>()->skeleton();
    return sk ? sk->skinName() : std::string();
  };
  PlayerPrefs::SetInt("hero-opened-Spider", 1);
  PlayerPrefs::SetInt("hero-opened-Iron", 1);
  ctrl->OnRewardSpecial(false);
  EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Sakura", 0), 1);
  EXPECT_EQ(skin("SpecialPrize/Hero"), "Skin17");
  EXPECT_TRUE(Find("SpecialPrize")->activeSelf());
  EXPECT_TRUE(Find("SpecialPrize/Hero")->activeSelf());
  EXPECT_FALSE(Find("SpecialPrize/Pet")->activeSelf());
  EXPECT_EQ(Label("SpecialPrize/Title"), "你已获得一个新皮肤 !");
  EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0), 0) << "opened, not selected";

  for (const char* h : {"Goku", "Luffy"}) PlayerPrefs::SetInt(std::string("hero-opened-") + h, 1);
  ctrl->OnRewardSpecial(false);
  EXPECT_EQ(ctrl->HeroAvailable(), HeroType::Default);
  EXPECT_EQ(skin("SpecialPrize/Hero"), "Skin4") << "all five open";

  ctrl->OnRewardSpecial(true);
  EXPECT_EQ(PlayerPrefs::GetInt("pet-opened-6", 0), 1) << "the bee first";
  ctrl->OnRewardSpecial(true);
  EXPECT_EQ(PlayerPrefs::GetInt("pet-opened-9", 0), 1) << "then the squid";
  EXPECT_EQ(skin("SpecialPrize/Pet"), "squid");
  EXPECT_FALSE(Find("SpecialPrize/Hero")->activeSelf());
  EXPECT_EQ(Label("SpecialPrize/Title"), "你已获得一个新宠物 !");
  PlayerPrefs::SetInt("pet-opened-10", 1);
  PlayerPrefs::SetInt("pet-opened-7", 1);
  EXPECT_EQ(ctrl->PetAvailabel(), PetTypes::Bee);
  ctrl->OnRewardSpecial(true);
  EXPECT_EQ(skin("SpecialPrize/Pet"), "bee") << "all four open";
}

TEST_F(RouletteTest, HidingThePanelDuringASpinAbandonsIt) {
  Open(kMonday2pm);
  PressSpin();
  Run(0.5);
  ASSERT_TRUE(ctrl->isSpining());
  panel->SetActive(false);
  EXPECT_FALSE(ctrl->isSpining());
  Run(15);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(PlayerPrefs::GetString(RouletteCtrl::kKeyNextFreeSpin), kMonday2pm.ToString()) << "unchanged";
  Reopen();
  EXPECT_FLOAT_EQ(wheel->angularVelocity(), 0.0f) << "the wheel waits for the next push";
  EXPECT_FALSE(AdsIcon()) << "the free spin is still there";
  PressSpin();
  EXPECT_TRUE(ctrl->isSpining());
}

TEST_F(RouletteTest, TheMenuDotsShowAReadyFreeSpinAndADueDailyBonus) {
  Open(kMonday2pm);
  Transform* button = root->transform()->Find("BtnRoulette");
  GameObject* spinDot = button->Find("Notice")->gameObject();
  GameObject* dailyDot = Ui("DailyDot", scene.menu->transform(), false);
  // The first scene points the daily dot into the daily bonus's prefab.
  root->SetActive(false);
  Set(button->gameObject()->GetComponent<CheckNoticeReward>(), "_notice", dailyDot);
  PlayerPrefs::DeleteKey("day-received");
  root->SetActive(true);
  scene.menu->SetActive(true);
  Run(0.1);
  EXPECT_TRUE(spinDot->activeSelf()) << "a free spin is ready";
  EXPECT_TRUE(dailyDot->activeSelf()) << "the first day of play";
  EXPECT_EQ(PlayerPrefs::GetString("day-received"), DateTime(2027, 1, 3).ToString());

  // A free spin moves the time on and tells the menu at once.
  PressSpin();
  RunUntilRest();
  Run(0.05);
  EXPECT_FALSE(spinDot->activeSelf());
  DateTime::SetClock(DateTime::Now().AddHours(3));
  Run(0.05);
  EXPECT_TRUE(spinDot->activeSelf()) << "three hours later";
}

TEST_F(RouletteTest, AnAdvertEarnedAfterThePanelWasClosedSpinsNothing) {
  Open(kMonday2pm);
  PressSpin();
  RunUntilRest();
  Find("CoinPrize")->SetActive(false);
  Find("SpecialPrize")->SetActive(false);
  const int coins = Coins();
  Run(0.3);
  PressSpin();
  ASSERT_TRUE(net->showing());
  panel->SetActive(false);  // closed behind the advert
  Run(1.1);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(10);
  EXPECT_FALSE(ctrl->isSpining());
  EXPECT_EQ(SpinEvents(AttributionKey::SpinAds), 0);
  EXPECT_EQ(Coins(), coins);
  Reopen();
  EXPECT_FLOAT_EQ(wheel->angularVelocity(), 0.0f);
}
