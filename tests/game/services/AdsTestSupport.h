// The advert network of the tests: the embedded network with quick settings
// (loads of a tenth of a second, a half-second close delay, a one-second
// rewarded countdown, one network paying a fixed sum), the advert controller
// on its own object, and an attribution service with a token for every
// catalogue key.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/EmbeddedAds.h"
#include "game/services/AdsManager.h"
#include "game/services/EventCatalogue.h"
#include "platform/analytics.h"
#include "platform/runtime.h"

inline AdsNetworkSettings QuickAdsSettings() {
  AdsNetworkSettings s;
  s.ids.sdkKey = std::string(86, 'k');
  s.ids.interstitialUnit = "00000000000000a1";
  s.ids.rewardedUnit = "00000000000000b2";
  s.ids.bannerUnit = "00000000000000c3";
  s.ids.appOpenUnit = "00000000000000d4";
  s.seed = 7;
  s.initialiseSeconds = 0.05;
  s.networks = {{"Test Net", 1, "exact"}};
  for (AdsNetworkSettings::Kind& k : s.kinds) {
    k.loadSeconds = 0.1;
    k.closeAfterSeconds = 0.5;
    k.watchSeconds = 1;
    k.refreshSeconds = 30;
    k.revenueMin = k.revenueMax = 0.0025;
  }
  return s;
}

// Every attribution event and ad-revenue report, with one token per catalogue
// key ("t00000" for the first key, "t00001" for the next...).
class AdsAttribution final : public AttributionService {
 public:
  struct Tracked {
    std::string key;  // the catalogue's settings key of the token
    std::vector<std::pair<std::string, std::string>> parameters;
  };

  AdsAttribution() : _previous(Current()) {
    for (int i = 0; i < kAttributionKeyCount; ++i) {
      std::string token = std::to_string(i);
      token = "t" + std::string(5 - token.size(), '0') + token;
      _settings.eventTokens.emplace_back(EventCatalogue::TokenKey(static_cast<AttributionKey>(i)), token);
    }
    _settings.adRevenueSource = "test_mediation";
    SetCurrent(this);
  }
  ~AdsAttribution() override { SetCurrent(_previous); }

  void Start(const AttributionConfig&) override { _started = true; }
  bool started() const override { return _started; }
  void TrackEvent(const AttributionEvent& event) override {
    const AttributionEventSpec* row = EventCatalogue::FindAttributionByToken(
        event.token, [this](std::string_view key) { return _settings.TokenFor(key); });
    tracked.push_back({row ? std::string(row->tokenKey) : event.token, event.callbackParameters});
  }
  void TrackAdRevenue(const AttributionAdRevenue& r) override { revenues.push_back(r); }
  const AttributionSettings& settings() const override { return _settings; }

  int Count(const std::string& key) const {
    int n = 0;
    for (const Tracked& t : tracked) n += t.key == key ? 1 : 0;
    return n;
  }

  std::vector<Tracked> tracked;
  std::vector<AttributionAdRevenue> revenues;

 private:
  AttributionService* _previous;
  AttributionSettings _settings;
  bool _started = false;
};
