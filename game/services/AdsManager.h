// AdsManager: the long-lived controller every advert of the game goes through.
// Interstitials at natural breaks (capped by a play-time timer and a minimum
// level), rewarded adverts whose reward the caller grants in a callback, the
// banner, and app-open adverts on return to the app after a time away. It
// starts the mediation SDK and the attribution service, reports every paid
// impression, counts adverts during the install's first run, and takes its
// capping values from remote configuration.
#pragma once

#include <functional>
#include <string>

#include "game/flow/Enums.h"
#include "platform/ads.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/registry.h"

class AdsManager : public Behaviour {
 public:
  // The one controller, from its Awake to its OnDestroy; null otherwise.
  static inline AdsManager* Instance = nullptr;

  static constexpr const char* kRewardUnavailable = "视频广告不可用";

  // True only during the install's first run; the play-time tracker sets it.
  bool IsFirstOpen = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // An interstitial if the stored level is at least the start level and the
  // timer has reached the cap; otherwise nothing. Never blocks, never calls back.
  void OnShowIntertial();
  // Shows a rewarded advert; `action` runs once when, and only when, the reward
  // is earned. None ready: `action` never runs, one is requested and the
  // player sees "视频广告不可用". A second request replaces a pending action.
  void OnShowReward(std::function<void()> action, RewardType type);
  void OnShowBanner();
  void OnHideBanner();
  // The app-open advert if one is loaded, else a request for one.
  void ShowAdIfReady();
  // The remote-configuration listener: re-reads the capping values.
  void OnChangeValueRemote();

  // ---- read-outs for the state dump and tests
  float countTime() const { return _countTime; }
  float timeShowInter() const { return _timeShowInter; }
  int levelStartShow() const { return _levelStartShow; }
  bool hasShowAppOpen() const { return _hasShowAppOpen; }
  float timeShowOpen() const { return _timeShowOpen; }
  bool hasPendingReward() const { return static_cast<bool>(_callback); }
  int countWatchIntertial() const { return _countWatchIntertial; }
  int countWatchBanner() const { return _countWatchBanner; }
  int countReward() const { return _countReward; }

  // Wall-clock time for the app-open rule (the device clock by default).
  void SetClock(std::function<DateTime()> clock) { _clock = std::move(clock); }

  static void Reflect(ClassBuilder<AdsManager>& b);

 private:
  AdsSdk* Sdk() const { return AdsSdk::Current(); }
  const std::string& Unit(AdKind kind) const;
  DateTime Now() const { return _clock ? _clock() : DateTime::Now(); }
  void OnSdkInitialized();
  void SubscribeInterstitial();
  void SubscribeRewarded();
  void SubscribeBanner();
  void SubscribeAppOpen();
  void RequestInterstitial();
  void RequestRewarded();
  void OnInterstitialHidden();
  void OnRewardReceived();
  void OnBannerLoaded();
  // Revenue of one paid impression, to analytics and attribution.
  void OnRevenuePaid(AdKind kind, const AdInfo& info);

  std::function<void()> _callback;
  float _countTime = 0;
  float _timeShowInter = 20;
  int _levelStartShow = 1;
  bool _hasShowAppOpen = true;
  float _timeShowOpen = 30;
  DateTime loadTime;
  int _countWatchIntertial = 0;
  int _countWatchBanner = 0;
  int _countReward = 0;
  std::function<DateTime()> _clock;
};
