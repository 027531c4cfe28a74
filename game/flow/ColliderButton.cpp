/*
 * Runs the button's cycle of showing, taking presses and hiding. While _hiding is set presses are
 * ignored, and _hideSerial ties each waiting IEHide to the OnHide call that started it.
 */
#include "game/flow/ColliderButton.h"

#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

void ColliderButton::Reflect(ClassBuilder<ColliderButton>& b) {
  b.Field("_icAds", &ColliderButton::_icAds)
      .Field("_txtPrice", &ColliderButton::_txtPrice)
      .Operation("OnHide", &ColliderButton::OnHide);
}

void ColliderButton::Awake() { _myAnim = gameObject()->GetComponent<Animator>(); }

void ColliderButton::OnEnable() {
  // A routine stops with its object, so a hide cut short by the object going
  // off leaves nothing pending.
  _hiding = false;
  if (Animator* anim = _myAnim.get()) anim->Play("show");
}

void ColliderButton::OnMouseDown() {
  if (_hiding || !isActiveAndEnabled()) return;
  // The action may hide or re-price the button; the trigger still plays.
  if (_evtClick) {
    // Runs a copy, because the action may call SetEventClick and so replace _evtClick while it is
    // still executing.
    std::function<void()> evt = _evtClick;
    evt();
  }
  if (Animator* anim = _myAnim.get()) anim->SetTrigger("click");
}

void ColliderButton::OnSetPrice(const Unlock& unlock) {
  const bool ads = unlock.IsAds();
  if (GameObject* ic = _icAds.get()) ic->SetActive(ads);
  if (TextMesh* txt = _txtPrice.get())
    txt->SetText(ads ? std::string(kAdsText) : std::to_string(unlock.Price) + " <sprite=3>");
}

bool ColliderButton::adsIconShown() const {
  const GameObject* ic = _icAds.get();
  return ic && ic->activeSelf();
}

void ColliderButton::OnHide() {
  // With a parent switched off no routine could finish the hide, so the button's own flag is
  // cleared at once and it stays hidden when the parent returns.
  if (!gameObject()->activeInHierarchy()) {
    gameObject()->SetActive(false);
    return;
  }
  if (Animator* anim = _myAnim.get()) anim->Play("hide");
  _hiding = true;
  StartCoroutine(IEHide(++_hideSerial));
}

Routine ColliderButton::IEHide(int serial) {
  co_await WaitForSeconds(kHideSeconds);
  // Hide, Show and hide again take the serial to 1, 2 and 3: the first routine wakes holding 1 and
  // ends, and the one holding 3 switches the button off.
  if (serial != _hideSerial || !_hiding) co_return;
  _hiding = false;
  gameObject()->SetActive(false);
}

void ColliderButton::Show() {
  GameObject* go = gameObject();
  if (!go->activeSelf()) {
    go->SetActive(true);
    return;
  }
  if (_hiding) {
    _hiding = false;
    ++_hideSerial;
    if (Animator* anim = _myAnim.get()) anim->Play("show");
  }
}
