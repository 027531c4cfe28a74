/*
 * Runs the remote-configuration start-up as a chain of asynchronous steps and answers typed reads
 * of the values. Start launches a coroutine that finds the service; from there each main-thread
 * continuation begins the next step: dependency check, defaults, fetch, activation, listeners.
 * _phase records the current step, and a failed dependency check or fetch ends the chain in
 * Stopped. The readers ignore the phase: they ask the service for a key's text at each call and
 * fall back to the constants below.
 */
#include "game/services/RemoteConfigCtrl.h"

#include <optional>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace {
// The values registered with the service. Two differ on purpose from what the
// consumers start with (interstitial cap 23 here, 20 in the advert controller;
// best prize on here, off in the game controller): the consumers' values hold
// until a fetch succeeds.
const AdConfig kInterAd{1, 1, 23};
const OpenAdConfig kOpenAd{1, 30, true};
const RateCf kRate{1, 5, true};
const WifiCf kOfflinePlay{1, true};
// Values are positional, in the record's member order: fade in 0.5 s, delay 1 s, fade out 0.5 s.
// Reordering members of LoadingCf would silently shift them.
const LoadingCf kLoading{1, 0.5f, 1.0f, 0.5f};
const LevelCf kLevel{1, false, false};
const RewardCf kReward{1, 5, true, 54};

// "{0} was unsuccessful\n{1}: {2}"
std::string Unsuccessful(const std::string& what, const std::string& field, const std::string& value) {
  return what + " was unsuccessful\n" + field + ": " + value;
}
}  // namespace

void RemoteConfigCtrl::Awake() {
  if (Instance && Instance != this) {
    Debug::LogWarning("RemoteConfigCtrl: a second controller on '" + gameObject()->name() + "' is removed");
    Object::Destroy(this);
    return;
  }
  Instance = this;
  // The start-up sequence runs across the boot load of the first level.
  DontDestroyOnLoad(gameObject());
}

void RemoteConfigCtrl::Start() {
  // A duplicate that Awake rejected must not run a second start-up sequence.
  if (Instance != this) return;
  StartCoroutine(IEStart());
}

void RemoteConfigCtrl::OnDestroy() {
  // A removed duplicate also ends here and must not clear the pointer to the surviving controller.
  if (Instance == this) Instance = nullptr;
}

// Polls once per frame until the service exists, with no time limit. CheckDependencies and the
// later steps use app without a null check, so they may only run after this loop.
Routine RemoteConfigCtrl::IEStart() {
  _phase = Phase::Waiting;
  co_await WaitForSeconds(1.0f);
  while (!(app = RemoteConfigService::DefaultInstance())) co_await WaitForEndOfFrame{};
  CheckDependencies();
}

void RemoteConfigCtrl::CheckDependencies() {
  _phase = Phase::CheckingDependencies;
  // The answer may come after this controller is destroyed, so the callback holds a Ref and tests
  // it instead of capturing this. The later steps do the same.
  Ref<RemoteConfigCtrl> self(this);
  app->CheckAndFixDependenciesAsync()->ContinueWithOnMainThread([self](const ServiceTask<DependencyStatus>& task) {
    if (RemoteConfigCtrl* c = self.get()) c->OnDependencies(task);
  });
}

void RemoteConfigCtrl::OnDependencies(const ServiceTask<DependencyStatus>& task) {
  // The result is read only from a completed task; any other outcome counts as UnavailableOther
  // and stops the sequence.
  dependencyStatus = task.IsCompleted() ? task.Result() : DependencyStatus::UnavailableOther;
  if (dependencyStatus != DependencyStatus::Available) {
    Debug::LogError(std::string("Could not resolve all remote configuration dependencies: ") +
                    DependencyStatusName(dependencyStatus));
    Stop();
    return;
  }
  RegisterDefaults();
}

void RemoteConfigCtrl::RegisterDefaults() {
  _phase = Phase::RegisteringDefaults;
  std::vector<std::pair<std::string, std::string>> defaults = DefaultTexts();
  // Logged before the list is moved into the service call, which leaves it unusable here.
  for (const auto& [key, text] : defaults) Debug::Log(text);
  Ref<RemoteConfigCtrl> self(this);
  app->SetDefaultsAsync(std::move(defaults))->ContinueWithOnMainThread([self](const ServiceTask<>&) {
    RemoteConfigCtrl* c = self.get();
    if (!c) return;
    Debug::Log("Remote configuration defaults registered; ready to fetch");
    c->Fetch();
  });
}

void RemoteConfigCtrl::Fetch() {
  _phase = Phase::Fetching;
  Debug::Log("Fetching data...");
  Ref<RemoteConfigCtrl> self(this);
  // A cache lifetime of zero: always ask the server.
  app->FetchAsync(0.0)->ContinueWithOnMainThread([self](const ServiceTask<>& task) {
    if (RemoteConfigCtrl* c = self.get()) c->OnFetched(task);
  });
}

void RemoteConfigCtrl::OnFetched(const ServiceTask<>& task) {
  if (!task.IsCompleted()) {
    Debug::LogError("Retrieval hasn't finished.");
    Stop();
    return;
  }
  // A completed task only says the call ended; whether the fetch worked is in the service's
  // status.
  const ConfigInfo info = app->Info();
  if (info.lastFetchStatus != LastFetchStatus::Success) {
    // Without an address the failure is how the shipped build runs: the log
    // keeps the line, the terminal need not show it.
    std::optional<Debug::ExpectedLines> expected;
    // The optional lives until the return, so the error below is logged within its scope; for
    // other failures it stays empty.
    if (info.failure == FetchFailure::NoAddress) expected.emplace();
    Debug::LogError(Unsuccessful("FetchComplete", "LastFetchStatus", LastFetchStatusName(info.lastFetchStatus)));
    Stop();
    return;
  }
  _phase = Phase::Activating;
  Ref<RemoteConfigCtrl> self(this);
  app->ActivateAsync()->ContinueWithOnMainThread([self](const ServiceTask<bool>&) {
    if (RemoteConfigCtrl* c = self.get()) c->OnActivated();
  });
}

void RemoteConfigCtrl::OnActivated() {
  // Set before the listeners run, so a throwing listener cannot leave the phase at Activating.
  _phase = Phase::Activated;
  // A listener that throws stops the rest and the data dump; the dispatcher
  // logs it and the game goes on.
  EvtUpdateConfig.Invoke();
  DisplayData();
}

std::vector<std::pair<std::string, std::string>> RemoteConfigCtrl::DefaultTexts() {
  return {
      {KEY_INTER_AD, JsonUtility::ToJson(kInterAd)},
      {KEY_OPEN_AD, JsonUtility::ToJson(kOpenAd)},
      {KEY_RATE, JsonUtility::ToJson(kRate)},
      {KEY_OFFLINE_PLAY, JsonUtility::ToJson(kOfflinePlay)},
      {KEY_LOADING, JsonUtility::ToJson(kLoading)},
      {KEY_LEVEL, JsonUtility::ToJson(kLevel)},
      {KEY_REWARD, JsonUtility::ToJson(kReward)},
  };
}

// Falls back at two levels: without a service or a parsed record the whole registered default is
// returned, while `current` only fills members the parser cannot read. With a current capping_time
// of 20, unreadable interstitial text gives 23 from kInterAd, but a readable record with a bad
// capping_time keeps 20.
template <class R>
R RemoteConfigCtrl::Read(const char* key, const R& registered, const R& current) const {
  const RemoteConfigService* service = RemoteConfigService::DefaultInstance();
  if (!service) return registered;
  if (std::optional<R> record = JsonUtility::FromJson<R>(service->GetValue(key).text, key, current)) return *record;
  return registered;
}

// Passing the registered record as `current` makes it the fallback for single members too; the
// other pairs follow this pattern.
AdConfig RemoteConfigCtrl::ConfigAd() const { return ConfigAd(kInterAd); }
AdConfig RemoteConfigCtrl::ConfigAd(const AdConfig& current) const { return Read(KEY_INTER_AD, kInterAd, current); }
OpenAdConfig RemoteConfigCtrl::ConfigOpenAd() const { return ConfigOpenAd(kOpenAd); }
OpenAdConfig RemoteConfigCtrl::ConfigOpenAd(const OpenAdConfig& current) const {
  return Read(KEY_OPEN_AD, kOpenAd, current);
}
RateCf RemoteConfigCtrl::ConfigRate() const { return ConfigRate(kRate); }
RateCf RemoteConfigCtrl::ConfigRate(const RateCf& current) const { return Read(KEY_RATE, kRate, current); }
WifiCf RemoteConfigCtrl::ConfigWifi() const { return ConfigWifi(kOfflinePlay); }
WifiCf RemoteConfigCtrl::ConfigWifi(const WifiCf& current) const { return Read(KEY_OFFLINE_PLAY, kOfflinePlay, current); }
LoadingCf RemoteConfigCtrl::ConfigLoading() const { return ConfigLoading(kLoading); }
LoadingCf RemoteConfigCtrl::ConfigLoading(const LoadingCf& current) const {
  return Read(KEY_LOADING, kLoading, current);
}
LevelCf RemoteConfigCtrl::ConfigLevel() const { return ConfigLevel(kLevel); }
LevelCf RemoteConfigCtrl::ConfigLevel(const LevelCf& current) const { return Read(KEY_LEVEL, kLevel, current); }
RewardCf RemoteConfigCtrl::ConfigReward() const { return ConfigReward(kReward); }
RewardCf RemoteConfigCtrl::ConfigReward(const RewardCf& current) const { return Read(KEY_REWARD, kReward, current); }

// Does not go through Read, which needs a registered record to return; the empty result leaves the
// choice to the caller.
std::optional<WifiCf> RemoteConfigCtrl::ConfigDailyReward(const WifiCf& current) const {
  const RemoteConfigService* service = RemoteConfigService::DefaultInstance();
  if (!service) return std::nullopt;
  return JsonUtility::FromJson<WifiCf>(service->GetValue(KEY_FUNCTION).text, KEY_FUNCTION, current);
}

void RemoteConfigCtrl::DisplayData() const {
  const RemoteConfigService* service = RemoteConfigService::DefaultInstance();
  if (!service) return;
  for (const char* key : {KEY_LEVEL, KEY_INTER_AD, KEY_OPEN_AD, KEY_RATE, KEY_OFFLINE_PLAY, KEY_LOADING, KEY_REWARD})
    Debug::Log(std::string(key) + ": " + Debug::Printable(service->GetValue(key).text));  // the server's text
}
