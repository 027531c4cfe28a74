/*
 * Update runs a two-state walk: while _isMove is set the bird heads for _target, and on arrival it
 * idles until _countIdle reaches _timeIdle, then draws a new target. Start enters the walking
 * state directly, so the first pause comes after the first walk. The offer runs beside this and
 * does not interrupt the walk.
 */
#include "game/creatures/ChickenJockyCtrl.h"

#include <cmath>

#include "game/flow/GameController.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void ChickenJockyCtrl::Reflect(ClassBuilder<ChickenJockyCtrl>& b) {
  b.Field("_skeleton", &ChickenJockyCtrl::_skeleton)
      .Field("_contentAds", &ChickenJockyCtrl::_contentAds)
      .Field("_txtPrice", &ChickenJockyCtrl::_txtPrice)
      .Field("_icWatchAds", &ChickenJockyCtrl::_icWatchAds)
      .Field("_countMove", &ChickenJockyCtrl::_countMove)
      .Field("_timeMove", &ChickenJockyCtrl::_timeMove)
      .Field("_countIdle", &ChickenJockyCtrl::_countIdle)
      .Field("_timeIdle", &ChickenJockyCtrl::_timeIdle)
      .Field("_target", &ChickenJockyCtrl::_target)
      .Field("_isMove", &ChickenJockyCtrl::_isMove)
      .Operation("OnClickJockey", &ChickenJockyCtrl::OnClickJockey);
}

void ChickenJockyCtrl::Start() {
  _myRigid = GetComponent<Rigidbody2D>();
  if (!_myRigid)
    Debug::LogWarning("ChickenJockyCtrl on '" + gameObject()->name() +
                      "': no Rigidbody2D; it moves its transform instead");
  _timeIdle = Random::Range(IDLE_MIN, IDLE_MAX);
  _isMove = true;
  _target = Random::Range(TARGET_MIN_X, TARGET_MAX_X);
  if (_skeleton) _skeleton->SetAnimationName(ANIM_RUN);
  ShowOffer();
}

void ChickenJockyCtrl::ShowOffer() {
  if (_icWatchAds) _icWatchAds->SetActive(true);
  if (_txtPrice) _txtPrice->SetText(PRICE_TEXT);
}

void ChickenJockyCtrl::SetHorizontalVelocity(float vx) {
  if (_myRigid) {
    // Only the x part is replaced; the body keeps its vertical speed, so falling goes on
    // undisturbed.
    _myRigid->SetVelocity({vx, _myRigid->velocity().y});
  } else if (vx != 0.0f) {
    // Without a body the step is made here, scaled by the frame time: 1.5 units per second over
    // 0.02 s moves it 0.03.
    transform()->Translate({vx * Time::deltaTime(), 0.0f, 0.0f});
  }
}

void ChickenJockyCtrl::Face(bool right) {
  if (_skeleton) _skeleton->transform()->SetEulerAngles({0.0f, right ? 0.0f : 180.0f, 0.0f});
  // Wherever the bubble hangs (under the turning figure or beside it), it
  // stays the right way round, so its price reads in both directions.
  if (_contentAds) _contentAds->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

void ChickenJockyCtrl::Update() {
  if (_isMove) {
    // Signed distance to the stop: from -5 to a target of -3 it is 2, so the bird faces right and
    // walks at +1.5.
    const float d = _target - transform()->position().x;
    Face(d > 0.0f);
    SetHorizontalVelocity(d >= 0.0f ? WALK_SPEED : -WALK_SPEED);
    // The arrival window is 0.2 wide in all, about 0.13 s of walking. A longer frame can step over
    // it; the sign of d then flips and the bird turns back towards the target.
    if (std::fabs(d) < ARRIVE_DISTANCE) {
      SetHorizontalVelocity(0.0f);
      _isMove = false;
      _timeIdle = Random::Range(IDLE_MIN, IDLE_MAX);
      // The idle count must restart here, or the time left from the last pause would cut this one
      // short.
      _countIdle = 0;
      if (_skeleton) _skeleton->SetAnimationName(ANIM_IDLE);
    }
    return;
  }
  _countIdle += Time::deltaTime();
  // Repeated on every idle frame, so a push from another body does not leave it sliding.
  SetHorizontalVelocity(0.0f);
  if (_countIdle >= _timeIdle) {
    _isMove = true;
    _target = Random::Range(TARGET_MIN_X, TARGET_MAX_X);
    if (_skeleton) _skeleton->SetAnimationName(ANIM_RUN);
  }
}

void ChickenJockyCtrl::OnClickJockey() {
  if (AdsManager* ads = AdsManager::Instance) {
    // The advert can outlast this object, so the callback holds a Ref and checks it before showing
    // the offer again.
    Ref<ChickenJockyCtrl> self(this);
    ads->OnShowReward(
        [self] {
          // The coins are the player's even if the level was left meanwhile.
          if (GameController* gc = GameController::Instance) gc->OnChangeCoin(REWARD_COINS);
          if (ChickenJockyCtrl* jockey = self.get()) jockey->ShowOffer();
        },
        RewardType::Chicken_Jocky);
  }
  // Sent on every tap, whether or not an advert is shown or watched to the end.
  Analytics::TrackEvent(AttributionKey::ChickenRider);
}
