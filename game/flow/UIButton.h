// UIButton: the game's standard screen button. A Button that grows under the
// pointer, shrinks while pressed, springs back on release and clicks.
#pragma once

#include "platform/runtime/ui/Button.h"
#include "platform/tween.h"

class UIButton : public Button {
 public:
  // Local scale when the object was created: where every feedback tween returns.
  Vector3 vec3Default{1, 1, 1};
  // Width and height of the button's rectangle, canvas units, taken before the
  // first frame. Wide buttons (800 units and more) grow less under the pointer.
  Vector2 buttonSize{0, 0};

  static constexpr float kFeedbackSeconds = 0.1f;
  static constexpr float kWideButton = 800.0f;

  void Awake() override;
  void Start() override;
  // A button that stops being live (its panel closed while it was hovered or
  // held) gets no exit or up event: it drops its feedback here instead.
  void OnDisable() override;

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  static void Reflect(ClassBuilder<UIButton>& b);

 private:
  void ScaleTo(const Vector3& to);

  Tween _feedback;
};
