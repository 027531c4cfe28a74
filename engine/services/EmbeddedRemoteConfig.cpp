/*
 * Fetches one JSON document on a worker thread and serves its entries as configuration values,
 * with the registered defaults behind them. The worker hands its result back as an item in _queue,
 * which DispatchMainThread runs, so the maps and _info are touched on the main thread alone and
 * need no lock. Values move in steps: EndFetch fills _fetched, ActivateAsync copies that to
 * _active, and GetValue looks in _active before _defaults. A fetched document therefore changes
 * nothing the game reads until it is activated.
 */
#include "engine/services/EmbeddedRemoteConfig.h"

#include <curl/curl.h>

#include <cstdio>

#include "engine/core/World.h"
#include "engine/services/DocumentFetch.h"
#include "engine/services/RemoteDocument.h"
#include "platform/runtime/log.h"

// Built by the worker, then moved into the queued item, so the two threads never hold it at once.
struct EmbeddedRemoteConfig::Outcome {
  std::string address;  // what was fetched, empty when nothing was
  bool ok = false;
  RemoteDocument document;
  std::string error;
};

EmbeddedRemoteConfig::EmbeddedRemoteConfig(Settings settings, World* world)
    : _world(world), _queue(std::make_shared<MainThreadQueue>("remote config")) {
  // Once per service, on the main thread, before any worker can use curl.
  _curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!_curlReady) Debug::LogError("remote config: the HTTP library could not start");
  SetTimeout(settings.timeoutSeconds);
  SetDeliverAfterFrames(settings.deliverAfterFrames);
  if (!settings.address.empty()) SetAddress(std::move(settings.address));
  _previous = DefaultInstance();
  SetDefaultInstance(this);
  if (_world) _world->AddSystem(this);
}

EmbeddedRemoteConfig::~EmbeddedRemoteConfig() {
  // Raised before the join, as the running fetch was given this flag. The join must come before
  // the members go, since the worker uses _abort and _queue through this, and before curl is
  // cleaned up.
  _abort = true;
  JoinWorker();
  if (_world) _world->RemoveSystem(this);
  // If another service was installed since, it stays the default.
  if (DefaultInstance() == this) SetDefaultInstance(_previous);
  if (_curlReady) curl_global_cleanup();
}

int EmbeddedRemoteConfig::DispatchMainThread() {
  // Counts only while a fetch is in flight with a fixed delivery frame. With 3, the dispatches
  // count 1, 2, 3 and the third waits for the worker. Counting comes before Dispatch so that the
  // queued end already sees 3.
  if (_inFlight && _deliverAfterFrames > 0 && ++_dispatchesSinceFetch >= _deliverAfterFrames)
    JoinWorker();  // the worker posts its end before it leaves: it is in the queue now
  return _queue->Dispatch();
}

void EmbeddedRemoteConfig::PostFetchEnd(const std::shared_ptr<ServiceTask<>>& task, Outcome outcome) {
  _queue->Post([this, task, outcome = std::move(outcome)]() mutable {
    // The count is read when the item runs, on the main thread, and not when it is posted, which
    // may be on the worker. With 3, the item posts itself again at counts 1 and 2 and ends the
    // fetch at 3.
    if (_deliverAfterFrames > 0 && _dispatchesSinceFetch < _deliverAfterFrames) PostFetchEnd(task, std::move(outcome));
    else EndFetch(task, std::move(outcome));
  });
}

void EmbeddedRemoteConfig::JoinWorker() {
  if (_worker.joinable()) _worker.join();
}

bool EmbeddedRemoteConfig::SetAddress(std::string address) {
  if (address.empty()) {
    _address.clear();
    return true;
  }
  std::string why;
  if (!CheckFetchAddress(address, why)) {
    Debug::LogWarning("remote config: address refused (" + why + "); fetches will fail");
    // The former address is not kept: the next fetch ends with NoAddress instead of going to a
    // place the caller meant to leave.
    _address.clear();
    return false;
  }
  _address = std::move(address);
  return true;
}

void EmbeddedRemoteConfig::SetTimeout(double seconds) {
  // Written as a negated test so that NaN, which compares false with everything, is refused too.
  if (!(seconds > 0)) {
    Debug::LogWarning("remote config: a fetch timeout must be positive seconds; keeping " +
                      std::to_string(_timeoutSeconds));
    return;
  }
  if (seconds > kMaxFetchTimeoutSeconds) {
    char text[96];
    std::snprintf(text, sizeof text, "remote config: a fetch timeout of %g s is longer than an hour; using %g s", seconds,
                  kMaxFetchTimeoutSeconds);
    Debug::LogWarning(text);
    seconds = kMaxFetchTimeoutSeconds;
  }
  _timeoutSeconds = seconds;
}

template <class T>
std::shared_ptr<ServiceTask<T>> EmbeddedRemoteConfig::NewTask() {
  std::weak_ptr<MainThreadQueue> queue = _queue;
  // A task kept past the service's life posts nowhere.
  return std::make_shared<ServiceTask<T>>([queue](std::function<void()> work) {
    if (auto q = queue.lock()) q->Post(std::move(work));
  });
}

std::shared_ptr<ServiceTask<DependencyStatus>> EmbeddedRemoteConfig::CheckAndFixDependenciesAsync() {
  auto task = NewTask<DependencyStatus>();
  const DependencyStatus status = _curlReady ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  _queue->Post([task, status] { task->Finish(TaskState::Completed, status); });
  return task;
}

std::shared_ptr<ServiceTask<>> EmbeddedRemoteConfig::SetDefaultsAsync(
    std::vector<std::pair<std::string, std::string>> defaults) {
  auto task = NewTask<std::monostate>();
  _defaults.clear();
  // The new set replaces the old one whole; a key given twice keeps its last text.
  for (auto& [key, text] : defaults) _defaults[key] = std::move(text);
  _queue->Post([task] { task->Finish(TaskState::Completed); });
  return task;
}

std::shared_ptr<ServiceTask<>> EmbeddedRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
  auto task = NewTask<std::monostate>();
  if (_inFlight) {
    // One fetch at a time; the caller learns that retrieval has not finished.
    _queue->Post([task] { task->Finish(TaskState::Canceled); });
    return task;
  }
  // Only a success sets _lastSuccess, so a failed fetch can be repeated at once. With 3600, a call
  // ten minutes after a success completes without a fetch and leaves _info as it was; 0 or less
  // always fetches.
  if (cacheExpirationSeconds > 0 && _lastSuccess &&
      std::chrono::steady_clock::now() - *_lastSuccess < std::chrono::duration<double>(cacheExpirationSeconds)) {
    _queue->Post([task] { task->Finish(TaskState::Completed); });
    return task;
  }
  _info.lastFetchStatus = LastFetchStatus::Pending;
  _info.failureReason.clear();
  if (_address.empty()) {
    Outcome none;
    none.error = "no address set; the game runs on its built-in values";
    // Takes the same path as a real fetch, so this failure also arrives through a dispatch and
    // keeps to the delivery frame.
    _inFlight = true;
    _dispatchesSinceFetch = 0;
    PostFetchEnd(task, std::move(none));
    return task;
  }

  JoinWorker();  // the previous worker has posted its end and is leaving
  _inFlight = true;
  _dispatchesSinceFetch = 0;
  _abort = false;
  const FetchLimits limits{_timeoutSeconds, kMaxDocumentBytes};
  // The address and limits are copied in, so SetAddress and SetTimeout during a fetch act on the
  // next one. The join above is needed even when the old worker is done: assigning over a joinable
  // std::thread terminates the program.
  _worker = std::thread([this, task, address = _address, limits] {
    Outcome outcome;
    outcome.address = address;
    FetchResult fetched = FetchDocument(address, limits, _abort);
    if (!fetched.ok) {
      outcome.error = std::move(fetched.error);
    } else {
      outcome.ok = ParseRemoteDocument(fetched.body, outcome.document, outcome.error);
    }
    PostFetchEnd(task, std::move(outcome));
  });
  return task;
}

void EmbeddedRemoteConfig::EndFetch(const std::shared_ptr<ServiceTask<>>& task, Outcome outcome) {
  _inFlight = false;
  for (const std::string& w : outcome.document.warnings) Debug::LogWarning(w);
  if (outcome.ok) {
    // Replaced, not merged: a key missing from the new document falls back to its default once
    // activated. A failure leaves _fetched and _active alone.
    _fetched.clear();
    for (auto& [key, text] : outcome.document.entries) _fetched[key] = std::move(text);
    _fetchedPending = true;
    _info = {LastFetchStatus::Success, {}, static_cast<int>(_fetched.size()), FetchFailure::None};
    _lastSuccess = std::chrono::steady_clock::now();
  } else {
    if (outcome.address.empty()) Debug::Log("remote config: " + outcome.error);
    else Debug::LogWarning("remote config: fetching " + AddressForLog(outcome.address) + " failed: " + outcome.error);
    _info = {LastFetchStatus::Failure, std::move(outcome.error), 0,
             outcome.address.empty() ? FetchFailure::NoAddress : FetchFailure::Failed};
  }
  // A failed fetch ends as Completed too; the caller tells it apart by lastFetchStatus in Info().
  task->Finish(TaskState::Completed);
}

std::shared_ptr<ServiceTask<bool>> EmbeddedRemoteConfig::ActivateAsync() {
  auto task = NewTask<bool>();
  _queue->Post([this, task] {
    // Decided when the item runs, not at the call. Of two activations after one fetch, the first
    // gives true and the second false.
    const bool changed = _fetchedPending;
    if (_fetchedPending) {
      _active = _fetched;
      _fetchedPending = false;
    }
    task->Finish(TaskState::Completed, changed);
  });
  return task;
}

ConfigValue EmbeddedRemoteConfig::GetValue(std::string_view key) const {
  const std::string k(key);
  // The key decides, not the text: a remote entry with empty text still hides the default.
  if (auto it = _active.find(k); it != _active.end()) return {it->second, ValueSource::Remote};
  if (auto it = _defaults.find(k); it != _defaults.end()) return {it->second, ValueSource::Default};
  return {};
}
