// The game's review client: forwards to the installed store service, or fails
// at once so the caller falls back to the store page.
#include "platform/review.h"

const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ApiNotAvailable: return "ApiNotAvailable";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::InternalError: return "InternalError";
  }
  // Reached by a value outside the enum; with no default case, a compiler can warn when an
  // enumerator is not handled.
  return "InternalError";
}

// Without a store the operation is finished with an error before it is returned, so the caller has
// nothing to wait for.
std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewManager::RequestReviewFlow() const {
  if (ReviewService* store = ReviewService::Current()) return store->RequestReviewFlow();
  auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
  op->Finish(ReviewErrorCode::ApiNotAvailable);
  return op;
}

std::shared_ptr<ReviewOperation<>> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) const {
  if (ReviewService* store = ReviewService::Current()) return store->LaunchReviewFlow(info);
  auto op = std::make_shared<ReviewOperation<>>();
  op->Finish(ReviewErrorCode::ApiNotAvailable);
  return op;
}

// An installed service may use a page and identifier of its own; without one the built-in
// constants are joined, page first.
std::string ReviewManager::AppDetailsAddress() {
  if (ReviewService* store = ReviewService::Current()) return store->AppDetailsAddress();
  return std::string(kStorePage) + kAppIdentifier;
}
