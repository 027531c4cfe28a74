// A list of parameterless callbacks run in the order they were added, for
// listener lists that outlive scenes (the remote configuration's
// EvtUpdateConfig). A callback added with an owner is skipped once the owner
// is destroyed, so a list that lives for the whole run never calls into an
// unloaded scene.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"

class CallbackList {
 public:
  // A callback that runs for as long as the list lives.
  void Add(std::function<void()> callback) { Append(nullptr, false, std::move(callback)); }
  // A callback that runs while `owner` lives (a null owner never runs it).
  void Add(Object* owner, std::function<void()> callback) { Append(owner, true, std::move(callback)); }

  // Runs every live callback in order. Callbacks added meanwhile wait for the
  // next Invoke. An exception thrown by a callback stops the ones after it and
  // leaves this call.
  void Invoke() const {
    const std::vector<Entry> snapshot = _entries;
    for (const Entry& e : snapshot)
      if (!e.owned || e.owner) e.callback();
  }

  // Callbacks that would run now.
  int liveCount() const {
    int n = 0;
    for (const Entry& e : _entries) n += (!e.owned || e.owner) ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Ref<Object> owner;
    bool owned = false;
    std::function<void()> callback;
  };

  void Append(Object* owner, bool owned, std::function<void()> callback) {
    if (!callback) return;
    // Entries of destroyed owners can never run again; dropping them keeps a
    // run-long list from growing with every scene.
    std::erase_if(_entries, [](const Entry& e) { return e.owned && !e.owner; });
    _entries.push_back({owner, owned, std::move(callback)});
  }

  std::vector<Entry> _entries;
};
