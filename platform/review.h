// The app store's in-app review: a client asks the store for a review flow, then
// launches it with what the store answered; the store shows its own rating sheet
// over the game. Whether or what the player rated is never told to the game.
// Both steps are asynchronous; a routine waits on them with `co_await WaitFor(op)`.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>

enum class ReviewErrorCode {
  NoError,
  ApiNotAvailable,      // the store app is too old or absent
  PlayStoreNotFound,
  InvalidRequest,       // launched with information the store did not give
  InternalError,
};
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What the store hands back for one review flow; opaque to the game.
struct ReviewInfo {
  int64_t flowId = 0;
};

// The answer to one asynchronous review operation. The service ends it on the
// main thread between frames.
template <class T = std::monostate>
class ReviewOperation {
 public:
  bool isDone() const { return _done; }
  ReviewErrorCode Error() const { return _error; }
  // Meaningful once done without an error.
  const T& Result() const { return _result; }

  // For the service: ends the operation. A second end is ignored.
  void Finish(ReviewErrorCode error, T result = {}) {
    if (_done) return;
    _done = true;
    _error = error;
    _result = std::move(result);
  }

 private:
  bool _done = false;
  ReviewErrorCode _error = ReviewErrorCode::NoError;
  T _result{};
};

// The store's side, installed by the runtime.
class ReviewService {
 public:
  virtual ~ReviewService() = default;
  static ReviewService* Current() { return _current; }

  virtual std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() = 0;
  // Ends once the flow is over, whatever the player did (a rating, or none).
  virtual std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const ReviewInfo& info) = 0;
  // The web address of the store's details page of this app.
  virtual std::string AppDetailsAddress() const = 0;

 protected:
  static void SetCurrent(ReviewService* service) { _current = service; }

 private:
  static inline ReviewService* _current = nullptr;
};

// The game's client of the in-app review. Without an installed service every
// request ends at once with ApiNotAvailable, so callers fall back to the store page.
class ReviewManager {
 public:
  ReviewManager() = default;

  std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() const;
  std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const ReviewInfo& info) const;
  // The store's details page of this app: the service's, else the public store
  // page of the build's identifier.
  static std::string AppDetailsAddress();

  // The app's package identifier and the store page it is appended to, for
  // when no service says otherwise.
  static constexpr const char* kAppIdentifier = "com.zandrik.runner";
  static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
};
