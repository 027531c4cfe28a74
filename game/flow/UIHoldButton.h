// UIHoldButton: a UIButton for controls that act while held (move left, move
// right) or at the moment they are pressed (jump). It runs onPointerDown when
// pressed and onPointerUp when let go, besides the usual click.
#pragma once

#include "game/flow/UIButton.h"
#include "platform/runtime/event.h"

class UIHoldButton : public UIButton {
 public:
  EventList& onPointerDown() { return _onPointerDown; }
  EventList& onPointerUp() { return _onPointerUp; }
  bool isHeld() const { return _held; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  // A control hidden while held (the controls layer closing under a thumb)
  // lets go, so the runner is not left walking.
  void OnDisable() override;

  static void Reflect(ClassBuilder<UIHoldButton>& b);

 private:
  void Release();

  EventList _onPointerDown;
  EventList _onPointerUp;
  bool _held = false;
};
