/*
 * Passes a pointer click, or a Click call from code, to the onClick listeners while the button is
 * interactable.
 */
#include "platform/runtime/ui/Button.h"

#include "platform/runtime/registry.h"

void Button::Reflect(ClassBuilder<Button>& b) {
  b.Base<Selectable>().Field("onClick", &Button::_onClick).Operation("Click", &Button::Click);
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
  if (!IsInteractable()) return;
  _onClick.Invoke();
}
