/*
 * Shows a row of hidden platforms one after another and later takes them away in the same order.
 * OnShowPlatform starts both coroutines together: IEShow begins at once, while IEHide first waits
 * kShowFor. Both use FadeTo for the sprites and a scale tween for the size.
 */
#include "game/level/FadeSwitchCtrl.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "platform/runtime/transform.h"
#include "platform/tween.h"

void FadeSwitchCtrl::Reflect(ClassBuilder<FadeSwitchCtrl>& b) {
  b.Field("_hasShow", &FadeSwitchCtrl::_hasShow)
      .Field("_listPlatform", &FadeSwitchCtrl::_listPlatform)
      .Operation("OnShowPlatform", &FadeSwitchCtrl::OnShowPlatform);
}

void FadeSwitchCtrl::Start() {
  for (const Ref<GameObject>& p : _listPlatform)
    if (GameObject* go = p.get()) go->SetActive(false);
}

void FadeSwitchCtrl::OnShowPlatform() {
  _hasShow = true;
  StartCoroutine(IEShow());
  StartCoroutine(IEHide());
}

// A platform may be drawn in several pieces (plank, rim, glow): each fades.
void FadeSwitchCtrl::FadeTo(GameObject* platform, float alpha, float duration, bool deactivateAtEnd) {
  std::vector<SpriteRenderer*> sprites = platform->GetComponentsInChildren<SpriteRenderer>(true);
  Ref<GameObject> ref(platform);
  // The fades share one duration, so the first one's completion can stand for the rest.
  bool first = true;
  for (SpriteRenderer* s : sprites) {
    Tween t = Tweens::Fade(s, alpha, duration);
    // One completion deactivates the platform, when its fade ends.
    if (deactivateAtEnd && first) t.OnComplete([ref] {
      if (GameObject* go = ref.get()) go->SetActive(false);
    });
    first = false;
  }
  // Without sprites there is no fade to complete, so the platform is switched off at once.
  if (deactivateAtEnd && sprites.empty()) platform->SetActive(false);
}

Routine FadeSwitchCtrl::IEShow() {
  for (size_t i = 0; i < _listPlatform.size(); ++i) {
    if (GameObject* go = _listPlatform[i].get()) {
      go->SetActive(true);
      Transform* t = go->transform();
      t->SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
      Tweens::Scale(t, 1.0f, kTween);
      // Makes the sprites transparent first, so the fade to 1 starts from nothing.
      for (SpriteRenderer* s : go->GetComponentsInChildren<SpriteRenderer>(true))
        s->SetColor(s->color().WithAlpha(0));
      FadeTo(go, 1.0f, kTween, false);
    }
    // Outside the test above, so an empty entry still takes its step and the later platforms keep
    // their timing.
    co_await WaitForSeconds(kStep);
  }
}

Routine FadeSwitchCtrl::IEHide() {
  co_await WaitForSeconds(kShowFor);
  _hasShow = false;
  for (size_t i = 0; i < _listPlatform.size(); ++i) {
    if (GameObject* go = _listPlatform[i].get()) {
      Tweens::Scale(go->transform(), kSmallScale, kTween);
      FadeTo(go, 0.0f, kTween, true);
    }
    // The same step as in IEShow: entry 2 starts to show after 2 kStep and to hide after kShowFor
    // + 2 kStep, so each platform gets about the same time.
    co_await WaitForSeconds(kStep);
  }
}
