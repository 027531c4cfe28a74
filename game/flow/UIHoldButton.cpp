/*
 * Turns pointer input into paired press and release events: _held marks an open press, and both
 * lifting the pointer and disabling the button close it through Release.
 */
#include "game/flow/UIHoldButton.h"

#include "platform/runtime/registry.h"

void UIHoldButton::Reflect(ClassBuilder<UIHoldButton>& b) {
  b.Base<UIButton>()
      .Field("onPointerDown", &UIHoldButton::_onPointerDown)
      .Field("onPointerUp", &UIHoldButton::_onPointerUp);
}

void UIHoldButton::OnPointerDown(const PointerEventData& e) {
  UIButton::OnPointerDown(e);
  if (!IsInteractable() || _held) return;
  _held = true;
  _onPointerDown.Invoke();
}

void UIHoldButton::OnPointerUp(const PointerEventData& e) {
  UIButton::OnPointerUp(e);
  Release();
}

void UIHoldButton::OnDisable() {
  UIButton::OnDisable();
  Release();
}

void UIHoldButton::Release() {
  // Lifting after a disable finds _held already cleared, so the release fires once.
  if (!_held) return;
  _held = false;
  _onPointerUp.Invoke();
}
