// The services settings file: what it holds, and problems named by member,
// never by a token's value.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/services/ServiceSettings.h"
#include "engine/services/ServicesRegistration.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/asset.h"
#include "tests/engine/services/LogCapture.h"

// Feeds good, faulty, cut-off and shipped settings to the reader and checks the values, the ok
// flag and the warnings together. A problem does not stop the reader from returning settings: the
// faulty member falls back to its default, the flag turns false and a warning names the member.
// The last test takes the shipped text through the registered asset loader as well and compares
// the two results.
TEST(ServiceSettings, ReadsEverySection) {
  LogCapture log;
  // Starts as the opposite of the expected result, here and in the tests below, so the check fails
  // if FromText leaves the flag untouched.
  bool ok = false;
  const ServiceSettings s = ServiceSettings::FromText(R"({
    "type": "ServiceSettings",
    "remote_config": {"address": "file:///srv/remote.json", "timeout_seconds": 2.5},
    "analytics": {"ad_platform": "embedded_mediation"},
    "attribution": {"app_token": "Ab3dE6gH9jK2", "environment": "sandbox", "send_in_background": false,
                    "ad_revenue_source": "src", "event_tokens": {"level_start": "Qx7k2m", "menu_go": "Rt5y8u"}}
  })", "services.json", &ok);
  EXPECT_TRUE(ok) << log.Dump();
  EXPECT_EQ(s.remoteConfig.address, "file:///srv/remote.json");
  EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, 2.5);
  EXPECT_EQ(s.analytics.adPlatform, "embedded_mediation");
  EXPECT_EQ(s.attribution.appToken, "Ab3dE6gH9jK2");
  EXPECT_EQ(s.attribution.environment, AttributionEnvironment::Sandbox);
  EXPECT_FALSE(s.attribution.sendInBackground);
  EXPECT_EQ(s.attribution.adRevenueSource, "src");
  ASSERT_EQ(s.attribution.eventTokens.size(), 2u);
  // Tokens keep the order of the file, so menu_go comes second.
  EXPECT_EQ(s.attribution.eventTokens[1].first, "menu_go");
  ASSERT_NE(s.attribution.TokenFor("level_start"), nullptr);
  EXPECT_EQ(*s.attribution.TokenFor("level_start"), "Qx7k2m");
  // An event without a token gives a null pointer, so callers must test the result before reading
  // through it.
  EXPECT_EQ(s.attribution.TokenFor("skip_level"), nullptr);
}

TEST(ServiceSettings, ProblemsNameTheMemberAndKeepTheRest) {
  struct Case {
    const char* text;
    const char* member;
  };
  // Each text has one fault, named by its dotted path. The misspelt "adress" shows that unknown
  // members are reported here, unlike in the plain record reader. "Secret123" has 9 characters
  // where 12 are needed, whereas "Secre7" is well formed and fails only because its name is
  // repeated.
  const Case cases[] = {
      {R"({"remote_config": {"address": 5}})", "remote_config.address"},
      {R"({"remote_config": {"timeout_seconds": 0}})", "remote_config.timeout_seconds"},
      {R"({"remote_config": {"adress": "http://x"}})", "remote_config.adress"},
      {R"({"attribution": {"app_token": "Secret123"}})", "attribution.app_token"},
      {R"({"attribution": {"environment": "staging"}})", "attribution.environment"},
      {R"({"attribution": {"event_tokens": {"level_start": "Sec"}}})", "attribution.event_tokens.level_start"},
      {R"({"attribution": {"event_tokens": {"level_start": 123456}}})", "attribution.event_tokens.level_start"},
      {R"({"attribution": {"event_tokens": {"a": "Qx7k2m", "a": "Secre7"}}})", "attribution.event_tokens.a"},
      {R"({"attribution": []})", "attribution"},
      {R"({"attribution": {"send_in_background": "yes"}})", "attribution.send_in_background"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    bool ok = true;
    const ServiceSettings s = ServiceSettings::FromText(c.text, "services.json", &ok);
    EXPECT_FALSE(ok) << c.text;
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"services.json", c.member})) << c.text << "\n" << log.Dump();
    // The closing quote in the second entry limits the match to the short token printed as a
    // quoted value.
    for (const char* secret : {"Secret123", "Sec\"", "Secre7"}) EXPECT_FALSE(log.Mentions(secret)) << c.text;
    // These hold for each row: the refused timeout of 0 leaves the default of 10 seconds, and the
    // unknown environment "staging" leaves production.
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, 10.0);
    EXPECT_EQ(s.attribution.environment, AttributionEnvironment::Production);
  }
}

TEST(ServiceSettings, AMissingOrBrokenFileGivesNoAddressAndNoTokens) {
  LogCapture log;
  // Load() has no ok flag in this call, so the warning is the sign that the file was missing; the
  // settings come back empty and usable.
  const ServiceSettings missing = ServiceSettings::Load("/nonexistent/zandrik/services.json");
  EXPECT_TRUE(missing.remoteConfig.address.empty());
  EXPECT_TRUE(missing.attribution.eventTokens.empty());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"/nonexistent/zandrik/services.json", "cannot read"}));
  bool ok = true;
  // The text stops in the middle of a member. Nothing read before the break is kept, and the app
  // token stays empty.
  const ServiceSettings broken = ServiceSettings::FromText("{\"attribution\": ", "services.json", &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(broken.attribution.appToken.empty());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"services.json", "not valid JSON"}));
}

TEST(ServiceSettings, TheShippedFileLoadsCleanAsContent) {
  LogCapture log;
  bool ok = false;
  std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/settings/services.json");
  std::stringstream text;
  text << in.rdbuf();
  const ServiceSettings s = ServiceSettings::FromText(text.str(), "settings/services.json", &ok);
  EXPECT_TRUE(ok) << log.Dump();
  EXPECT_TRUE(IsTokenShaped(s.attribution.appToken, 12));
  EXPECT_TRUE(s.remoteConfig.address.empty()) << "the shipped build runs offline unless an operator sets one";

  // Must come before the lookup below, which searches the global registry by type name.
  RegisterServicesAssets();
  AssetFile file{"settings/services.json", "", text.str(), "ServiceSettings"};
  const AssetLoader* loader = TypeRegistry::Global().FindAssetLoader("ServiceSettings");
  ASSERT_NE(loader, nullptr) << "the content validator finds the settings' checker";
  std::string why;
  // The loader gets the same text that FromText read above and puts its reason for failing into
  // why.
  auto asset = (*loader)(file, why);
  ASSERT_NE(asset, nullptr) << why;
  // The loader hands back a general asset, so a cast is needed to reach the settings. Equal app
  // tokens show that both routes read the file alike.
  EXPECT_EQ(dynamic_cast<ServiceSettingsAsset*>(asset.get())->settings.attribution.appToken, s.attribution.appToken);
}
