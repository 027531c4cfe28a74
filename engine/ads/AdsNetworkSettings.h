// The embedded advert network's settings, read from content/settings/ads.json:
// the identifiers the game hands the SDK, and how the network behaves (how
// long loads take, how often they fill or fail, how long each advert holds
// the screen, what an impression pays and which network filled it). All
// random draws come from one generator seeded here, so a headless run with a
// replay sees the same adverts every time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads.h"

struct AdsNetworkSettings {
  struct Network {
    std::string name;
    double weight = 1;
    std::string precision = "estimated";
  };
  struct Kind {
    double fillRate = 1;         // chance a load fills (else NO_FILL)
    double loadSeconds = 1;      // real seconds a load takes
    double loadErrorRate = 0;    // chance a load fails with `loadError` instead
    std::string loadError = "NETWORK_TIMEOUT";
    double displayErrorRate = 0;  // chance a show fails with DISPLAY_FAILED
    double closeAfterSeconds = 5;  // interstitial, app-open: the close button appears
    double watchSeconds = 15;      // rewarded: the countdown to the reward
    double refreshSeconds = 30;    // banner: next load
    double revenueMin = 0.001, revenueMax = 0.01;  // US dollars per impression
  };

  AdsSettings ids;
  uint64_t seed = 1;
  double initialiseSeconds = 0.5;
  std::vector<Network> networks{{"Zandrik House", 1, "publisher_defined"}};
  std::array<Kind, 4> kinds{};  // by AdKind

  Kind& of(AdKind k) { return kinds[static_cast<size_t>(k)]; }
  const Kind& of(AdKind k) const { return kinds[static_cast<size_t>(k)]; }

  // Reads `path`; a missing or broken file logs a warning naming it and gives
  // the defaults (no identifiers: nothing loads). A member that is wrong is
  // logged by its path and keeps its default.
  static AdsNetworkSettings Load(const std::string& path);
  static AdsNetworkSettings FromText(const std::string& text, const std::string& sourceName, bool* ok = nullptr);
};

// The error codes the network reports, by name.
int AdErrorCode(const std::string& name);
bool IsAdErrorName(const std::string& name);
