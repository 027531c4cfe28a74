// AdsManager: what the SDK reports. Closes request the next advert, rewards
// run the pending action, first-run counts feed the attribution milestones,
// and every paid impression is reported to analytics and attribution.
#include <charconv>

#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"

namespace {
using E = EventCatalogue;

// The revenue as the shortest text that reads back as the same double.
std::string RevenueText(double revenue) {
  // std::to_chars ignores the locale, so the decimal separator stays a point. It takes the shorter
  // of plain and exponent form: 0.0125 gives "0.0125", while 0.00001 gives "1e-05". The shortest
  // text of a double needs at most 24 characters, so the buffer has room to spare and "0" is only
  // a fallback.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, revenue);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// The attribution "ad_format" of the three kinds that report it.
const char* AttributionFormat(AdKind kind) {
  // With no default label, a compiler can warn when a new AdKind is left out. Null is how a kind
  // opts out: OnRevenuePaid then skips the PaidImpression event.
  switch (kind) {
    case AdKind::Interstitial: return "intertial";
    case AdKind::Rewarded: return "reward";
    case AdKind::Banner: return "banner";
    case AdKind::AppOpen: break;
  }
  return nullptr;
}

// Unlike AttributionFormat, this gives each kind a name, so OnRevenuePaid logs without a null
// check. The return after the switch serves only a value outside the enumerators.
const char* PaidEvent(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return E::PAID_AD_IMPRESSION_INTERSTITIAL;
    case AdKind::Rewarded: return E::PAID_AD_IMPRESSION_VIDEO;
    case AdKind::Banner: return E::PAID_AD_IMPRESSION_BANNER;
    case AdKind::AppOpen: return E::PAID_AD_IMPRESSION_APP_OPEN;
  }
  return E::PAID_AD_IMPRESSION_INTERSTITIAL;
}
}  // namespace

// Each handler holds a checked handle: the SDK outlives any one controller.

void AdsManager::SubscribeInterstitial() {
  // Without an SDK nothing is subscribed, so none of the handlers below can run.
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  Ref<AdsManager> self(this);
  AdEvents e;
  e.loaded = [](const AdInfo& info) { Debug::Log("interstitial loaded from " + info.networkName); };
  // Touches no member, so it needs no handle and still reports after the controller is gone.
  e.loadFailed = [](const std::string&, const AdError& error) {
    Analytics::LogEvent(E::ADS_INTER_FAILED, {{E::P_CODE, error.codeName}});
  };
  // A failed display asks for the next interstitial as a close does, but bypasses
  // OnInterstitialHidden, so it never adds to the first-run count.
  e.displayFailed = [self](const AdError&, const AdInfo&) {
    if (AdsManager* ads = self.get()) ads->RequestInterstitial();
  };
  e.hidden = [self](const AdInfo&) {
    if (AdsManager* ads = self.get()) ads->OnInterstitialHidden();
  };
  e.revenuePaid = [self](const AdInfo& info) {
    if (AdsManager* ads = self.get()) ads->OnRevenuePaid(AdKind::Interstitial, info);
  };
  sdk->SetEvents(AdKind::Interstitial, std::move(e));
}

// Closing and rewarding are kept apart: hidden only requests the next advert, and rewardReceived
// alone leads to the pending action. An advert closed with no reward reported therefore runs no
// action.
void AdsManager::SubscribeRewarded() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  Ref<AdsManager> self(this);
  AdEvents e;
  e.loaded = [](const AdInfo&) {};
  e.loadFailed = [](const std::string&, const AdError& error) {
    Analytics::LogEvent(E::ADS_REWARD_FAILED, {{E::P_CODE, error.codeName}});
  };
  e.displayFailed = [self](const AdError& error, const AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    ads->RequestRewarded();
    Analytics::LogEvent(E::ADS_REWARD_DISPLAY_FAILED, {{E::P_CODE, error.codeName}});
  };
  e.displayed = [](const AdInfo&) { Debug::Log("rewarded advert displayed"); };
  e.clicked = [](const AdInfo&) { Debug::Log("rewarded advert clicked"); };
  e.hidden = [self](const AdInfo&) {
    if (AdsManager* ads = self.get()) ads->RequestRewarded();
  };
  e.rewardReceived = [self](const AdReward&, const AdInfo&) {
    if (AdsManager* ads = self.get()) ads->OnRewardReceived();
  };
  e.revenuePaid = [self](const AdInfo& info) {
    if (AdsManager* ads = self.get()) ads->OnRevenuePaid(AdKind::Rewarded, info);
  };
  sdk->SetEvents(AdKind::Rewarded, std::move(e));
}

// Banners have no hidden handler here. Their first-run count grows in the loaded handler instead,
// so it counts loads, not closes.
void AdsManager::SubscribeBanner() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  Ref<AdsManager> self(this);
  AdEvents e;
  e.loaded = [self](const AdInfo&) {
    if (AdsManager* ads = self.get()) ads->OnBannerLoaded();
  };
  e.loadFailed = [](const std::string&, const AdError& error) {
    Analytics::LogEvent(E::ADS_BANNER_REQUEST_FAILED, {{E::P_CODE, error.codeName}});
  };
  e.clicked = [](const AdInfo&) { Debug::Log("banner clicked"); };
  e.revenuePaid = [self](const AdInfo& info) {
    if (AdsManager* ads = self.get()) ads->OnRevenuePaid(AdKind::Banner, info);
  };
  sdk->SetEvents(AdKind::Banner, std::move(e));
}

void AdsManager::SubscribeAppOpen() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  Ref<AdsManager> self(this);
  AdEvents e;
  e.hidden = [self](const AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    // The SDK is looked up again and checked at the time of the close, rather than kept as a raw
    // pointer from the subscription.
    if (AdsSdk* s = ads->Sdk()) s->Load(AdKind::AppOpen, ads->Unit(AdKind::AppOpen));
    Analytics::LogEvent(E::ADS_OPEN_REQUEST);
  };
  e.revenuePaid = [self](const AdInfo& info) {
    if (AdsManager* ads = self.get()) ads->OnRevenuePaid(AdKind::AppOpen, info);
  };
  sdk->SetEvents(AdKind::AppOpen, std::move(e));
}

// ---------------------------------------------------------------- closes and rewards

void AdsManager::OnInterstitialHidden() {
  // Comes before the first-run check, because the next advert is needed after each close and not
  // just in the first run.
  RequestInterstitial();
  Analytics::LogEvent(E::ADS_INTER_COMPLETE);
  if (!IsFirstOpen) return;
  const int n = ++_countWatchIntertial;
  // InterstitialKey has keys for 1 to 5 only, while the log also takes multiples of 5. Close 3
  // sends both reports, close 7 neither, and close 10 only "intertitial_10".
  if (auto key = E::InterstitialKey(n)) Analytics::TrackEvent(*key);
  if (n <= 5 || n % 5 == 0) Analytics::LogEvent(E::Interstitial(n));
}

void AdsManager::OnRewardReceived() {
  // Taken out first: the action may ask for the next advert itself.
  std::function<void()> action = std::move(_callback);
  // A moved-from std::function is left in an unspecified state, so it is cleared explicitly. It
  // must happen before the action runs, or an action stored by that call would be wiped.
  _callback = nullptr;
  // A reward with no action pending is still logged and counted. Members are used again below, so
  // the controller must still exist when the action returns.
  if (action) action();
  Analytics::LogEvent(E::ADS_REWARD_COMPLETE);
  if (!IsFirstOpen) return;
  const int n = ++_countReward;
  // Rewards 1, 2, 3, 5, 10, 15 and so on are logged; 4 is not.
  if (n < 4 || n % 5 == 0) Analytics::LogEvent(E::Rewarded(n));
}

// The banner is handled on each load, in any run; only the milestones below are limited to the
// first run.
void AdsManager::OnBannerLoaded() {
  OnShowBanner();
  if (!IsFirstOpen) return;
  const int n = ++_countWatchBanner;
  // Lets through 1, 5, 10, 15 and so on, which are exactly the counts BannerKey has a key for.
  // Load 15 tracks Banner1 but logs "banner_15". A change to one rule needs the same change in the
  // other.
  if (n != 1 && n % 5 != 0) return;
  if (auto key = E::BannerKey(n)) Analytics::TrackEvent(*key);
  Analytics::LogEvent(E::Banner(n));
}

// ---------------------------------------------------------------- revenue

void AdsManager::OnRevenuePaid(AdKind kind, const AdInfo& info) {
  // Attribution callback parameters are strings, so this text serves them and the paid event; the
  // last two reports take the double itself.
  const std::string revenue = RevenueText(info.revenue);
  // App-open adverts have no format and skip this event only; the three reports after it still go
  // out.
  if (const char* format = AttributionFormat(kind)) {
    Analytics::TrackEvent(AttributionKey::PaidImpression,
                          {{E::CB_LEVEL, std::to_string(PlayerPrefs::GetInt("level", 0))},
                           {kind == AdKind::Banner ? E::CB_VALUE : E::CB_REVENUE, revenue},
                           {E::CB_AD_FORMAT, format},
                           {E::CB_CURRENCY, E::CURRENCY_USD}});
  }
  Analytics::LogEvent(PaidEvent(kind), {{E::P_ADUNITID, info.adUnitId},
                                        {E::P_VALUE, revenue},
                                        {E::P_PRECISION, info.revenuePrecision},
                                        {E::P_CURRENCY, E::CURRENCY_USD},
                                        {E::P_NETWORK, info.networkName}});
  // The value goes out as a number here, matching the doubleParameter of this event's catalogue
  // row.
  Analytics::LogEvent(E::AD_IMPRESSION, {{E::P_AD_PLATFORM, Analytics::AdPlatform()},
                                         {E::P_AD_SOURCE, info.networkName},
                                         {E::P_AD_UNIT_NAME, info.adUnitId},
                                         {E::P_AD_FORMAT, info.format},
                                         {E::P_VALUE, info.revenue},
                                         {E::P_CURRENCY, E::CURRENCY_USD}});
  Analytics::TrackAdRevenue(info.revenue, info.networkName, info.adUnitId, info.placement);
}
