// The reminder schedule: two a day for the next nine days from the date of the
// start (a start at 23:30 included), across month and year ends, each slot's
// entries drawn from its own part of the table; and the shipped controller run
// against the notification stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/EmbeddedNotifications.h"
#include "game/services/NotifyCtrl.h"
#include "platform/runtime/ui/Canvas.h"
#include "platform/runtime/ui/Text.h"
#include "platform/runtime.h"
#include "tests/game/services/ShippedPrefabWorld.h"

namespace {
const NotifyCtrl::Draw kLowest = [](int a, int) { return a; };
const NotifyCtrl::Draw kHighest = [](int, int b) { return b; };
}  // namespace

TEST(NotifyCtrlPlan, EighteenRemindersOnTheNextNineDaysAcrossMonthAndYearEnds) {
  struct Case {
    DateTime start;
    DateTime firstDay;
    DateTime lastDay;
  };
  const Case cases[] = {
      {{2027, 1, 5, 23, 30}, {2027, 1, 6}, {2027, 1, 14}},     // late start: tomorrow is still day 1
      {{2027, 1, 5, 0, 0}, {2027, 1, 6}, {2027, 1, 14}},       // midnight
      {{2026, 12, 31, 10, 0}, {2027, 1, 1}, {2027, 1, 9}},     // year end
      {{2027, 1, 28, 18, 0}, {2027, 1, 29}, {2027, 2, 6}},     // month end
      {{2028, 2, 25, 21, 59}, {2028, 2, 26}, {2028, 3, 5}},    // leap February
      {{2027, 2, 25, 21, 59}, {2027, 2, 26}, {2027, 3, 6}},    // common February
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.ToString(Culture::Invariant()));
    const auto plan = NotifyCtrl::Plan(c.start, 27, kHighest);
    ASSERT_EQ(plan.size(), 18u);
    for (int k = 0; k < 18; ++k) {
      const DateTime& t = plan[k].fireTime;
      EXPECT_EQ(t.Date(), c.firstDay.AddDays(k / 2)) << k;
      EXPECT_EQ(t.Hour(), k % 2 == 0 ? 17 : 21) << k;
      EXPECT_EQ(t.Minute(), 59);
      EXPECT_EQ(t.Second(), 0);
    }
    EXPECT_EQ(plan.back().fireTime.Date(), c.lastDay);
  }
}

TEST(NotifyCtrlPlan, EachSlotDrawsOnlyFromItsOwnEntriesAndMinutes) {
  for (const auto& [draw, afternoon, evening, minute] :
       {std::tuple{kLowest, 0, 13, 0}, std::tuple{kHighest, 12, 26, 59}}) {
    const auto plan = NotifyCtrl::Plan({2027, 3, 1, 8, 0}, 27, draw);
    for (size_t k = 0; k < plan.size(); ++k) {
      EXPECT_EQ(plan[k].entry, k % 2 == 0 ? afternoon : evening) << k;
      EXPECT_EQ(plan[k].fireTime.Minute(), minute);
    }
  }
  // A table too short for the evening slot leaves it out.
  const auto shortTable = NotifyCtrl::Plan({2027, 3, 1, 8, 0}, 13, kHighest);
  ASSERT_EQ(shortTable.size(), 9u);
  EXPECT_EQ(shortTable[0].entry, 12);
  EXPECT_TRUE(NotifyCtrl::Plan({2027, 3, 1, 8, 0}, 0, kHighest).empty());
}

namespace {
class NotifyCtrlTest : public ShippedPrefabWorld {
 protected:
  NotifyCtrl* StartController() {
    GameObject* go = InstantiatePrefab("Notifications", {0, 0, 0});
    EXPECT_NE(go, nullptr) << log.Dump();
    world.Tick(kFrame);
    return go ? go->GetComponent<NotifyCtrl>() : nullptr;
  }

  DateTime now = DateTime::Now();
  EmbeddedNotifications service{{}, &world, [this] { return now; }};
};
}  // namespace

TEST_F(NotifyCtrlTest, EveryStartAsksRegistersTheChannelAndAddsEighteenFromTheTable) {
  NotifyCtrl* ctrl = StartController();
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->titles().size(), 27u);
  ASSERT_EQ(ctrl->descriptions().size(), 27u);
  EXPECT_EQ(ctrl->titles()[13], "\u2764\uFE0F How are you feeling? ");
  EXPECT_EQ(ctrl->descriptions()[21], "Tap to get your daily reward \uFE0F\U0001F389");

  world.Tick(kFrame);
  EXPECT_TRUE(service.HasPermission(kPostNotificationsPermission)) << "asked, and the desktop grants";
  const auto& state = service.state();
  ASSERT_EQ(state.channels.size(), 1u);
  EXPECT_EQ(state.channels[0].id, "channel_zandrik");
  EXPECT_EQ(state.channels[0].name, "Default Channel");
  EXPECT_EQ(state.channels[0].description, "Generic notifications");
  EXPECT_EQ(state.channels[0].importance, NotificationImportance::High);
  ASSERT_EQ(state.scheduled.size(), 18u);
  const DateTime today = now.Date();
  for (const auto& s : state.scheduled) {
    const LocalNotification& n = s.notification;
    EXPECT_EQ(s.channel, "channel_zandrik");
    EXPECT_TRUE(n.showInForeground);
    EXPECT_GT(n.fireTime.Date(), today) << "today gets none";
    EXPECT_LE(n.fireTime.Date(), today.AddDays(9));
    EXPECT_TRUE(n.fireTime.Hour() == 17 || n.fireTime.Hour() == 21);
    // Title i goes with text i, from the slot's part of the table.
    const auto& titles = ctrl->titles();
    const auto at = std::find(titles.begin(), titles.end(), n.title);
    ASSERT_NE(at, titles.end()) << n.title;
    const size_t i = at - titles.begin();
    EXPECT_EQ(ctrl->descriptions()[i], n.text);
    EXPECT_EQ(n.fireTime.Hour() == 17, i <= 12) << i;
  }

  // A second start in the same run (the scene loaded again) adds eighteen more.
  StartController();
  EXPECT_EQ(service.state().scheduled.size(), 36u);
}

TEST_F(NotifyCtrlTest, AReminderDueWhileTheGamePlaysShowsAsABannerForFourSeconds) {
  NotifyCtrl* ctrl = StartController();
  ASSERT_NE(ctrl, nullptr);
  world.Tick(kFrame);  // the permission's answer
  ctrl->OnFireNotify("🎯 Test your skill with Zandrik", "😍 Can you pass new levels today? 😍", now.AddSeconds(30));
  Frames(2);
  EXPECT_EQ(service.banner(), nullptr);
  now = now.AddSeconds(30);
  Frames(2);
  GameObject* banner = service.banner();
  ASSERT_NE(banner, nullptr) << log.Dump();
  EXPECT_EQ(banner->transform()->Find("Banner/Title")->gameObject()->GetComponent<Text>()->text(),
            "🎯 Test your skill with Zandrik");
  EXPECT_EQ(banner->transform()->Find("Banner/Body")->gameObject()->GetComponent<Text>()->text(),
            "😍 Can you pass new levels today? 😍");
  // A phone's notification shows over everything the game draws, the advert banner included.
  std::ifstream overlayFile(std::string(ZK_SOURCE_CONTENT_DIR) + "/prefabs/Ads/AdOverlay.json");
  const nlohmann::json overlay = nlohmann::json::parse(overlayFile, nullptr, false);
  int overlayOrder = 0;
  for (const auto& c : overlay["root"]["components"])
    if (c.value("type", "") == "Canvas") overlayOrder = c["fields"].value("sortingOrder", 0);
  ASSERT_GT(overlayOrder, 0);
  ASSERT_NE(banner->GetComponent<Canvas>(), nullptr);
  EXPECT_GT(banner->GetComponent<Canvas>()->sortingOrder(), overlayOrder);
  Frames(4 * 60 + 2);
  EXPECT_EQ(service.banner(), nullptr);
}
