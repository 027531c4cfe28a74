// Button: a control that runs its click list when pressed and released on it
// while interactable. The game's UIButton extends it.
#pragma once

#include "platform/runtime/event.h"
#include "platform/runtime/ui/Selectable.h"

class Button : public Selectable {
 public:
  static void Reflect(ClassBuilder<Button>& b);

  // Persistent calls from the scene, then listeners added by code.
  EventList& onClick() { return _onClick; }
  const EventList& onClick() const { return _onClick; }

  void OnPointerClick(const PointerEventData& e) override;
  // Runs the click list as a click would, only while interactable.
  void Click();

 private:
  EventList _onClick;
};
