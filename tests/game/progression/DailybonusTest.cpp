// The daily bonus panel, built from the shipped prefab: one claim per calendar
// day by the game's clock, a streak that a missed day only delays, the looks
// of the days, the prize table under the remote switch, and the menu's dot.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/services/EmbeddedRemoteConfig.h"
#include "game/services/RemoteConfigCtrl.h"

#include "game/flow/UIButton.h"
#include "game/progression/DailyItem.h"
#include "game/progression/DailybonusCtrl.h"
#include "game/progression/RouletteCtrl.h"
#include "game/services/Analytics.h"
#include "platform/runtime/datetime.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
// Replays launches on chosen dates: Launch sets the clock, rebuilds the prefab under the menu and
// opens the panel, while the stored preferences carry the streak from one launch to the next. Two
// keys hold that streak, the number of days claimed and the date of the last claim, and some tests
// write them directly to start midway. Look and Looks turn the seven days into words, and Dot
// reads the menu's notice. Day indexes count from 0 in the code and from 1 in the prefab. The last
// test needs no scene and calls the payout itself.
class DailybonusTest : public FlowTest {
 protected:
  // Dates are stored and compared as text, so the culture is fixed before any is written.
  DailybonusTest() { Culture::SetCurrent("en-US"); }
  // The clock is global; without the reset, a date set here would reach later tests.
  ~DailybonusTest() override { DateTime::ResetClock(); }

  void SetUp() override {
    FlowTest::SetUp();
    s = BuildFirstScene(Catalogue(8));
    Boot();
  }

  // One launch on `day`: the menu's daily bonus made anew, the panel opened.
  void Launch(const DateTime& day) {
    // The clock is set before the prefab is made, so the new panel starts on the new day. The time
    // is 10:00, which lets tests check that the stored date has no time of day.
    DateTime::SetClock(day.AddHours(10));
    if (root) Object::Destroy(root);
    Run(0.02);
    root = InstantiatePrefab("DailyPanel", {0, 0, 0}, s.menu->transform());
    ASSERT_NE(root, nullptr) << log.Dump();
    // The menu's one driver of the dot, pointed at it as the first scene does.
    GameObject* notices = Ui("Notices", root->transform(), false);
    // The notice is assigned while the object is still off, so the component already has its
    // target when it is switched on.
    Set(notices->AddComponent<CheckNoticeReward>(), "_notice", root->transform()->Find("BtnDaily/Notice")->gameObject());
    notices->SetActive(true);
    s.menu->SetActive(true);
    Run(0.02);
    panel = root->transform()->Find("DailyPanel")->gameObject()->GetComponent<DailybonusCtrl>();
    ASSERT_NE(panel, nullptr);
    panel->gameObject()->SetActive(true);
    Run(0.5);
  }
  GameObject* Part(int day, const char* name) const {
    return root->transform()->Find("DailyPanel/Panel/Day" + std::to_string(day + 1) + "/" + name)->gameObject();
  }
  UIButton* Button(int day) const {
    return root->transform()->Find("DailyPanel/Panel/Day" + std::to_string(day + 1))->gameObject()->GetComponent<UIButton>();
  }
  // "claimed", "claimable", "tomorrow" or "later", from what the day shows.
  std::string Look(int day) const {
    // Focus is shared by "claimable" and "tomorrow"; the button and the Tomorrow mark tell them
    // apart. The mark is judged only when Focus is on, and a combination that fits no look gives
    // "mixed", which fails any comparison.
    const bool focus = Part(day, "Focus")->activeSelf();
    const bool mark = Part(day, "Focus/Tomorrow")->activeSelf();
    const bool clear = Part(day, "Clear")->activeSelf();
    const bool button = Button(day)->interactable();
    if (clear && !focus && !button) return "claimed";
    if (focus && button && !mark) return "claimable";
    if (focus && mark && !button) return "tomorrow";
    if (!focus && !clear && !button) return "later";
    return "mixed";
  }
  std::string Looks() const {
    std::string out;
    for (int d = 0; d < 7; ++d) out += std::string(d ? " " : "") + Look(d);
    return out;
  }
  // Goes through the button's own Click, so a day whose button is off pays nothing.
  void Claim(int day) {
    Button(day)->Click();
    Run(0.1);
  }
  bool Dot() const { return root->transform()->Find("BtnDaily/Notice")->gameObject()->activeSelf(); }
  // Back to the menu from a level at `time` (the menu hidden, then shown).
  void ReturnToMenu(const DateTime& time) {
    // The clock moves while the menu is hidden, so showing it again is what must notice the new
    // time. Nothing is rebuilt, unlike in Launch.
    s.menu->SetActive(false);
    Run(0.02);
    DateTime::SetClock(time);
    s.menu->SetActive(true);
    Run(0.02);
  }

  AdsAttribution attribution2;
  FlowScene s;
  GameObject* root = nullptr;
  DailybonusCtrl* panel = nullptr;
};
}  // namespace

TEST_F(DailybonusTest, TheFirstStartOffersDayOneAndAClaimPaysItAndShowsTomorrow) {
  const DateTime monday(2027, 1, 4);
  Launch(monday);
  // A first start stores yesterday as the last claim, which makes day one due at once.
  EXPECT_EQ(PlayerPrefs::GetString("day-received"), DateTime(2027, 1, 3).ToString());
  EXPECT_EQ(Looks(), "claimable later later later later later later");
  EXPECT_EQ(attribution2.Count(EventCatalogue::TokenKey(AttributionKey::DailyOpen)), 1);
  ASSERT_EQ(attribution2.Count(EventCatalogue::TokenKey(AttributionKey::DailyClaimable)), 1);
  // The event carries the index counted from 0, so the first day is "0".
  EXPECT_EQ(attribution2.tracked.back().parameters, (Analytics::CallbackParameters{{"Day", "0"}}));

  const int coins = PlayerPrefs::GetInt("total-coin", 100);
  Claim(0);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 100), coins + 100);
  // The count of claimed days is also the index of the next day to claim.
  EXPECT_EQ(PlayerPrefs::GetInt("day-rentention"), 1);
  // Equal to midnight's text although the claim came at 10:00: only the date is kept.
  EXPECT_EQ(PlayerPrefs::GetString("day-received"), monday.ToString());
  EXPECT_EQ(Looks(), "claimed tomorrow later later later later later");
  EXPECT_FALSE(Dot());
  ASSERT_NE(analytics.Last("Daily_Reward"), nullptr);
  EXPECT_EQ(analytics.Last("Daily_Reward")->parameters.at("Day"), "0");

  Claim(1);  // tomorrow's button is off
  EXPECT_EQ(PlayerPrefs::GetInt("day-rentention"), 1);

  // The close button plays the hide animation, then the panel goes.
  root->transform()->Find("DailyPanel/Panel/BtnClose")->gameObject()->GetComponent<UIButton>()->Click();
  // The panel must still be on at 0.1 s and gone by 0.4 s.
  Run(0.1);
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "still hiding";
  Run(0.3);
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  // Launched again that evening: the same tomorrow, nothing to claim, no dot.
  Launch(monday);
  EXPECT_EQ(Looks(), "claimed tomorrow later later later later later");
  EXPECT_FALSE(Dot());
}

TEST_F(DailybonusTest, AMissedDayDelaysTheStreakAndEveryCalendarDayCountsOnce) {
  // The steps share one store and depend on their order: each starts from the streak the one
  // before it left.
  struct Step {
    const char* what;
    DateTime day;
    int claimable;  // -1: already claimed that day
  } steps[] = {
      {"first start", DateTime(2027, 1, 30), 0},
      {"next day", DateTime(2027, 1, 31), 1},
      {"month end", DateTime(2027, 2, 1), 2},
      {"three days missed", DateTime(2027, 2, 5), 3},
      {"the clock set back before the last claim", DateTime(2027, 2, 3), -1},
      {"28 February to 1 March", DateTime(2027, 2, 28), 4},
      {"", DateTime(2027, 3, 1), 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Launch(step.day);
    // With the last claim on 5 February, a clock at 3 February offers nothing: days 0 to 3 stay
    // claimed and day 4 waits. No claim is made, so the 28 February step still finds day 4.
    if (step.claimable < 0) {
      EXPECT_EQ(Looks(), "claimed claimed claimed claimed tomorrow later later");
      continue;
    }
    EXPECT_TRUE(Dot());
    EXPECT_EQ(Look(step.claimable), "claimable");
    Claim(step.claimable);
    // Three days missed before 5 February still give day 3 and a count of 4; the streak neither
    // restarts nor skips.
    EXPECT_EQ(PlayerPrefs::GetInt("day-rentention"), step.claimable + 1);
    EXPECT_EQ(PlayerPrefs::GetString("day-received"), step.day.ToString());
  }
}

TEST_F(DailybonusTest, TheLastDayOpensTwoHeroesAndAfterItNothingIsLeftThoughTheDotStillShows) {
  // Six days claimed, the last one yesterday, so index 6 is due on 31 December.
  PlayerPrefs::SetInt("day-rentention", 6);
  PlayerPrefs::SetString("day-received", DateTime(2027, 12, 30).ToString());
  Launch(DateTime(2027, 12, 31));
  EXPECT_EQ(Looks(), "claimed claimed claimed claimed claimed claimed claimable");
  const int coins = PlayerPrefs::GetInt("total-coin", 100);
  Claim(6);
  EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Superman"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("hero-opened-Kelly"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 100), coins) << "heroes, not coins";
  EXPECT_EQ(PlayerPrefs::GetInt("day-rentention"), 7);
  EXPECT_EQ(PlayerPrefs::GetString("day-received"), DateTime(2027, 12, 31).ToString());
  EXPECT_EQ(analytics.Last("Daily_Reward")->parameters.at("Day"), "6");
  EXPECT_FALSE(Dot());

  // With a count of 7 no day is left to offer, yet the dot shows because the date has changed.
  Launch(DateTime(2028, 1, 1));
  EXPECT_EQ(Looks(), "claimed claimed claimed claimed claimed claimed claimed");
  EXPECT_TRUE(Dot()) << "a new calendar day";
}

TEST_F(DailybonusTest, ADueBonusShowsTheDotOnEveryReturnToTheMenuAndAClaimHidesIt) {
  const DateTime monday(2027, 1, 4);
  Launch(monday);
  EXPECT_TRUE(Dot()) << "the first day of play";
  ReturnToMenu(monday.AddHours(18));
  EXPECT_TRUE(Dot()) << "still due";
  Claim(0);
  EXPECT_FALSE(Dot()) << "the claim hides it";
  // Hours are added to midnight, so this is 23:59 on the day of the claim, and the next return is
  // two minutes later at 00:01.
  ReturnToMenu(monday.AddHours(23).AddMinutes(59));
  EXPECT_FALSE(Dot()) << "claimed today";
  ReturnToMenu(monday.AddDays(1).AddMinutes(1));
  EXPECT_TRUE(Dot()) << "a new calendar day began while the game ran";
  ReturnToMenu(monday.AddDays(1).AddHours(9));
  EXPECT_TRUE(Dot()) << "due until claimed";

  // The panel opened again in the same run offers the new day the dot announces.
  panel->OnClickHide();
  Run(0.5);
  ASSERT_FALSE(panel->gameObject()->activeSelf());
  // No new launch here: the panel has to work out the day again when it is switched on.
  panel->gameObject()->SetActive(true);
  Run(0.5);
  EXPECT_EQ(Looks(), "claimed claimable later later later later later");
  Claim(1);
  EXPECT_EQ(PlayerPrefs::GetInt("day-rentention"), 2);
  EXPECT_FALSE(Dot());
}

TEST_F(DailybonusTest, WithoutARemoteRecordTheCreatureDaysPayTheirCoins) {
  Launch(DateTime(2027, 1, 4));
  // Day 0 is claimed first so that the next launch makes day 1, a creature day, due.
  Claim(0);
  Launch(DateTime(2027, 1, 5));
  const int coins = PlayerPrefs::GetInt("total-coin", 100);
  Claim(1);
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 100), coins + 150);
  EXPECT_EQ(PlayerPrefs::GetInt("pet-opened-1"), 0);
  EXPECT_TRUE(Part(1, "Coin")->activeSelf());
  EXPECT_FALSE(Part(1, "Creature")->activeSelf());
  EXPECT_EQ(Part(1, "Amount")->GetComponent<Text>()->text(), "150");
}

TEST_F(DailybonusTest, WithTheRemoteSwitchOnTheCreatureDaysShowAndOpenTheirCreature) {
  // The process id in the name keeps test processes running side by side from sharing the file.
  const std::filesystem::path doc =
      std::filesystem::temp_directory_path() / ("zk-daily-" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the document is complete on disk
  // before the service is given its path.
  std::ofstream(doc) << R"({"function_config": {"id": 1, "on": true}})";
  EmbeddedRemoteConfig service(EmbeddedRemoteConfig::Settings{"file:" + doc.string(), 2.0}, &world);
  RemoteConfigCtrl* remote = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigCtrl>();
  // Loading takes time, and the panel must not be launched before the record is active, or the
  // days would show as they do without it.
  RunUntilLoaded([&] { return remote->phase() == RemoteConfigCtrl::Phase::Activated; });
  ASSERT_EQ(remote->phase(), RemoteConfigCtrl::Phase::Activated) << log.Dump();

  // Sets up one claimed day directly, so a single launch reaches the creature day.
  PlayerPrefs::SetInt("day-rentention", 1);
  PlayerPrefs::SetString("day-received", DateTime(2027, 1, 4).ToString());
  Launch(DateTime(2027, 1, 5));
  // The coin and the amount are hidden by disabling their components, so enabled is checked here
  // instead of activeSelf.
  EXPECT_FALSE(Part(1, "Coin")->GetComponent<Image>()->enabled());
  EXPECT_TRUE(Part(1, "Creature")->activeSelf());
  EXPECT_FALSE(Part(1, "Amount")->GetComponent<Text>()->enabled()) << "no coin amount under a creature";
  EXPECT_TRUE(Part(0, "Coin")->GetComponent<Image>()->enabled()) << "a coin day has no creature to show";
  const int coins = PlayerPrefs::GetInt("total-coin", 100);
  Claim(1);
  EXPECT_EQ(PlayerPrefs::GetInt("pet-opened-1"), 1) << "the axolotl, where the pet panel looks";
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", 100), coins);
  std::filesystem::remove(doc);
}

// Runs on a memory store without a scene, so the stored keys alone show what a day opened. Day 6
// has two rows because it opens two heroes, whichever way the switch is set, and day 7 lies past
// the last day and opens nothing.
TEST(DailyPrizes, EachDayPaysItsPrizeUnderTheRemoteSwitch) {
  PlayerPrefs::SetStore(MakeMemoryPrefsStore());
  struct Case {
    int day;
    bool on;
    const char* opened;  // the key set to 1, or null when the day pays coins
  } cases[] = {
      {0, true, nullptr},  {1, true, "pet-opened-1"},          {1, false, nullptr},
      {2, true, "hero-opened-Spider"}, {2, false, nullptr},     {3, true, nullptr},
      {4, true, "hero-opened-MasterJi"}, {4, false, nullptr},   {5, true, nullptr},
      {6, false, "hero-opened-Superman"}, {6, true, "hero-opened-Kelly"}, {7, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + (c.on ? " on" : " off"));
    // Emptied for each case, so the list below holds only what this payout wrote.
    PlayerPrefs::DeleteAll();
    DailyItem::PayPrize(c.day, 50, c.on);
    if (c.opened) {
      EXPECT_EQ(PlayerPrefs::GetInt(c.opened), 1);
    }
    const std::vector<PrefEntry> keys = PlayerPrefs::Store().List();
    // Checked in both directions: a day with a prize must leave a key, and a coin day must leave
    // none. Day 1 leaves pet-opened-1 with the switch on and an empty store with it off.
    EXPECT_EQ(keys.empty(), c.opened == nullptr) << "a coin day opens nothing (no game controller here to pay)";
  }
}
