// The play-time tracker: the first start records its moment and marks the
// advert controller's first open; on that day of the month each run sends the
// six milestones once, by scaled game time; on other days it switches off.
// Also the game's one clock, which the tracker reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/MemoryPrefsStore.h"
#include "game/GameTypes.h"
#include "game/progression/LifeTimeCtrl.h"
#include "game/services/AdsManager.h"
#include "platform/runtime.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/prefs.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
// One test can stand for several runs of the game: Launch replaces the world, while the stored
// prefs and the two recorders live on, so the counts add up over launches unless a test clears
// them.
class LifeTimeTest : public ::testing::Test {
 protected:
  LifeTimeTest() {
    RegisterGameTypes();
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
  }
  ~LifeTimeTest() override {
    // The world goes first, so its components are torn down while the test's clock and store are
    // still in place.
    world.reset();
    DateTime::ResetClock();
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
  }

  // One run of the game on `now`: a new world with the advert controller and
  // the tracker (with its first child, hidden), started by one empty frame.
  void Launch(const DateTime& now) {
    // This pointer leads into the world about to be destroyed. The old world is gone before the
    // next one is built, so two never exist at once.
    tracker = nullptr;
    world.reset();
    World::Settings s;
    s.maximumDeltaTime = 10000;  // lets a test jump minutes of play in one frame
    world = std::make_unique<World>(s);
    world->ResetActiveScene("Main");
    // The clock must be set before the tracker starts, because the start compares this moment with
    // the stored one.
    DateTime::SetClock(now);
    ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    GameObject* go = GameObject::Create("LifeTime");
    firstChild = GameObject::Create("FirstOpen", go->transform());
    // Hidden beforehand, so finding it active later proves that the tracker showed it.
    firstChild->SetActive(false);
    tracker = go->AddComponent<LifeTimeCtrl>();
    // A frame of length 0 runs the start without adding play time, so timeLife is still 0 after a
    // launch.
    world->Tick(0);
  }
  // `seconds` of play, in frames of at most one second.
  void Play(double seconds) {
    // Play(2.5) ticks 1, 1 and 0.5 s. Short frames keep two milestones from falling into one
    // frame, and the length is real time, before the time scale.
    while (seconds > 0) {
      const float dt = static_cast<float>(std::min(seconds, 1.0));
      world->Tick(dt);
      seconds -= dt;
    }
  }
  // The tracker switches off by deactivating its own object, so the object's active flag tells
  // whether it counts.
  bool Counting() const { return tracker->gameObject()->activeSelf(); }
  int Sent(int minutes) const { return analytics.Count(EventCatalogue::PlayTime(minutes)); }
  // The key is dereferenced unchecked, so pass only a milestone that has one: 3, 5, 10, 15, 20 or
  // 30.
  int Tracked(int minutes) const {
    return attribution.Count(EventCatalogue::TokenKey(*EventCatalogue::PlayTimeKey(minutes)));
  }

  LogCapture log;
  RecordingAnalytics analytics;
  AdsAttribution attribution;
  std::unique_ptr<World> world;
  AdsManager* ads = nullptr;
  LifeTimeCtrl* tracker = nullptr;
  GameObject* firstChild = nullptr;
  const DateTime firstDay{2027, 1, 2, 9, 30, 0};
};
}  // namespace

TEST_F(LifeTimeTest, TheFirstStartRecordsItsMomentAndEachRunOnThatDaySendsTheMilestonesAgain) {
  Launch(firstDay);
  EXPECT_EQ(PlayerPrefs::GetString("day-started"), firstDay.ToString());
  EXPECT_TRUE(ads->IsFirstOpen);
  EXPECT_TRUE(firstChild->activeSelf());
  ASSERT_TRUE(Counting());

  // 240 s is past the 180 s milestone and short of the one at 300 s.
  Play(240);
  EXPECT_EQ(Sent(3), 1);
  EXPECT_EQ(Tracked(3), 1);
  EXPECT_EQ(Sent(5), 0);
  EXPECT_EQ(Tracked(5), 0);

  // Later that day: the stored moment stays, the run is not a first open, and
  // it counts from 0 again.
  Launch(firstDay.AddHours(8));
  EXPECT_EQ(PlayerPrefs::GetString("day-started"), firstDay.ToString());
  EXPECT_FALSE(ads->IsFirstOpen);
  EXPECT_FALSE(firstChild->activeSelf());
  EXPECT_EQ(tracker->timeLife(), 0);
  // 360 s crosses 180 and 300 but not 600. The 3-minute count rises to 2 with the first run's
  // event, while the 5-minute one is sent for the first time.
  Play(360);
  EXPECT_EQ(Sent(3), 2);
  EXPECT_EQ(Sent(5), 1);
  EXPECT_EQ(Tracked(5), 1);
  EXPECT_EQ(Sent(10), 0);

  // The whole half hour sends every milestone once more, and nothing after it.
  Launch(firstDay.AddHours(10));
  Play(1800);
  // Ten more minutes past the last milestone; the count of 1 for 30 minutes below shows that it is
  // not repeated.
  Play(600);
  for (int minutes : {3, 5, 10, 15, 20, 30}) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(Tracked(minutes), Sent(minutes));
  }
  EXPECT_EQ(Sent(3), 3);
  EXPECT_EQ(Sent(30), 1);
}

TEST_F(LifeTimeTest, OneLongFrameSendsEveryMilestoneItCrossesInTableOrder) {
  Launch(firstDay);
  // Stops 10 s short of the first milestone at 180 s.
  Play(170);
  ASSERT_EQ(Sent(3), 0);
  // Emptied so that the indexes below refer to the long frame alone.
  analytics.events.clear();
  attribution.tracked.clear();
  // This relies on the raised maximumDeltaTime in Launch; a capped frame might not reach 300 s.
  world->Tick(140);  // 170 s to 310 s
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "D0_3_Minutes");
  EXPECT_EQ(analytics.events[1].name, "D0_5_Minutes");
  EXPECT_TRUE(analytics.events[0].parameters.empty());
  ASSERT_EQ(attribution.tracked.size(), 2u);
  EXPECT_EQ(attribution.tracked[0].key, EventCatalogue::TokenKey(AttributionKey::PlayTime3));
  EXPECT_EQ(attribution.tracked[1].key, EventCatalogue::TokenKey(AttributionKey::PlayTime5));
  EXPECT_TRUE(attribution.tracked[0].parameters.empty());
}

// The stored moment stays at 2 January 2027 through all the cases, so each launch is judged
// against day 2, whatever its month or year.
TEST_F(LifeTimeTest, OnlyTheDayOfTheMonthOfTheFirstStartCounts) {
  Launch(firstDay);
  struct Case {
    const char* what;
    DateTime when;
    bool counts;
  } cases[] = {
      {"the next day", firstDay.AddDays(1), false},
      {"the day before (a clock set back)", firstDay.AddDays(-1), false},
      {"the same day a month later", DateTime(2027, 2, 2, 7, 0, 0), true},
      {"the same day a year later", DateTime(2028, 1, 2, 23, 59, 59), true},
      {"midnight of the first day", DateTime(2027, 1, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    analytics.events.clear();
    Launch(c.when);
    EXPECT_EQ(Counting(), c.counts);
    EXPECT_FALSE(ads->IsFirstOpen);
    // 200 s is enough for the 3-minute milestone alone. The case at 23:59:59 runs past midnight
    // here and still sends it, so the day is judged at the start and not again during play.
    Play(200);
    EXPECT_EQ(Sent(3), c.counts ? 1 : 0);
  }
}

TEST_F(LifeTimeTest, PausedTimeIsNotCounted) {
  Launch(firstDay);
  Play(100);
  Time::SetTimeScale(0);
  // These 600 s pass at time scale 0, so timeLife stays at 100.
  Play(600);
  EXPECT_FLOAT_EQ(tracker->timeLife(), 100);
  EXPECT_EQ(Sent(3), 0);
  Time::SetTimeScale(1);
  // 100 + 80 is exactly 180 s: a milestone counts as soon as it is reached.
  Play(80);
  EXPECT_EQ(Sent(3), 1);
}

TEST_F(LifeTimeTest, AStoredMomentTheCultureCannotReadSwitchesTheTrackerOffWithAWarning) {
  // Stored before the launch, so the start finds a value and does not record its own moment.
  PlayerPrefs::SetString("day-started", "2.1.2027 09:30");
  Launch(firstDay);
  EXPECT_FALSE(Counting());
  EXPECT_FALSE(ads->IsFirstOpen) << "an unreadable moment is still a stored one";
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"day-started", "2.1.2027 09:30"})) << log.Dump();
  Play(200);
  EXPECT_EQ(Sent(3), 0);
}

TEST(GameClock, ASetClockRunsWithTheRuntimeAndGoesBackToTheDevicesWhenReset) {
  World world;
  world.ResetActiveScene("Main");
  const DateTime start(2026, 12, 31, 23, 59, 58);
  DateTime::SetClock(start);
  EXPECT_TRUE(DateTime::ClockIsSet());
  EXPECT_EQ(DateTime::Now(), start);
  world.Tick(1.5f);
  EXPECT_EQ(DateTime::Now(), start.AddSeconds(1)) << "whole seconds only";
  // The half second left over is kept: 58 + 1.5 + 1 is 60.5, which shows as 0 seconds and rolls
  // over minute, day and year.
  world.Tick(1.0f);
  EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 1, 0, 0, 0));
  EXPECT_EQ(DateTime::Today(), DateTime(2027, 1, 1));
  Time::SetTimeScale(0);
  world.Tick(5.0f);
  EXPECT_EQ(DateTime::Now(), DateTime(2027, 1, 1, 0, 0, 5)) << "the clock is no game time: a pause does not stop it";
  Time::SetTimeScale(1);

  DateTime::SetClock(DateTime(2026, 6, 1));
  EXPECT_EQ(DateTime::Today(), DateTime(2026, 6, 1)) << "set back";

  DateTime::ResetClock();
  EXPECT_FALSE(DateTime::ClockIsSet());
  EXPECT_GE(DateTime::Now().Year(), 2024) << "the device's clock again";
}

TEST(GameClock, ItIsSetWithACultureFreeDateAndTime) {
  struct Case {
    const char* text;
    bool ok;
    DateTime expected;
  } cases[] = {
      {"2027-01-02", true, DateTime(2027, 1, 2)},
      {"2027-01-02T09:30", true, DateTime(2027, 1, 2, 9, 30, 0)},
      {"2027-01-02 23:59:59", true, DateTime(2027, 1, 2, 23, 59, 59)},
      {"2028-02-29", true, DateTime(2028, 2, 29)},
      {"2027-02-29", false, {}},
      {"2027-1-2", false, {}},
      {"2027-01-02T24:00", false, {}},
      {"2027-01-02T09", false, {}},
      {"2027-01-02T09:30:00Z", false, {}},
      {"01/02/2027", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A value that no case uses, so a failed parse can be seen to leave the output untouched.
    DateTime out(1999, 9, 9);
    EXPECT_EQ(DateTime::TryParseIso(c.text, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.expected : DateTime(1999, 9, 9));
  }
}
