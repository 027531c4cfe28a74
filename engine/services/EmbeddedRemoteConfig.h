// The remote-configuration service built into the game: defaults registered by
// the game, one JSON document fetched from an operator's address (http, https
// or file:) on a worker thread, every continuation delivered on the main thread
// at the start of a frame. With no address set every fetch fails and the game
// runs on its built-in values.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/services/MainThreadQueue.h"
#include "platform/remote_config.h"

class World;

class EmbeddedRemoteConfig final : public RemoteConfigService, public EngineSystem {
 public:
  // Bodies longer than this are refused, whatever the source.
  static constexpr size_t kMaxDocumentBytes = 1 << 20;

  struct Settings {
    // http://, https:// or file:. Empty: no address, every fetch fails.
    std::string address;
    // Seconds a fetch may take in all, connection included.
    double timeoutSeconds = 10.0;
    // 0: a fetch ends at the first dispatch after its work is done. N > 0: it
    // ends at the Nth dispatch after it started (the Nth frame, with a world),
    // waiting there for the worker if it is still at work, so a run of fixed
    // frames sees the remote values at the same frame however long the
    // network took.
    int deliverAfterFrames = 0;
  };

  // Installs itself as the default instance while it lives (the one it
  // replaced comes back after). With a world it joins the frame and dispatches
  // at every frame start; without one, call DispatchMainThread yourself.
  explicit EmbeddedRemoteConfig(Settings settings, World* world = nullptr);
  ~EmbeddedRemoteConfig() override;
  EmbeddedRemoteConfig(const EmbeddedRemoteConfig&) = delete;
  EmbeddedRemoteConfig& operator=(const EmbeddedRemoteConfig&) = delete;

  // The document to fetch from now on (the --remote-config flag, or the
  // setting). Empty clears it. An address of any other scheme, or with spaces
  // or control characters, is refused with a warning and clears it too:
  // returns false then.
  bool SetAddress(std::string address);
  const std::string& address() const { return _address; }
  // Seconds; a value that is not positive keeps the current one, with a warning.
  void SetTimeout(double seconds);
  double timeoutSeconds() const { return _timeoutSeconds; }
  // See Settings::deliverAfterFrames; negative is read as 0.
  void SetDeliverAfterFrames(int frames) { _deliverAfterFrames = frames < 0 ? 0 : frames; }
  int deliverAfterFrames() const { return _deliverAfterFrames; }

  // Main thread: ends the tasks whose work is over and runs their
  // continuations, and the continuations attached to tasks already ended.
  // Returns how many items ran.
  int DispatchMainThread();
  // Items waiting for the next dispatch.
  size_t queuedMainThreadWork() const { return _queue->pending(); }
  // A fetch has been started and its end not yet dispatched.
  bool fetchInFlight() const { return _inFlight; }

  void OnFrameStart() override { DispatchMainThread(); }

  std::shared_ptr<ServiceTask<DependencyStatus>> CheckAndFixDependenciesAsync() override;
  std::shared_ptr<ServiceTask<>> SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults) override;
  std::shared_ptr<ServiceTask<>> FetchAsync(double cacheExpirationSeconds) override;
  ConfigInfo Info() const override { return _info; }
  std::shared_ptr<ServiceTask<bool>> ActivateAsync() override;
  ConfigValue GetValue(std::string_view key) const override;

 private:
  struct Outcome;
  template <class T> std::shared_ptr<ServiceTask<T>> NewTask();
  void EndFetch(const std::shared_ptr<ServiceTask<>>& task, Outcome outcome);
  // Posts the end of a fetch; with a fixed delivery frame it waits in the
  // queue, posted again at each dispatch, until that frame.
  void PostFetchEnd(const std::shared_ptr<ServiceTask<>>& task, Outcome outcome);
  void JoinWorker();

  using Values = std::unordered_map<std::string, std::string>;

  World* _world = nullptr;
  RemoteConfigService* _previous = nullptr;
  std::shared_ptr<MainThreadQueue> _queue;
  bool _curlReady = false;

  std::string _address;
  double _timeoutSeconds = 10.0;
  int _deliverAfterFrames = 0;
  int _dispatchesSinceFetch = 0;  // main thread only

  Values _defaults;
  Values _fetched;
  Values _active;
  bool _fetchedPending = false;  // fetched values not yet activated
  ConfigInfo _info;
  std::optional<std::chrono::steady_clock::time_point> _lastSuccess;

  bool _inFlight = false;
  std::atomic<bool> _abort{false};
  std::thread _worker;
};
