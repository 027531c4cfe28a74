/*
 * Turns pointer events, liveness and the interactable flag into one visual state and fades a
 * graphic to that state's colour. The pointer handlers store a flag and call RefreshState, which
 * works the state out afresh in currentSelectionState and passes it to DoStateTransition. Bound
 * keys press and release through EventSystem instead of setting the flags here.
 */
#include "platform/runtime/ui/Selectable.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/ui/EventSystem.h"
#include "platform/runtime/ui/RectTransform.h"

void ColorBlock::Reflect(ClassBuilder<ColorBlock>& b) {
  b.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Reflect(ClassBuilder<Selectable>& b) {
  b.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
      .Property("transition", &Selectable::transition, &Selectable::SetTransition)
      .Property("colors", &Selectable::colors, &Selectable::SetColors)
      .Field("targetGraphic", &Selectable::_targetGraphic)
      .Operation("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool on) {
  if (on == _interactable) return;
  _interactable = on;
  // A live control fades to its new look; an inactive or disabled one takes it at once.
  RefreshState(!isActiveAndEnabled());
}

bool Selectable::IsInteractable() const { return _interactable && isActiveAndEnabled() && !IsDestroyPending(); }

bool Selectable::AcceptsBindingPress() const {
  if (!IsInteractable()) return false;
  const auto* rt = GetComponent<RectTransform>();
  // Without a rectangle there is no centre to test, so being interactable is enough.
  if (!rt) return true;
  // What a finger at the control's centre would touch first: the control (or
  // a label on it), nothing at all (off screen, no interface running), or
  // something drawn over it, which keeps the key from it.
  GameObject* hit = EventSystem::RaycastAt(rt->LocalToScreen(rt->rect().center()));
  if (!hit) return true;
  // Climbing from the hit accepts this control and its descendants at any depth; a hit elsewhere
  // runs out of parents and refuses the key.
  for (const Transform* t = hit->transform(); t; t = t->parent())
    if (t == transform()) return true;
  return false;
}

void Selectable::SetTransition(SelectableTransition t) {
  _transition = t;
  RefreshState(true);
}

void Selectable::SetColors(const ColorBlock& c) {
  _colors = c;
  RefreshState(true);
}

Graphic* Selectable::targetGraphic() const {
  // An assigned graphic wins; otherwise the object's own is looked up at each call and not stored.
  if (Graphic* g = _targetGraphic.get()) return g;
  return gameObject() ? GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  _targetGraphic = g;
  RefreshState(true);
}

SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the precedence. A control held while the pointer slides off stays
  // Pressed, because Exit clears only _pointerInside.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown) return SelectionState::Pressed;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  _pointerInside = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
  _pointerInside = false;
  RefreshState(false);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  _pointerDown = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
  _pointerDown = false;
  RefreshState(false);
}

void Selectable::PressFromBinding() { EventSystem::Press(gameObject()); }

void Selectable::ReleaseFromBinding() { EventSystem::Release(gameObject()); }

void Selectable::OnLiveChanged(bool live) {
  Behaviour::OnLiveChanged(live);
  // Events reach live handlers only, so a control hidden while held could miss its Up and Exit and
  // come back looking pressed.
  if (!live) {
    _pointerInside = false;
    _pointerDown = false;
  }
  RefreshState(true);
}

void Selectable::RefreshState(bool instant) {
  if (!gameObject()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (_transition != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  Color tint = _colors.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = _colors.normalColor; break;
    case SelectionState::Highlighted: tint = _colors.highlightedColor; break;
    case SelectionState::Pressed: tint = _colors.pressedColor; break;
    case SelectionState::Disabled: tint = _colors.disabledColor; break;
  }
  // The multiplier scales alpha too: with 2, a red of 0.4 becomes 0.8 and an alpha of 0.5 becomes
  // 1.
  const float m = _colors.colorMultiplier;
  g->CrossFadeColor(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m), instant ? 0.0f : _colors.fadeDuration);
}
