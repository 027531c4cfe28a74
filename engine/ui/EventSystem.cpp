/*
 * Lets code ask what the pointer is over and press controls without a real pointer. Queries go to
 * the current UiSystem and answer false or null when there is none. Press, Release and Click send
 * pointer events straight to the control, with the position set to its centre.
 */
#include "platform/runtime/ui/EventSystem.h"

#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/ui/Graphic.h"
#include "platform/runtime/ui/RectTransform.h"

namespace {
using PointerDispatch::Event;

// A binding holds the control at its centre.
PointerEventData BindingData(GameObject& control) {
  PointerEventData d;
  d.pointerId = -1;
  // A control without a RectTransform keeps the default position.
  if (auto* rt = control.GetComponent<RectTransform>()) d.position = rt->LocalToScreen(rt->rect().center());
  d.pressPosition = d.position;
  d.pressed = &control;
  return d;
}

bool Pressable(GameObject* control) {
  return control && !control->IsDestroyPending() && control->activeInHierarchy() &&
         PointerDispatch::HasHandlers(*control);
}
}  // namespace

bool EventSystem::IsPointerOverUI() {
  UiSystem* ui = UiSystem::Current();
  return ui && ui->primaryOverUi();
}

GameObject* EventSystem::hoveredObject() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->hoveredObject() : nullptr;
}

GameObject* EventSystem::pressedObject() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->primaryPressed() : nullptr;
}

GameObject* EventSystem::RaycastAt(Vector2 screenPoint) {
  UiSystem* ui = UiSystem::Current();
  Graphic* g = ui ? ui->RaycastAt(screenPoint) : nullptr;
  return g ? g->gameObject() : nullptr;
}

GameObject* EventSystem::ControlAt(Vector2 screenPoint) { return PointerDispatch::ControlOf(RaycastAt(screenPoint)); }

bool EventSystem::Press(GameObject* control) {
  if (!Pressable(control)) return false;
  // A handler may destroy the control, so it is looked up again through the Ref before the next
  // event is sent.
  Ref<GameObject> keep = control;
  const PointerEventData d = BindingData(*control);
  PointerDispatch::Send(control, Event::Enter, d);
  if (GameObject* still = keep.get()) PointerDispatch::Send(still, Event::Down, d);
  // True means the press was delivered, even if a handler destroyed the control on the way.
  return true;
}

bool EventSystem::Release(GameObject* control) {
  if (!Pressable(control)) return false;
  Ref<GameObject> keep = control;
  const PointerEventData d = BindingData(*control);
  PointerDispatch::Send(control, Event::Up, d);
  // The order is up, click, exit, so the click arrives before the control is told that the pointer
  // has left.
  if (GameObject* still = keep.get()) PointerDispatch::Send(still, Event::Click, d);
  if (GameObject* still = keep.get()) PointerDispatch::Send(still, Event::Exit, d);
  return true;
}

bool EventSystem::Click(GameObject* control) {
  Ref<GameObject> keep = control;
  if (!Press(control)) return false;
  // If the press destroyed, disabled or detached the control from its handlers, Release refuses it
  // and Click returns false.
  return Release(keep.get());
}
