/*
 * Runs one gift box from closed to paid out. OnInitGift resets it, and a tap enters OnGetReward,
 * which goes to OnReward at once for a free box or from the advert's callback for a paid one.
 * OnReward locks the box and starts IEReward, which waits, draws the prize, shows it and stores or
 * pays it. _hasReward blocks second claims and stops the wiggle, while _isFree picks the route and
 * decides whether the panel's callback runs at the end.
 */
#include "game/progression/PrizeItem.h"

#include <string>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/flow/UIButton.h"
#include "game/progression/PrizeFigure.h"
#include "game/progression/UiBurst.h"
#include "game/services/AdsManager.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/ui.h"
#include "platform/skeleton.h"
#include "platform/tween.h"

namespace {
constexpr float kPrizeItemMotionMin = 3.0f;  // seconds between wiggles, from and to
constexpr float kPrizeItemMotionMax = 7.0f;
constexpr float kPrizeItemOpenSeconds = 0.8f;
constexpr float kPrizeItemFlipSeconds = 0.5f;
constexpr int kPrizeItemCoinsMin = 200;
constexpr int kPrizeItemCoinsMax = 499;

// Gives null for a missing button or too few children, so a button with two children simply has no
// child 2 to switch.
GameObject* PrizeItemButtonChild(UIButton* button, int index) {
  if (!button || button->transform()->childCount() <= index) return nullptr;
  return button->transform()->GetChild(index)->gameObject();
}

// The button's child order matters here: 0 and 2 show only for an advert, and 1 carries the label
// text.
void PrizeItemButtonFace(UIButton* button, bool advert) {
  if (GameObject* mark = PrizeItemButtonChild(button, 0)) mark->SetActive(advert);
  if (GameObject* label = PrizeItemButtonChild(button, 1))
    if (Text* t = label->GetComponent<Text>()) t->SetText(advert ? "Get" : "Claim");
  if (GameObject* mark = PrizeItemButtonChild(button, 2)) mark->SetActive(advert);
}
}  // namespace

void PrizeItem::Reflect(ClassBuilder<PrizeItem>& b) {
  b.Field("_animGift", &PrizeItem::_animGift)
      .Field("_txtCoinReward", &PrizeItem::_txtCoinReward)
      .Field("_skelSkin", &PrizeItem::_skelSkin)
      .Field("_btnClaim", &PrizeItem::_btnClaim)
      .Field("_fxConfety", &PrizeItem::_fxConfety)
      .Operation("OnInitGift", &PrizeItem::OnInitGift)
      .Operation("OnChange2WatchAds", &PrizeItem::OnChange2WatchAds)
      .Operation("OnGetReward", &PrizeItem::OnGetReward);
}

int PrizeItem::NextLockedHero() {
  for (int n = kFirstHero; n <= kLastHero; ++n)
    if (PlayerPrefs::GetInt(Keys::HeroOpen(static_cast<HeroType>(n)), 0) == 0) return n;
  return -1;
}

void PrizeItem::Start() {
  _timeMotion = Random::Range(kPrizeItemMotionMin, kPrizeItemMotionMax);
  if (UIButton* b = _btnClaim.get()) {
    Ref<PrizeItem> self(this);
    b->onClick().AddListener([self] {
      if (PrizeItem* me = self.get()) me->OnGetReward();
    });
  }
}

void PrizeItem::Update() {
  if (_hasReward) return;
  _countMotion += Time::deltaTime();
  if (_countMotion < _timeMotion) return;
  _countMotion = 0;
  if (Animator* a = _animGift.get()) a->SetTrigger("motion");
  // A new wait is drawn after each wiggle, so boxes shown together do not keep to one rhythm.
  _timeMotion = Random::Range(kPrizeItemMotionMin, kPrizeItemMotionMax);
}

void PrizeItem::OnInitGift() {
  if (Animator* a = _animGift.get()) a->gameObject()->SetActive(true);
  if (Text* t = _txtCoinReward.get())
    if (Transform* result = t->transform()->parent()) result->gameObject()->SetActive(false);
  if (SkeletonGraphic* s = _skelSkin.get()) s->gameObject()->SetActive(false);
  if (UIButton* b = _btnClaim.get()) {
    b->gameObject()->SetActive(true);
    // A flip begun by OnChange2WatchAds may still be running; it is stopped before the scale and
    // face are reset, or it would go on changing both.
    Tweens::Kill(b->transform());
    b->transform()->SetLocalScale({1, 1, 1});
    PrizeItemButtonFace(b, false);
  }
  _isFree = true;
  _hasReward = false;
}

void PrizeItem::OnChange2WatchAds() {
  // A claimed box keeps its _isFree, because IEReward reads that flag only after its wait to
  // decide whether to tell the panel.
  if (_hasReward) return;
  _isFree = false;
  UIButton* b = _btnClaim.get();
  if (!b) return;
  Ref<UIButton> button(b);
  // The button shrinks to nothing in half a second, changes its face while it cannot be seen, then
  // takes another half second to grow back.
  Tweens::Scale(b->transform(), 0.0f, kPrizeItemFlipSeconds).SetEase(Ease::InBack).OnComplete([button] {
    UIButton* me = button.get();
    if (!me) return;
    PrizeItemButtonFace(me, true);
    Tweens::Scale(me->transform(), 1.0f, kPrizeItemFlipSeconds).SetEase(Ease::OutBack);
  });
}

void PrizeItem::OnGetReward() {
  if (_hasReward) return;  // a second tap while the box opens
  if (_isFree) {
    OnReward();
    return;
  }
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  Ref<PrizeItem> self(this);
  ads->OnShowReward(
      [self] {
        PrizeItem* me = self.get();
        // The advert takes time, so the box is checked again: it may be gone, already claimed or
        // on a closed panel by now.
        if (me && !me->_hasReward && me->isActiveAndEnabled()) me->OnReward();
      },
      RewardType::Get_Prize);
}

void PrizeItem::OnReward() {
  // Set before the coroutine starts, so a tap during the opening wait cannot claim twice.
  _hasReward = true;
  if (UIButton* b = _btnClaim.get()) b->gameObject()->SetActive(false);
  if (Animator* a = _animGift.get()) a->SetTrigger("open");
  StartCoroutine(IEReward());
}

Routine PrizeItem::IEReward() {
  co_await WaitForSeconds(kPrizeItemOpenSeconds);
  if (Animator* a = _animGift.get()) a->gameObject()->SetActive(false);
  if (UiBurst* fx = _fxConfety.get()) fx->Play();
  const int r = Random::Range(0, 99);
  // With every hero open the box pays coins rather than an empty figure.
  const int hero = r < kCoinChance ? -1 : NextLockedHero();
  const bool coins = hero < 0;
  if (Text* t = _txtCoinReward.get())
    if (Transform* result = t->transform()->parent()) result->gameObject()->SetActive(coins);
  if (SkeletonGraphic* s = _skelSkin.get()) s->gameObject()->SetActive(!coins);

  if (coins) {
    const int sum = Random::Range(kPrizeItemCoinsMin, kPrizeItemCoinsMax);
    if (Text* t = _txtCoinReward.get()) t->SetText(std::to_string(sum));
    if (GameController* gc = GameController::Instance) gc->OnChangeCoin(sum);
  } else {
    // The figure was activated only a moment ago, so it is dressed at the end of the frame.
    co_await WaitForEndOfFrame();
    ShowPrizeFigure(_skelSkin.get(), Keys::SkinName(static_cast<HeroType>(hero)));
    // This is the flag NextLockedHero reads, so once hero 5 is stored here a later box moves on to
    // the next locked one.
    PlayerPrefs::SetInt(Keys::HeroOpen(static_cast<HeroType>(hero)), 1);
  }
  // Boxes paid for with an advert have _isFree false and leave the callback alone.
  if (_isFree && _evtGetReward) _evtGetReward();
}
