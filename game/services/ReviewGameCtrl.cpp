/*
 * Turns a tap on the rating panel into a star index, then either closes the panel or runs the
 * in-app review as a coroutine. _star links the two halves: OnClickStar writes it and OnClickRate
 * reads it.
 */
#include "game/services/ReviewGameCtrl.h"

#include <memory>
#include <string>

#include "platform/review.h"
#include "platform/runtime/device.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/transform.h"

void ReviewGameCtrl::Reflect(ClassBuilder<ReviewGameCtrl>& b) {
  b.Field("_btnStars", &ReviewGameCtrl::_btnStars)
      .Field("_star", &ReviewGameCtrl::_star)
      .Operation("OnClickRate", &ReviewGameCtrl::OnClickRate);
}

void ReviewGameCtrl::Start() {
  Ref<ReviewGameCtrl> self = this;
  // Each listener copies its own n, so an empty slot is skipped without shifting the indices of
  // the others.
  for (int n = 0; n < static_cast<int>(_btnStars.size()); ++n)
    if (UIButton* star = _btnStars[n].get())
      star->onClick().AddListener([self, n] { if (self) self->OnClickStar(n); });
  if (_btnStars.size() != kStars)
    Debug::LogWarning("ReviewGameCtrl on '" + gameObject()->name() + "': " + std::to_string(_btnStars.size()) +
                      " star buttons, expected " + std::to_string(kStars));
}

// With n = 2, the filled images of stars 0, 1 and 2 are shown and those of 3 and 4 hidden.
void ReviewGameCtrl::OnClickStar(int n) {
  _star = n;
  for (int i = 0; i < static_cast<int>(_btnStars.size()); ++i) {
    UIButton* star = _btnStars[i].get();
    if (!star || star->transform()->childCount() == 0) continue;
    star->transform()->GetChild(0)->gameObject()->SetActive(i <= n);
  }
}

// Only index 4 passes with five buttons. As _star starts at 4, pressing rate without choosing a
// star also requests the review.
void ReviewGameCtrl::OnClickRate() {
  if (_star > 3) StartCoroutine(IERequestReview());
  else gameObject()->SetActive(false);
}

void ReviewGameCtrl::OpenStorePage() { Application::OpenURL(ReviewManager::AppDetailsAddress()); }

Routine ReviewGameCtrl::IERequestReview() {
  co_await WaitForEndOfFrame();
  // Held by the coroutine across its waits, since the launch needs the same manager after the
  // request finishes.
  const auto manager = std::make_shared<ReviewManager>();
  co_await WaitForSeconds(1.0f);
  const auto request = manager->RequestReviewFlow();
  Debug::Log("Start Review");
  co_await WaitFor(request);
  if (request->Error() != ReviewErrorCode::NoError) {
    Debug::Log("Review Fail");
    OpenStorePage();
    co_return;
  }
  const auto launch = manager->LaunchReviewFlow(request->Result());
  co_await WaitFor(launch);
  if (launch->Error() != ReviewErrorCode::NoError) {
    OpenStorePage();
    co_return;
  }
  gameObject()->SetActive(false);
}
