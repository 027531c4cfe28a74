/*
 * Answers review requests at the start of a frame and runs the rating sheet from launch to close.
 * A request yields a flow number kept in _unusedFlows; a launch spends that number, builds the
 * sheet and keeps its operation in _launch. Submit, not now and the loss of the sheet all end in
 * CloseSheet, which records the rating, if there is one, and finishes the launch.
 */
#include "engine/services/EmbeddedReview.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/World.h"
#include "platform/remote_config.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/ui/Button.h"

// What the sheet's buttons act on; they hold it weakly, so a button that
// outlives the service does nothing.
struct EmbeddedReview::Sheet {
  // Null once the sheet has closed or the service is gone; submit and not now check it before they
  // call back.
  EmbeddedReview* owner = nullptr;
  // 0 until a star is pressed.
  int stars = 0;
  std::vector<Ref<GameObject>> fills;
  Ref<Button> submit;
};

EmbeddedReview::EmbeddedReview(Settings settings, const std::string& dataDir, World* world)
    : _settings(std::move(settings)),
      _world(world),
      _reviews((std::filesystem::path(dataDir) / kFileName).string()) {
  _previous = Current();
  SetCurrent(this);
  if (_world) _world->AddSystem(this);
}

EmbeddedReview::~EmbeddedReview() {
  if (_sheetState) _sheetState->owner = nullptr;
  if (_world) _world->RemoveSystem(this);
  if (Current() == this) SetCurrent(_previous);
}

GameObject* EmbeddedReview::sheet() const { return _sheet.get(); }

std::shared_ptr<ReviewOperation<ReviewInfo>> EmbeddedReview::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
  _pendingRequests.push_back(op);
  return op;
}

void EmbeddedReview::OnFrameStart() {
  // Taken out first, so a request made while these finish goes on a fresh list and waits for the
  // next frame, without disturbing the loop.
  auto pending = std::move(_pendingRequests);
  _pendingRequests.clear();
  for (auto& op : pending) {
    if (!_settings.available) {
      op->Finish(ReviewErrorCode::PlayStoreNotFound);
      continue;
    }
    // Incremented before use, so the first flow is 1 and 0 never names a valid one.
    _unusedFlows.push_back(++_lastFlow);
    op->Finish(ReviewErrorCode::NoError, ReviewInfo{_lastFlow});
  }
  // The sheet can go without a button (a scene tool destroyed it): the flow is over then.
  if (_launch && !_sheet) CloseSheet(0);
}

std::shared_ptr<ReviewOperation<>> EmbeddedReview::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation<>>();
  // Each answer of the store serves one launch.
  const auto flow = std::find(_unusedFlows.begin(), _unusedFlows.end(), info.flowId);
  if (flow == _unusedFlows.end()) {
    op->Finish(ReviewErrorCode::InvalidRequest);
    return op;
  }
  // Spent before anything else can go wrong: a launch that joins an open sheet or finds no prefab
  // has used up its flow, and another needs a new request.
  _unusedFlows.erase(flow);
  // One sheet at a time: a launch while one shows ends with it.
  if (_launch) return _launch;
  GameObject* sheet = InstantiatePrefab(kSheetPrefab, Vector3{0, 0, 0});
  if (!sheet) {
    op->Finish(ReviewErrorCode::InternalError);
    return op;
  }
  // The launch lasts until the sheet closes, so the sheet has to outlive a scene change.
  DontDestroyOnLoad(sheet);
  auto state = std::make_shared<Sheet>();
  state->owner = this;
  std::weak_ptr<Sheet> weak = state;
  for (int n = 1; n <= 5; ++n) {
    const std::string star = "Sheet/Stars/Star" + std::to_string(n);
    Transform* t = sheet->transform()->Find(star);
    Button* button = t ? t->gameObject()->GetComponent<Button>() : nullptr;
    Transform* fill = t ? t->Find("Fill") : nullptr;
    if (!button || !fill) {
      Debug::LogWarning(std::string(kSheetPrefab) + ": no button with a Fill child at " + star);
      continue;
    }
    state->fills.emplace_back(fill->gameObject());
    button->onClick().AddListener([weak, n] {
      auto s = weak.lock();
      if (!s) return;
      s->stars = n;
      // With all five stars present, pressing the third turns on fills 0 to 2 and turns off 3 and
      // 4, so a lower choice after a higher one takes effect.
      for (size_t i = 0; i < s->fills.size(); ++i)
        if (GameObject* f = s->fills[i].get()) f->SetActive(static_cast<int>(i) < n);
      if (Button* submit = s->submit.get()) submit->SetInteractable(true);
    });
  }
  auto bind = [&](const char* path, bool submits) {
    Transform* t = sheet->transform()->Find(path);
    Button* button = t ? t->gameObject()->GetComponent<Button>() : nullptr;
    if (!button) {
      Debug::LogWarning(std::string(kSheetPrefab) + ": no button at " + path);
      return button;
    }
    button->onClick().AddListener([weak, submits] {
      auto s = weak.lock();
      // The locked pointer keeps the state alive through the call, although CloseSheet drops the
      // service's own reference to it.
      if (s && s->owner) s->owner->CloseSheet(submits ? s->stars : 0);
    });
    return button;
  };
  state->submit = bind("Sheet/BtnSubmit", true);
  bind("Sheet/BtnNotNow", false);
  // The first star pressed enables it, so submitting always carries a rating of at least 1.
  if (Button* submit = state->submit.get()) submit->SetInteractable(false);
  // The listeners hold the state weakly; this reference is what keeps it alive while the sheet
  // shows.
  _sheetState = state;
  _sheet = sheet;
  _launch = op;
  return op;
}

void EmbeddedReview::CloseSheet(int stars) {
  // 0 stands for not now and for a sheet that vanished; neither leaves a line in the file.
  if (stars > 0) {
    JsonData line = JsonData::MakeObject();
    line.AddMember("time", JsonData::MakeString(UtcTimestamp()));
    line.AddMember("app", JsonData::MakeString(_settings.appIdentifier));
    line.AddMember("stars", JsonData::MakeInteger(stars));
    _reviews.Append(line);
    Debug::Log("store review: " + std::to_string(stars) + " stars");
  }
  // Already null when OnFrameStart found the sheet gone.
  if (GameObject* sheet = _sheet.get()) Object::Destroy(sheet);
  _sheet = nullptr;
  if (_sheetState) _sheetState->owner = nullptr;
  _sheetState.reset();
  if (auto launch = std::move(_launch)) launch->Finish(ReviewErrorCode::NoError);
  _launch.reset();
}
