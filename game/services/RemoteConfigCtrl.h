// RemoteConfigCtrl: the long-lived controller that tunes the game from the
// remote-configuration service. Once before its first frame it waits a second,
// registers the built-in default of every key, fetches, activates and then
// runs every listener of EvtUpdateConfig; consumers re-read the records they
// need through the typed readers. Without a successful fetch the listeners
// never run and every consumer keeps its own initial values.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/services/CallbackList.h"
#include "game/services/RemoteRecords.h"
#include "platform/remote_config.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/registry.h"

class RemoteConfigCtrl : public Behaviour {
 public:
  // Where the start-up sequence is; it runs once per app run.
  enum class Phase { Waiting, CheckingDependencies, RegisteringDefaults, Fetching, Activating, Activated, Stopped };

  static constexpr const char* KEY_INTER_AD = "inter_ad_config";
  static constexpr const char* KEY_OPEN_AD = "open_ad_config";
  static constexpr const char* KEY_RATE = "rate_config";
  static constexpr const char* KEY_OFFLINE_PLAY = "offline_play_on_off";
  static constexpr const char* KEY_LOADING = "loading_config";
  static constexpr const char* KEY_LEVEL = "level_config";
  static constexpr const char* KEY_REWARD = "reward_config";
  static constexpr const char* KEY_FUNCTION = "function_config";

  // The one controller, from its Awake to its OnDestroy; null otherwise.
  // Callers check it and skip the call when it is null.
  static inline RemoteConfigCtrl* Instance = nullptr;
  // Consumers append their callback once, when they start (pass themselves as
  // owner); the list runs in order after activation. Main thread only.
  static inline CallbackList EvtUpdateConfig;

  // The service the start-up sequence talks to, once it was found.
  RemoteConfigService* app = nullptr;
  // The answer of the dependency check; UnavailableOther until it comes.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Typed readers: the key's current text parsed into its record, never
  // cached. Text that is missing or unreadable (logged with the key) gives
  // the key's registered default, as does a missing service. A member that
  // cannot be read (logged) keeps its value in `current`: the values the
  // caller goes by now, or the registered default when none are given.
  AdConfig ConfigAd() const;
  AdConfig ConfigAd(const AdConfig& current) const;
  OpenAdConfig ConfigOpenAd() const;
  OpenAdConfig ConfigOpenAd(const OpenAdConfig& current) const;
  RateCf ConfigRate() const;
  RateCf ConfigRate(const RateCf& current) const;
  WifiCf ConfigWifi() const;
  WifiCf ConfigWifi(const WifiCf& current) const;
  LoadingCf ConfigLoading() const;
  LoadingCf ConfigLoading(const LoadingCf& current) const;
  LevelCf ConfigLevel() const;
  LevelCf ConfigLevel(const LevelCf& current) const;
  RewardCf ConfigReward() const;
  RewardCf ConfigReward(const RewardCf& current) const;
  // "function_config" has no registered default: nothing when the key has no
  // fetched value (or it is unreadable); the caller keeps its own value then,
  // and a member that cannot be read keeps its value in `current`.
  std::optional<WifiCf> ConfigDailyReward(const WifiCf& current = WifiCf{}) const;

  // Logs the current text of every key the game reads at start, one line each,
  // "key: text".
  void DisplayData() const;

  Phase phase() const { return _phase; }

  // The defaults registered with the service: key to record JSON text, in
  // table order ("function_config" has none).
  static std::vector<std::pair<std::string, std::string>> DefaultTexts();

  static void Reflect(ClassBuilder<RemoteConfigCtrl>& b) { b.Operation("DisplayData", &RemoteConfigCtrl::DisplayData); }

 private:
  Routine IEStart();
  void CheckDependencies();
  void OnDependencies(const ServiceTask<DependencyStatus>& task);
  void RegisterDefaults();
  void Fetch();
  void OnFetched(const ServiceTask<>& task);
  void OnActivated();
  void Stop() { _phase = Phase::Stopped; }

  template <class R>
  R Read(const char* key, const R& registered, const R& current) const;

  Phase _phase = Phase::Waiting;
};
