// Adverts: the mediation SDK the game shows its adverts through. Four kinds:
// interstitials and rewarded adverts (full screen, loaded ahead, shown on
// demand), app-open adverts (full screen, on return to the app) and a banner
// (a strip that loads and refreshes by itself once created). The SDK reports
// what happens through per-kind event subscriptions, always on the main
// thread, at the start of a frame: never from inside the call that caused it.
//
// The identifiers the SDK needs (its key, one ad unit per kind) are settings of
// the build, handed out by `settings()` and never written to the log.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/math.h"

enum class AdKind { Interstitial, Rewarded, Banner, AppOpen };

// Which of the build's ad units, and what the SDK reports about one advert.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;  // the network that filled it
  std::string placement;    // as passed to Show, or "" for the banner
  std::string format;       // the SDK's format text: "INTER", "REWARDED", "BANNER", "APPOPEN"
  double revenue = 0;       // US dollars, for paid impressions; -1 when unknown
  std::string revenuePrecision;  // "publisher_defined", "exact", "estimated" or "undefined"
};

// A load or display failure: the SDK's numeric code and its name, which is
// what the game reports ("NO_FILL", "NETWORK_TIMEOUT", ...).
struct AdError {
  int code = 0;
  std::string codeName;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The eight events of one kind. Any may be left empty; a kind without some
// events (the banner has no reward) never calls them.
struct AdEvents {
  std::function<void(const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const AdError&, const AdInfo&)> displayFailed;
  std::function<void(const AdInfo&)> displayed;
  std::function<void(const AdInfo&)> clicked;
  std::function<void(const AdInfo&)> hidden;
  std::function<void(const AdReward&, const AdInfo&)> rewardReceived;
  std::function<void(const AdInfo&)> revenuePaid;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The build's identifiers of the advert side.
struct AdsSettings {
  std::string sdkKey;  // 86 characters
  std::string interstitialUnit, rewardedUnit, bannerUnit, appOpenUnit;  // 16 hexadecimal digits each

  const std::string& UnitFor(AdKind kind) const {
    switch (kind) {
      case AdKind::Interstitial: return interstitialUnit;
      case AdKind::Rewarded: return rewardedUnit;
      case AdKind::Banner: return bannerUnit;
      case AdKind::AppOpen: return appOpenUnit;
    }
    return interstitialUnit;
  }
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // The installed SDK, or null: callers skip the call then.
  static AdsSdk* Current() { return _current; }

  virtual const AdsSettings& settings() const = 0;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts the SDK; `onInitialized` runs once it is ready (a later frame).
  // Before that every load is refused and nothing is ready.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;

  // Replaces the subscriptions of `kind`.
  virtual void SetEvents(AdKind kind, AdEvents events) = 0;

  // ---- interstitial, rewarded, app-open
  // Starts loading one advert for the unit; a load while one is loading or
  // ready does nothing. The outcome comes as `loaded` or `loadFailed`.
  virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
  // Shows the ready advert over the game: `displayed`, then `hidden` when the
  // player closes it (rewarded: `rewardReceived` first, if it was watched to
  // its end). Not ready, or another full-screen advert showing: `displayFailed`.
  virtual void Show(AdKind kind, const std::string& adUnitId, const std::string& placement = "") = 0;
  // True while a full-screen advert covers the game.
  virtual bool FullScreenShowing() const = 0;

  // ---- banner
  // Creates the banner and starts loading it; it reloads by itself and reports
  // each load. It stays hidden until ShowBanner.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  // Width in canvas units of the 1920 x 1080 reference.
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual bool BannerShowing(const std::string& adUnitId) const = 0;

 protected:
  static void SetCurrent(AdsSdk* sdk) { _current = sdk; }

 private:
  static inline AdsSdk* _current = nullptr;
};
