/*
 * Routes a pointer event from the object that was hit to the components that react to it.
 * ControlOf climbs from the hit object to the nearest one with a live handler. Send then picks the
 * pointer or the drag interface by event kind, gathers the matching components of that one object
 * and calls them in turn. The event doesn't travel on to the ancestors of the object it is sent
 * to.
 */
#include "engine/ui/PointerDispatch.h"

#include <vector>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/ui/Selectable.h"

namespace {
bool Live(const Component* c) { return c && !c->IsDestroyPending() && c->isActiveAndEnabled(); }

// Filling two lists in component order and then joining them keeps that order within each group,
// while a Selectable's state changes before other handlers run.
std::vector<Ref<Component>> Handlers(const GameObject& go, bool drag) {
  std::vector<Ref<Component>> first, rest;
  for (auto& owned : go.components()) {
    Component* c = owned.get();
    if (!Live(c)) continue;
    const bool handles = drag ? dynamic_cast<IDragHandler*>(c) != nullptr : dynamic_cast<IPointerHandler*>(c) != nullptr;
    if (!handles) continue;
    (dynamic_cast<Selectable*>(c) ? first : rest).push_back(c);
  }
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}
}  // namespace

namespace PointerDispatch {

bool HasHandlers(const GameObject& go) {
  for (auto& owned : go.components())
    if (Live(owned.get()) &&
        (dynamic_cast<IPointerHandler*>(owned.get()) || dynamic_cast<IDragHandler*>(owned.get())))
      return true;
  return false;
}

bool HasDragHandler(const GameObject& go) {
  for (auto& owned : go.components())
    if (Live(owned.get()) && dynamic_cast<IDragHandler*>(owned.get())) return true;
  return false;
}

// Disabled handlers don't stop the climb, so a hit on a switched-off control goes to a live one
// further up.
GameObject* ControlOf(GameObject* hit) {
  for (GameObject* g = hit; g;) {
    if (HasHandlers(*g)) return g;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

void Send(GameObject* go, Event event, const PointerEventData& data) {
  if (!go || go->IsDestroyPending()) return;
  // The same flag filters Handlers, so the unchecked casts below match the interface each
  // component was gathered for.
  const bool drag = event == Event::BeginDrag || event == Event::Drag || event == Event::EndDrag;
  for (const Ref<Component>& ref : Handlers(*go, drag)) {
    Component* c = ref.get();
    if (!Live(c)) continue;
    if (drag) {
      auto* h = dynamic_cast<IDragHandler*>(c);
      if (event == Event::BeginDrag) h->OnBeginDrag(data);
      else if (event == Event::Drag) h->OnDrag(data);
      else h->OnEndDrag(data);
      continue;
    }
    auto* h = dynamic_cast<IPointerHandler*>(c);
    switch (event) {
      case Event::Enter: h->OnPointerEnter(data); break;
      case Event::Exit: h->OnPointerExit(data); break;
      case Event::Down: h->OnPointerDown(data); break;
      case Event::Up: h->OnPointerUp(data); break;
      case Event::Click: h->OnPointerClick(data); break;
      default: break;
    }
  }
}

}  // namespace PointerDispatch
