/*
 * Empties SDL's queue one event at a time: handlers first, then either the quit path or the input
 * filter. Handler ids come from a counter that only rises, so an id that was removed is not handed
 * out again.
 */
#include "engine/input/EventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"

int EventPump::AddHandler(Handler handler) {
  const int id = _nextId++;
  _handlers.push_back({id, std::move(handler)});
  return id;
}

void EventPump::RemoveHandler(int id) {
  std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
}

bool EventPump::IsInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}

int EventPump::Poll(const Handler& input) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return 0;
  int count = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ++count;
    // A handler may remove itself: walk a copy.
    const std::vector<Entry> handlers = _handlers;
    // The copy is taken afresh for each event, so a handler removed by an earlier one still gets
    // this event, and one added now first sees the next.
    for (const Entry& h : handlers) h.handler(event);
    if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
      // With no current world the event is still counted.
      if (World* w = World::Current()) w->RequestQuit();
    } else if (input && IsInputEvent(event)) {
      input(event);
    }
  }
  return count;
}
