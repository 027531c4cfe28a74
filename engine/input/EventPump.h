// EventPump: the one place SDL's event queue is drained. Every event goes first
// to the registered handlers (the display's window handling, anything else that
// wants window or app events), then input events to the input system; a quit
// request (window closed, app terminating) asks the current world to quit.
#pragma once

#include <functional>
#include <vector>

union SDL_Event;

class EventPump {
 public:
  using Handler = std::function<void(const SDL_Event&)>;

  // Returns an id for RemoveHandler. Handlers run in the order they were added.
  int AddHandler(Handler handler);
  void RemoveHandler(int id);

  // Drains the queue (nothing to do when SDL's event subsystem is not running).
  // `input` receives the keyboard, mouse, touch and controller events.
  // Returns the number of events taken.
  int Poll(const Handler& input);

  // Keyboard, mouse, touch and game controller events.
  static bool IsInputEvent(const SDL_Event& event);

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> _handlers;
  int _nextId = 1;
};
