// The daily bonus through the executable, one run per day with the clock set
// on the command line: the replay opens the menu's daily bonus and presses
// every day; only the day due pays. A second run on one day pays nothing, and a
// missed day only delays the streak.
#include "AppTestSupport.h"

namespace {
using namespace apptest;

TEST(DailyBonusRun, ClaimsOnConsecutiveDaysOnceADayAndAMissedDayDelaysTheStreak) {
  ScratchDir dir;
  const std::string data = dir.File("data");
  struct Run {
    const char* clock;
    const char* streak;
    const char* coins;
  } runs[] = {
      {"2027-01-04T10:00", "1", "200"},  // day 1: 100 coins on the 100 a new player has
      {"2027-01-05T09:00", "2", "350"},  // day 2: 150
      {"2027-01-05T20:00", "2", "350"},  // the same day again: nothing
      {"2027-01-07T12:00", "3", "550"},  // the 6th missed: day 3 (200), not day 4
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.clock);
    const RunResult game = RunZandrik({"--headless", "--content", ZK_SOURCE_CONTENT_DIR, "--data-dir", data, "--replay",
                                       std::string(ZK_SOURCE_CONTENT_DIR) + "/replays/daily.json", "--clock", r.clock,
                                       "--culture", "en-US", "--size", "320x180"},
                                      dir.Path());
    ASSERT_EQ(game.status, 0) << game.output();
    auto get = [&](const char* key) {
      const RunResult v = RunZandrik({"prefs", "get", key, "--data-dir", data}, dir.Path());
      std::string out = v.out;
      while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
      return out;
    };
    EXPECT_EQ(get("day-rentention"), r.streak);
    EXPECT_EQ(get("total-coin"), r.coins);
  }
}

TEST(DailyBonusRun, AClockThatIsNoDateIsRefusedWithTheFormItWants) {
  ScratchDir dir;
  const RunResult r = RunZandrik({"--headless", "--frames", "1", "--clock", "2027-02-30"}, dir.Path());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output().find("yyyy-MM-dd"), std::string::npos) << r.output();
}
}  // namespace
