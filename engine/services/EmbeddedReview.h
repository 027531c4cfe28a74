// The store's in-app review built into the game: a request is answered a frame
// later; a launch shows the store's rating sheet over the game (five stars,
// submit, not now) and ends when the player closes it. A submitted rating is
// appended to reviews.jsonl in the data folder, as the store would record it;
// the game is never told what was rated. With `available` off every request
// fails, as on a device without the store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/services/JsonLinesFile.h"
#include "engine/services/ServiceSettings.h"
#include "platform/review.h"
#include "platform/runtime/object.h"

class GameObject;
class World;

class EmbeddedReview final : public ReviewService, public EngineSystem {
 public:
  static constexpr const char* kSheetPrefab = "Services/ReviewSheet";
  static constexpr const char* kFileName = "reviews.jsonl";

  using Settings = ReviewSettings;

  EmbeddedReview(Settings settings, const std::string& dataDir, World* world = nullptr);
  ~EmbeddedReview() override;
  EmbeddedReview(const EmbeddedReview&) = delete;
  EmbeddedReview& operator=(const EmbeddedReview&) = delete;

  std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const ReviewInfo& info) override;
  std::string AppDetailsAddress() const override { return _settings.storePage + _settings.appIdentifier; }

  // Ends the requests made before this frame.
  void OnFrameStart() override;

  // The sheet on screen, if any.
  GameObject* sheet() const;
  const std::string& reviewsPath() const { return _reviews.path(); }

 private:
  struct Sheet;
  void CloseSheet(int stars);

  Settings _settings;
  World* _world = nullptr;
  ReviewService* _previous = nullptr;
  JsonLinesFile _reviews;
  int64_t _lastFlow = 0;
  std::vector<int64_t> _unusedFlows;
  std::vector<std::shared_ptr<ReviewOperation<ReviewInfo>>> _pendingRequests;
  std::shared_ptr<ReviewOperation<>> _launch;
  std::shared_ptr<Sheet> _sheetState;
  Ref<GameObject> _sheet;
};
