// EmbeddedAds: the advert network of the desktop build, behind AdsSdk. Loads
// take real (unscaled) seconds and fill, fail or time out as the settings say,
// drawn from its own seeded generator; every outcome is reported at the start
// of a later frame, on the main thread. Full-screen adverts are drawn over the
// game by the prefab "Ads/AdOverlay" (an advert for the game itself): an
// interstitial whose close button comes after a short delay, a rewarded advert
// with a countdown that earns its reward only when it runs out (closing it
// before pays nothing), an app-open advert; the banner is a strip at the top
// centre. While a full-screen advert shows, the time scale is held at 0 and
// the game's keys and buttons are held, as the advert's own activity would
// hold them on a phone; the previous time scale comes back when it closes.
//
//   EmbeddedAds ads(world, AdsNetworkSettings::Load(contentDir + "/settings/ads.json"));
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <functional>
#include <random>
#include <string>

#include "engine/ads/AdsNetworkSettings.h"
#include "engine/core/EngineSystem.h"
#include "platform/ads.h"
#include "platform/runtime/object.h"

class World;
class AdOverlay;

class EmbeddedAds final : public AdsSdk, public EngineSystem {
 public:
  static constexpr const char* kOverlayPrefab = "Ads/AdOverlay";
  // The overlay's canvas order: above every panel of the game.
  static constexpr int kOverlaySortingOrder = 1000;

  EmbeddedAds(World& world, AdsNetworkSettings settings);
  ~EmbeddedAds() override;
  EmbeddedAds(const EmbeddedAds&) = delete;
  EmbeddedAds& operator=(const EmbeddedAds&) = delete;

  // The installed network, if it is this class.
  static EmbeddedAds* Current() { return _instance; }

  // ---- AdsSdk
  const AdsSettings& settings() const override { return _settings.ids; }
  void SetSdkKey(const std::string& key) override { _sdkKey = key; }
  void Initialize(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return _initialized; }
  void SetEvents(AdKind kind, AdEvents events) override { _events[Index(kind)] = std::move(events); }
  void Load(AdKind kind, const std::string& adUnitId) override;
  bool IsReady(AdKind kind, const std::string& adUnitId) const override;
  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement = "") override;
  bool FullScreenShowing() const override { return _showing.has_value(); }
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerWidth(const std::string& adUnitId, float width) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  bool BannerShowing(const std::string& adUnitId) const override;

  // ---- EngineSystem: events are delivered at frame start; timers run on
  // unscaled time after Update.
  int Priority() const override { return 50; }
  void OnFrameStart() override;
  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

  // ---- the player's side of a full-screen advert (the overlay calls these)
  // Closes the advert showing, if its close button is up (a rewarded advert
  // may always be closed; before its countdown ends it earns nothing).
  bool CloseFullScreen();
  // The advert's call to action was pressed.
  void ClickFullScreen();
  void ClickBanner();

  // ---- read-outs (tests, the overlay)
  struct Showing {
    AdKind kind = AdKind::Interstitial;
    AdInfo info;
    double elapsed = 0;
    bool rewardEarned = false;
  };
  const std::optional<Showing>& showing() const { return _showing; }
  bool CanClose() const;
  // Seconds until the close button (interstitial, app-open) or the reward
  // (rewarded); 0 once there.
  double SecondsLeft() const;
  AdsNetworkSettings& networkSettings() { return _settings; }
  const AdsNetworkSettings& networkSettings() const { return _settings; }
  bool bannerLoaded() const { return _banner.loaded; }
  float bannerWidth() const { return _banner.width; }
  const Color& bannerBackground() const { return _banner.background; }
  const std::string& bannerNetwork() const { return _banner.info.networkName; }
  AdOverlay* overlay();

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    double loadLeft = 0;
    AdInfo info;  // of the loaded advert
  };
  struct Banner {
    bool created = false, visible = false, loading = false, loaded = false;
    double timer = 0;  // seconds to the end of the load, or to the next one
    float width = 320;
    Color background{1, 1, 1, 0};
    AdInfo info;
  };

  static size_t Index(AdKind kind) { return static_cast<size_t>(kind); }
  bool KnownUnit(AdKind kind, const std::string& adUnitId) const;
  void Post(std::function<void()> event) { _queue.push_back(std::move(event)); }
  // Draws the outcome of a load now ending: filled (with its network and
  // revenue) or the error.
  std::optional<AdError> DrawLoad(AdKind kind, AdInfo& info);
  static const char* FormatText(AdKind kind);
  void FinishLoad(AdKind kind);
  void StepBanner(double dt);
  void Hold();
  void Unhold();
  void RefreshOverlay();

  World& _world;
  AdsNetworkSettings _settings;
  std::mt19937_64 _random;
  std::string _sdkKey;
  bool _initialized = false;
  double _initLeft = -1;  // counting down while initialising
  std::function<void()> _onInitialized;
  std::array<AdEvents, 4> _events{};
  std::array<Unit, 4> _units{};
  Banner _banner;
  std::optional<Showing> _showing;
  std::deque<std::function<void()>> _queue;
  Ref<AdOverlay> _overlay;
  bool _overlayTried = false;
  float _heldTimeScale = 1;

  AdsSdk* _previous = nullptr;

  static inline EmbeddedAds* _instance = nullptr;
};
