#include "game/flow/UIButton.h"

#include "game/player/SoundManager.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/ui/RectTransform.h"

void UIButton::Reflect(ClassBuilder<UIButton>& b) {
  b.Base<Button>().Field("vec3Default", &UIButton::vec3Default).Field("buttonSize", &UIButton::buttonSize);
}

void UIButton::Awake() { vec3Default = transform()->localScale(); }

void UIButton::Start() {
  if (RectTransform* rt = GetComponent<RectTransform>()) buttonSize = rt->size();
}

void UIButton::OnDisable() {
  _feedback.Kill();
  if (transform()) transform()->SetLocalScale(vec3Default);
}

void UIButton::OnPointerEnter(const PointerEventData& e) {
  Button::OnPointerEnter(e);
  if (!IsInteractable()) return;
  const float s = buttonSize.x < kWideButton ? 1.1f : 1.05f;
  ScaleTo({s, s, 1});
}

void UIButton::OnPointerExit(const PointerEventData& e) {
  Button::OnPointerExit(e);
  if (!IsInteractable()) return;
  ScaleTo(vec3Default);
}

void UIButton::OnPointerDown(const PointerEventData& e) {
  Button::OnPointerDown(e);
  if (!IsInteractable()) return;
  ScaleTo({0.9f, 0.9f, 1});
}

void UIButton::OnPointerUp(const PointerEventData& e) {
  Button::OnPointerUp(e);
  if (!IsInteractable()) return;
  ScaleTo(vec3Default);
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(SoundType::Click);
}

void UIButton::ScaleTo(const Vector3& to) {
  // Only the newest feedback moves the button: a hover tween still running
  // must not pull a pressed button back up.
  _feedback.Kill();
  // Real time: the pause panel's buttons answer while the game stands still.
  _feedback = Tweens::Scale(transform(), to, kFeedbackSeconds);
  _feedback.SetUpdate(true);
}
