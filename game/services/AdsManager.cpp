/*
 * Decides when adverts may show and passes the requests to the SDK. Start initialises the SDK,
 * whose callback subscribes to the advert kinds, requests the first interstitial and rewarded
 * advert and creates the banner. `_countTime` gates interstitials and restarts with rewarded
 * adverts too, while app-open adverts go by the clock time stored in `loadTime`. Remote
 * configuration overwrites the caps whenever its update event fires; until then the defaults in
 * the class apply.
 */
#include "game/services/AdsManager.h"

#include "game/flow/GameController.h"
#include "game/services/Analytics.h"
#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"

namespace {
constexpr float kBannerWidth = 325;

int StoredLevel() { return PlayerPrefs::GetInt("level", 0); }
}  // namespace

void AdsManager::Reflect(ClassBuilder<AdsManager>& b) {
  b.Field("IsFirstOpen", &AdsManager::IsFirstOpen)
      .Operation("OnShowIntertial", &AdsManager::OnShowIntertial)
      .Operation("OnShowBanner", &AdsManager::OnShowBanner)
      .Operation("OnHideBanner", &AdsManager::OnHideBanner)
      .Operation("ShowAdIfReady", &AdsManager::ShowAdIfReady);
}

void AdsManager::Awake() {
  if (Instance && Instance != this) {
    Debug::LogWarning("AdsManager: a second controller on '" + gameObject()->name() + "' is removed");
    // Removes only this component, not its object, and returns before DontDestroyOnLoad, so the
    // duplicate's object is not kept across scenes. The first controller stays in charge.
    Object::Destroy(this);
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  loadTime = Now();
}

void AdsManager::Start() {
  // A duplicate rejected in Awake may still get here before its destruction takes effect; it must
  // not start the SDK a second time.
  if (Instance != this) return;
  if (AdsSdk* sdk = Sdk()) {
    Ref<AdsManager> self(this);
    sdk->SetSdkKey(sdk->settings().sdkKey);
    sdk->Initialize([self] {
      if (AdsManager* ads = self.get()) ads->OnSdkInitialized();
    });
  } else {
    Debug::LogWarning("AdsManager: no advert SDK installed; no advert will show");
  }
  Analytics::StartAttribution();
  RemoteConfigCtrl::EvtUpdateConfig.Add(this, [this] { OnChangeValueRemote(); });
}

// Counts scaled time, so a paused game does not bring the next interstitial closer.
void AdsManager::Update() { _countTime += Time::deltaTime(); }

void AdsManager::OnDestroy() {
  // A rejected duplicate is destroyed too, and must not clear the pointer to the live controller.
  if (Instance == this) Instance = nullptr;
}

const std::string& AdsManager::Unit(AdKind kind) const {
  // The result is a reference, so the fallback needs static storage; a local string would be gone
  // on return.
  static const std::string kNone;
  const AdsSdk* sdk = Sdk();
  return sdk ? sdk->settings().UnitFor(kind) : kNone;
}

// ---------------------------------------------------------------- start-up

void AdsManager::OnSdkInitialized() {
  // Each subscription comes before the first request of its kind, so that the listeners are in
  // place when a load reports its outcome.
  SubscribeInterstitial();
  RequestInterstitial();
  SubscribeRewarded();
  RequestRewarded();
  SubscribeBanner();
  if (AdsSdk* sdk = Sdk()) {
    const std::string& banner = Unit(AdKind::Banner);
    sdk->SetBannerWidth(banner, kBannerWidth);
    sdk->CreateBanner(banner, BannerPosition::TopCenter);
    // Alpha 0 makes the strip behind the banner transparent.
    sdk->SetBannerBackgroundColor(banner, Color(1, 1, 1, 0));
  }
  // The first app-open advert is asked for by the first return to the app.
  SubscribeAppOpen();
}

void AdsManager::OnChangeValueRemote() {
  RemoteConfigCtrl* remote = RemoteConfigCtrl::Instance;
  if (!remote) return;
  const AdConfig inter = remote->ConfigAd();
  const OpenAdConfig open = remote->ConfigOpenAd();
  _timeShowInter = static_cast<float>(inter.capping_time);
  _levelStartShow = inter.level_start_show;
  _hasShowAppOpen = open.on;
  _timeShowOpen = static_cast<float>(open.capping_time);
  Debug::Log("update config ads");
}

// ---------------------------------------------------------------- interstitial

void AdsManager::OnShowIntertial() {
  // With the defaults, stored level 0 never passes, and level 1 passes once 20 s have been
  // counted: 19.9 returns, 20 goes on.
  if (StoredLevel() < _levelStartShow || _countTime < _timeShowInter) return;
  // The timer restarts before readiness is known, so a call that finds nothing loaded also begins
  // a new wait, during which the requested advert can load.
  _countTime = 0;
  AdsSdk* sdk = Sdk();
  const std::string& unit = Unit(AdKind::Interstitial);
  if (sdk && sdk->IsReady(AdKind::Interstitial, unit)) {
    sdk->Show(AdKind::Interstitial, unit);
    Analytics::LogEvent(EventCatalogue::ADS_INTER_SHOW);
  } else {
    RequestInterstitial();
  }
}

void AdsManager::RequestInterstitial() {
  Analytics::LogEvent(EventCatalogue::ADS_INTER_REQUEST);
  if (AdsSdk* sdk = Sdk()) sdk->Load(AdKind::Interstitial, Unit(AdKind::Interstitial));
}

// ---------------------------------------------------------------- rewarded

void AdsManager::OnShowReward(std::function<void()> action, RewardType type) {
  _callback = std::move(action);
  AdsSdk* sdk = Sdk();
  const std::string& unit = Unit(AdKind::Rewarded);
  if (!sdk || !sdk->IsReady(AdKind::Rewarded, unit)) {
    RequestRewarded();
    if (GameController* gc = GameController::Instance) gc->OnShowAndHideGuide(kRewardUnavailable);
    return;
  }
  sdk->Show(AdKind::Rewarded, unit, ToString(type));
  // A rewarded advert also restarts the interstitial timer, so the two do not follow each other
  // closely.
  _countTime = 0;
  Analytics::LogEvent(EventCatalogue::ADS_REWARD_SHOW, {{EventCatalogue::P_TYPE_ADS, ToString(type)}});
}

void AdsManager::RequestRewarded() {
  Analytics::LogEvent(EventCatalogue::ADS_REWARD_REQUEST);
  if (AdsSdk* sdk = Sdk()) sdk->Load(AdKind::Rewarded, Unit(AdKind::Rewarded));
}

// ---------------------------------------------------------------- banner

void AdsManager::OnShowBanner() {
  if (AdsSdk* sdk = Sdk()) sdk->ShowBanner(Unit(AdKind::Banner));
}

void AdsManager::OnHideBanner() {
  if (AdsSdk* sdk = Sdk()) sdk->HideBanner(Unit(AdKind::Banner));
}

// ---------------------------------------------------------------- app-open

void AdsManager::OnApplicationPause(bool paused) {
  // Leaving the app stamps the time. While app-open adverts are off, returning stamps it as well,
  // so time away in that state does not count once they are switched on.
  if (paused || !_hasShowAppOpen) {
    loadTime = Now();
    return;
  }
  // With the default of 30, a return 31 s after leaving asks for an advert and one after exactly
  // 30 s does not.
  if (static_cast<double>(Now().TotalSecondsSince(loadTime)) > static_cast<double>(_timeShowOpen)) ShowAdIfReady();
}

void AdsManager::ShowAdIfReady() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  const std::string& unit = Unit(AdKind::AppOpen);
  if (sdk->IsReady(AdKind::AppOpen, unit)) {
    sdk->Show(AdKind::AppOpen, unit);
    Analytics::LogEvent(EventCatalogue::ADS_OPEN_SHOW);
  } else {
    // Nothing is shown on this return; the advert loaded now serves a later one.
    sdk->Load(AdKind::AppOpen, unit);
  }
}
