// The event catalogue and the game's analytics facade: names spelled as the
// reports expect, every attribution event with a token in the shipped
// settings, events reaching the JSON-line files, tokens never in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/JsonLinesAttribution.h"
#include "engine/services/ServiceSettings.h"
#include "game/services/Analytics.h"
#include "tests/engine/services/LogCapture.h"

namespace fs = std::filesystem;

namespace {
// Checks the event catalogue on its own, then the Analytics facade on top of the JSON-line
// services, and last the facade with no service at all. Constructing a service is enough for the
// facade's static calls to reach it; the tests then read back the files it wrote and the captured
// log. Each test with services writes to its own DataDir, which has to be declared before them so
// that it is removed after they are gone. The shipped settings come from the source tree, so an
// edit to services.json can make these tests fail.
ServiceSettings AnalyticsShippedSettings() {
  return ServiceSettings::Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/settings/services.json");
}

// A scratch directory for one test, named after the process and the test. It is cleared at the
// start, in case an earlier run left files behind, and removed at the end. It does not create the
// directory itself.
class DataDir {
 public:
  DataDir() {
    // Googletest returns null here when no test is running, so a DataDir can be made only inside a
    // test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = fs::temp_directory_path() / ("zk-analytics-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(_path);
  }
  ~DataDir() {
    // The overload with an error code does not throw on a file system error, which a destructor
    // must not do.
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  std::string str() const { return _path.string(); }
  // Lines that do not parse are left out and a missing file gives an empty list, so a size check
  // counts valid records only.
  std::vector<JsonData> Lines(const char* file) const {
    std::vector<JsonData> out;
    std::ifstream in(_path / file);
    std::string line;
    while (std::getline(in, line))
      if (auto d = JsonData::Parse(line)) out.push_back(*d);
    return out;
  }
  std::string Text(const char* file) const {
    std::ifstream in(_path / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path _path;
};
}  // namespace

TEST(EventCatalogue, NamesAreSpelledAsTheReportsExpect) {
  struct Case {
    std::string got, expected;
  };
  // Names are compared letter for letter, including the spelling "intertitial_" and the mixed
  // capitals. Changing a spelling changes the event that is reported.
  for (const Case& c : {Case{EventCatalogue::LevelUp(3), "Level_Up_3"}, Case{EventCatalogue::Interstitial(5), "intertitial_5"},
                        Case{EventCatalogue::Rewarded(10), "Rewarded_10"}, Case{EventCatalogue::Banner(1), "banner_1"},
                        Case{EventCatalogue::PlayTime(3), "D0_3_Minutes"}, Case{EventCatalogue::PlayTime(30), "D0_30_Minutes"},
                        Case{EventCatalogue::TUTO_COMPLETED, "Tuto_Completed"},
                        Case{EventCatalogue::DAILY_REWARD, "Daily_Reward"}, Case{EventCatalogue::P_DAY, "Day"},
                        Case{EventCatalogue::PAID_AD_IMPRESSION_VIDEO, "paid_ad_impression_video"}})
    EXPECT_EQ(c.got, c.expected);
}

TEST(EventCatalogue, FirstRunAndMilestoneEventsMapToTheirTokens) {
  struct Case {
    int n;
    std::optional<AttributionKey> banner, interstitial, playTime;
  };
  using K = AttributionKey;
  // Banners 1, 5 and 10 have their own keys, and later multiples of 5 share Banner1: 15 gives
  // Banner1, 31 gives none. 0 gives none either, although it divides by 5. Interstitials stop at
  // 5, and play time has a key just for the listed minutes, so 25 has none.
  const Case cases[] = {
      {1, K::Banner1, K::Interstitial1, std::nullopt},
      {3, std::nullopt, K::Interstitial3, K::PlayTime3},
      {5, K::Banner5, K::Interstitial5, K::PlayTime5},
      {6, std::nullopt, std::nullopt, std::nullopt},
      {10, K::Banner10, std::nullopt, K::PlayTime10},
      {15, K::Banner1, std::nullopt, K::PlayTime15},
      {20, K::Banner1, std::nullopt, K::PlayTime20},
      {25, K::Banner1, std::nullopt, std::nullopt},
      {30, K::Banner1, std::nullopt, K::PlayTime30},
      {31, std::nullopt, std::nullopt, std::nullopt},
      {0, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EventCatalogue::BannerKey(c.n), c.banner) << c.n;
    EXPECT_EQ(EventCatalogue::InterstitialKey(c.n), c.interstitial) << c.n;
    EXPECT_EQ(EventCatalogue::PlayTimeKey(c.n), c.playTime) << c.n;
  }
}

TEST(EventCatalogue, TheShippedSettingsHoldADistinctTokenForEveryEvent) {
  LogCapture log;
  const ServiceSettings s = AnalyticsShippedSettings();
  std::set<std::string> keys, tokens;
  // Walks the enum by number, which relies on the keys running from 0 to kAttributionKeyCount - 1
  // without gaps.
  for (int i = 0; i < kAttributionKeyCount; ++i) {
    const char* key = EventCatalogue::TokenKey(static_cast<AttributionKey>(i));
    // insert reports false when the value was already there, which is how duplicate keys, and
    // duplicate tokens below, are caught.
    EXPECT_TRUE(keys.insert(key).second) << "key used twice: " << key;
    const std::string* token = s.attribution.TokenFor(key);
    // An ASSERT, because the next lines dereference the pointer.
    ASSERT_NE(token, nullptr) << key;
    EXPECT_TRUE(IsTokenShaped(*token, 6)) << key;
    EXPECT_TRUE(tokens.insert(*token).second) << "two events share the token of " << key;
  }
  // The opposite direction: a token left in the settings after its event was removed or renamed is
  // found here.
  for (const auto& [key, token] : s.attribution.eventTokens)
    EXPECT_TRUE(keys.count(key)) << "the settings name an event the catalogue does not know: " << key;
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
}

TEST(Analytics, EventsReachTheirFilesByNameAndByKey) {
  DataDir dir;
  LogCapture log;
  const ServiceSettings settings = AnalyticsShippedSettings();
  JsonLinesAnalytics analytics(dir.str(), settings.analytics);
  JsonLinesAttribution attribution(dir.str(), settings.attribution);

  Analytics::StartAttribution();
  Analytics::StartAttribution();  // the second is skipped, not warned about
  // Level 0 must be written as the text "0", not dropped as an empty value.
  Analytics::LogLevelEvent(EventCatalogue::LEVEL_COMPLETE, 0);
  Analytics::LogEvent(EventCatalogue::GO_TO_HOME, {{EventCatalogue::P_LEVEL, 3}, {EventCatalogue::P_SCENE, EventCatalogue::SCENE_PAUSE}});
  Analytics::TrackEvent(AttributionKey::LevelStart, {{EventCatalogue::CB_LEVEL, "1"}});
  Analytics::TrackEvent(AttributionKey::TutorialComplete);
  Analytics::TrackAdRevenue(0.002, "sim", "banner-unit", "menu");

  const auto events = dir.Lines(JsonLinesAnalytics::kFileName);
  // Just the two log calls land in the analytics file; the tracked events and the revenue go to
  // the attribution file. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Find("name")->AsString(), "level_complete");
  EXPECT_EQ(events[0].Find("parameters")->Find("level")->AsString(), "0");
  // Read by position, which checks that the parameters keep the order in which they were passed.
  EXPECT_EQ(events[1].Find("parameters")->members()[0].first, "level");
  EXPECT_EQ(events[1].Find("parameters")->members()[1].second.AsString(), "Pause");

  const auto tracked = dir.Lines(JsonLinesAttribution::kFileName);
  // One start, two events and one revenue report. The second StartAttribution adds no record.
  ASSERT_EQ(tracked.size(), 4u);
  EXPECT_EQ(tracked[0].Find("kind")->AsString(), "start");
  EXPECT_EQ(tracked[0].Find("environment")->AsString(), "production");
  EXPECT_EQ(tracked[1].Find("token")->AsString(), *settings.attribution.TokenFor("level_start"));
  EXPECT_EQ(tracked[1].Find("parameters")->Find("level")->AsString(), "1");
  EXPECT_EQ(tracked[2].Find("token")->AsString(), *settings.attribution.TokenFor("tutorial_complete"));
  EXPECT_EQ(tracked[3].Find("source")->AsString(), settings.attribution.adRevenueSource);
  // The call passes no currency; the facade fills it in.
  EXPECT_EQ(tracked[3].Find("currency")->AsString(), "USD");
  EXPECT_EQ(Analytics::AdPlatform(), settings.analytics.adPlatform);

  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
  EXPECT_FALSE(log.Mentions(settings.attribution.appToken));
  // Covers every token in the settings, not only those of the events sent above.
  for (const auto& [key, token] : settings.attribution.eventTokens) EXPECT_FALSE(log.Mentions(token)) << key;
}

TEST(Analytics, AnEventWithoutATokenIsNamedNotTracked) {
  DataDir dir;
  LogCapture log;
  AttributionSettings settings;
  settings.appToken = "Ab3dE6gH9jK2";
  // Just one event has a token, so every other key counts as missing.
  settings.eventTokens = {{"level_start", "Qx7k2m"}};
  JsonLinesAttribution attribution(dir.str(), settings);
  Analytics::StartAttribution();
  Analytics::TrackEvent(AttributionKey::SpinAds);
  // The warning names the settings key, which tells the maintainer what to add without printing a
  // token.
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"no token set for \"spin_ads\""})) << log.Dump();
  // Starting the service already lists the keys without a token, including ones this test never
  // tracks.
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"no token set for", "menu_go", "paid_impression"})) << "named once at start";
  EXPECT_EQ(dir.Lines(JsonLinesAttribution::kFileName).size(), 1u) << "only the start";
  EXPECT_FALSE(log.Mentions("Qx7k2m"));
  EXPECT_FALSE(log.Mentions("Ab3dE6gH9jK2"));
}

TEST(Analytics, WithoutServicesEveryCallIsSkipped) {
  // A precondition: a service still installed from another test would receive the calls and make
  // the checks below meaningless.
  ASSERT_EQ(AnalyticsService::Current(), nullptr);
  ASSERT_EQ(AttributionService::Current(), nullptr);
  LogCapture log;
  Analytics::LogLevelEvent(EventCatalogue::LEVEL_START, 0);
  Analytics::StartAttribution();
  Analytics::TrackEvent(AttributionKey::LevelStart, {{"level", "0"}});
  Analytics::TrackAdRevenue(0.1, "sim", "unit", "place");
  EXPECT_EQ(Analytics::AdPlatform(), "");
  // Running without services is a normal state, so the calls must not even warn.
  EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

TEST(EventCatalogue, FindsTheRowOfEveryLoggedName) {
  struct Case {
    const char* name;
    const char* row;  // null: not an event of the game
  };
  // A row ending in an underscore stands for a numbered family and needs a number after it:
  // "Level_Up_15" finds "Level_Up_", while "Level_Up_" and "Level_Up_x" find nothing. Other rows
  // must match in full, so "level_starts" is not "level_start". Play-time names are separate rows,
  // so minute 4 has none.
  for (const Case& c : {Case{"level_start", "level_start"}, Case{"Level_Up_15", "Level_Up_"}, Case{"intertitial_10", "intertitial_"},
                        Case{"banner_1", "banner_"}, Case{"D0_30_Minutes", "D0_30_Minutes"}, Case{"Level_Up_", nullptr},
                        Case{"Level_Up_x", nullptr}, Case{"level_starts", nullptr}, Case{"D0_4_Minutes", nullptr}}) {
    const AnalyticsEventSpec* row = EventCatalogue::FindAnalytics(c.name);
    if (!c.row) {
      EXPECT_EQ(row, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->name, c.row);
  }
  const AnalyticsEventSpec* impression = EventCatalogue::FindAnalytics("ad_impression");
  ASSERT_NE(impression, nullptr);
  // Marks the one parameter of this event that is sent as a number instead of text.
  EXPECT_EQ(impression->doubleParameter, "value");
  // Every attribution key has its row, in key order, named as in the settings.
  for (int i = 0; i < kAttributionKeyCount; ++i) {
    const auto key = static_cast<AttributionKey>(i);
    // The row found for a key must carry that same key, so a row inserted or moved out of enum
    // order is caught here.
    EXPECT_EQ(EventCatalogue::Attribution(key).key, key);
    EXPECT_EQ(EventCatalogue::Attribution(key).tokenKey, EventCatalogue::TokenKey(key));
  }
}
