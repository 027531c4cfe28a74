// EventList: what a button's click or a level event does. Persistent calls are
// bound in data (a target component or object, a registered operation, an
// optional argument); runtime listeners are added by code.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

// A call written in a scene: `method` is an operation registered for the
// target's class. A target that has been destroyed makes the call do nothing.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  Value argument;  // None when the operation takes no argument

  bool operator==(const PersistentCall& o) const {
    return target == o.target && method == o.method && argument == o.argument;
  }
};

class EventList {
 public:
  // Persistent calls first, in order, through the type registry; then the
  // listeners in the order they were added. A listener may add or remove
  // listeners; changes take effect at the next Invoke.
  void Invoke() const;

  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  // Removes the runtime listeners only; persistent calls stay.
  void RemoveAllListeners() { _listeners.clear(); }
  int listenerCount() const { return static_cast<int>(_listeners.size()); }

  void AddPersistentCall(Object* target, std::string method, Value argument = {}) {
    _calls.push_back({target, std::move(method), std::move(argument)});
  }
  const std::vector<PersistentCall>& persistentCalls() const { return _calls; }
  void SetPersistentCalls(std::vector<PersistentCall> calls) { _calls = std::move(calls); }
  int persistentCallCount() const { return static_cast<int>(_calls.size()); }

 private:
  std::vector<PersistentCall> _calls;
  std::vector<std::function<void()>> _listeners;
};
