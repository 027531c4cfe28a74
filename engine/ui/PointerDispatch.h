// PointerDispatch: delivering one pointer event to every live handler on a
// control's object, Selectables first. Handlers are gathered before any runs,
// and each is checked again just before its call, so a handler may close the
// panel or destroy the object it sits on.
#pragma once

#include "platform/runtime/ui/PointerEvents.h"

class GameObject;

namespace PointerDispatch {
enum class Event { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

// `go` has a live pointer or drag handler.
bool HasHandlers(const GameObject& go);
bool HasDragHandler(const GameObject& go);
// The control a hit on `hit` reaches: `hit` or its nearest ancestor with
// handlers; null when there is none.
GameObject* ControlOf(GameObject* hit);
// Sends the event to the handlers on `go` (null: nothing).
void Send(GameObject* go, Event event, const PointerEventData& data);
}  // namespace PointerDispatch
