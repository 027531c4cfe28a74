// The game's face of analytics and attribution: report an event by its
// catalogue name, track an attribution event by its catalogue key (the token
// comes from the build's settings), report ad revenue. Every call does nothing
// when its service is not installed, so game code never checks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/EventCatalogue.h"
#include "platform/analytics.h"

class Analytics {
 public:
  Analytics() = delete;

  using CallbackParameters = std::vector<std::pair<std::string, std::string>>;

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
  // An event whose only parameter is "level" = the stored level (zero-based).
  static void LogLevelEvent(std::string_view name, int level);

  // Starts attribution once, with the configured app token, the configured
  // environment and sending in the background as configured (the advert
  // controller calls it).
  static void StartAttribution();
  // Tracks `key`'s event with its token from the settings. A key the settings
  // have no token for is skipped with a warning naming the key (never a token).
  static void TrackEvent(AttributionKey key, CallbackParameters callbackParameters = {});
  // An ad-revenue report in USD, from the configured revenue source.
  static void TrackAdRevenue(double revenue, std::string network, std::string adUnit, std::string placement);

  // The mediation platform name reported as "ad_platform" (a setting).
  static std::string AdPlatform();
  // Catalogue keys the installed settings have no token for, in catalogue order.
  static std::vector<std::string> KeysWithoutToken();
};
