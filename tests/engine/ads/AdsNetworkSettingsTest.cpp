// The advert network's settings file: the shipped one reads cleanly, a wrong
// member is named (never its value, identifiers being secrets of the account)
// and keeps its default, and a broken file leaves a network that loads nothing.
#include <gtest/gtest.h>

#include "engine/ads/AdsNetworkSettings.h"
#include "tests/engine/services/LogCapture.h"

// Each test parses settings through Load, which takes a path, or FromText, which takes the JSON
// itself, and then checks both the returned values and the warnings. A LogCapture is made before
// the parse it watches, so warnings raised while parsing can be counted or searched afterwards.
TEST(AdsNetworkSettings, TheShippedFileReadsCleanly) {
  LogCapture log;
  const AdsNetworkSettings s = AdsNetworkSettings::Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/settings/ads.json");
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
  EXPECT_EQ(s.ids.sdkKey.size(), 86u);
  for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner, AdKind::AppOpen})
    EXPECT_EQ(s.ids.UnitFor(k).size(), 16u);
  EXPECT_GE(s.networks.size(), 1u);
  EXPECT_EQ(s.of(AdKind::Rewarded).watchSeconds, 15);
}

TEST(AdsNetworkSettings, WrongMembersAreNamedAndKeepTheirDefaults) {
  struct Case {
    const char* text;
    const char* named;  // in the warning
  };
  const AdsNetworkSettings defaults;
  // Each text is a well-formed JSON object with a single fault, so the failure can be pinned on
  // the named member. The revenue case, for instance, gives its range high end first, 0.5 then
  // 0.1.
  for (const Case& c : {
           Case{R"({"ad_units": {}, "sdk_key": "secretkey"})", "sdk_key is not 86 letters or digits"},
           Case{R"({"ad_units": {"banner": "xyz-secret"}})", "ad_units.banner is not 16 hexadecimal digits"},
           Case{R"({"ad_units": {}, "rewarded": {"fill_rate": 1.5}})", "rewarded.fill_rate must be a number from 0 to 1"},
           Case{R"({"ad_units": {}, "banner": {"load_error": "OOPS"}})", "banner.load_error is not an error name"},
           Case{R"({"ad_units": {}, "interstitial": {"revenue": [0.5, 0.1]}})", "interstitial.revenue must be"},
           Case{R"({"ad_units": {}, "networks": [{"weight": 2}]})", "networks[0] needs a name"},
           Case{R"({"ad_units": {}, "seed": -3})", "seed must be a whole number"},
           Case{R"({"ad_units": {}, "rewarded": {"fill_rat": 0.5}})", "unknown member rewarded.fill_rat"},
       }) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    // Starts true, so the check below passes only if FromText itself writes false.
    bool ok = true;
    const AdsNetworkSettings s = AdsNetworkSettings::FromText(c.text, "ads.json", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"ads.json", c.named})) << log.Dump();
    // The first two cases plant the word "secret" in the rejected values, so a warning that echoed
    // either value would be caught here.
    EXPECT_FALSE(log.Mentions("secret")) << "identifiers never reach the log";
    // Covers two cases: 1.5 is out of range, and the misspelt fill_rat must not be taken for
    // fill_rate.
    EXPECT_EQ(s.of(AdKind::Rewarded).fillRate, defaults.of(AdKind::Rewarded).fillRate);
    EXPECT_EQ(s.of(AdKind::Interstitial).revenueMax, defaults.of(AdKind::Interstitial).revenueMax);
    EXPECT_EQ(s.seed, defaults.seed);
    EXPECT_EQ(s.networks.size(), defaults.networks.size());
  }
}

TEST(AdsNetworkSettings, ABrokenOrMissingFileLoadsNothing) {
  LogCapture log;
  // The success flag is optional; here the outcome shows only in the result and the log.
  const AdsNetworkSettings broken = AdsNetworkSettings::FromText("{ not json", "ads.json");
  EXPECT_TRUE(broken.ids.interstitialUnit.empty());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"ads.json", "not a JSON object"}));
  const AdsNetworkSettings missing = AdsNetworkSettings::Load("/nonexistent/ads.json");
  EXPECT_TRUE(missing.networks.empty()) << "nothing can fill";
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"/nonexistent/ads.json"}));
  EXPECT_EQ(AdErrorCode("NO_FILL"), 204);
  EXPECT_TRUE(IsAdErrorName("NETWORK_TIMEOUT"));
  // Error names are case-sensitive.
  EXPECT_FALSE(IsAdErrorName("no_fill"));
}
