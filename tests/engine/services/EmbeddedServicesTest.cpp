// The desktop run's bundle of service stand-ins, made from the shipped settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/services/EmbeddedServices.h"
#include "tests/engine/services/LogCapture.h"

TEST(EmbeddedServices, ComeUpFromTheShippedSettingsAndTakeTheOperatorsAddress) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("zk-embedded-services-" + std::to_string(::getpid()));
  LogCapture log;
  World world;
  {
    EmbeddedServices services(world, ZK_SOURCE_CONTENT_DIR, data.string());
    EXPECT_EQ(RemoteConfigService::DefaultInstance(), &services.remoteConfig());
    EXPECT_EQ(AnalyticsService::Current(), &services.analytics());
    EXPECT_EQ(AttributionService::Current(), &services.attribution());
    EXPECT_EQ(services.remoteConfig().address(), "") << "offline unless an operator says otherwise";
    EXPECT_DOUBLE_EQ(services.remoteConfig().timeoutSeconds(), 10.0);
    EXPECT_EQ(services.analytics().path(), (data / "analytics.jsonl").string());
    EXPECT_EQ(services.attribution().path(), (data / "attribution.jsonl").string());
    EXPECT_TRUE(services.SetRemoteConfigAddress("file:///srv/zandrik/remote.json"));
    EXPECT_EQ(services.remoteConfig().address(), "file:///srv/zandrik/remote.json");
    EXPECT_FALSE(services.SetRemoteConfigAddress("ftp://example.org/remote.json"));
  }
  EXPECT_EQ(RemoteConfigService::DefaultInstance(), nullptr);
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
  EXPECT_EQ(AttributionService::Current(), nullptr);
  // Only warnings that mention services.json count here, so a warning about the refused ftp
  // address does not by itself fail the test.
  EXPECT_EQ(log.Count(LogLevel::Warning, {"services.json"}), 0) << log.Dump();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
