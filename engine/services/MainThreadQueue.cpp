/*
 * Collects callables from any thread under a mutex and runs them on the thread that constructed
 * the queue. Dispatch takes the whole batch in one swap and runs it unlocked, catching exceptions
 * item by item.
 */
#include "engine/services/MainThreadQueue.h"

#include <exception>

#include "platform/runtime/log.h"

MainThreadQueue::MainThreadQueue(std::string owner)
    : _owner(std::move(owner)), _mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> work) {
  // An empty function is dropped here, as calling one would throw std::bad_function_call.
  if (!work) return;
  std::lock_guard lock(_mutex);
  _work.push_back(std::move(work));
}

int MainThreadQueue::Dispatch() {
  if (!OnMainThread()) {
    Debug::LogError(_owner + ": continuations may only be dispatched on the main thread");
    return 0;
  }
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(_mutex);
    // Running the batch after the lock is released lets a callable Post again without deadlocking
    // on this non-recursive mutex.
    due.swap(_work);
  }
  for (auto& work : due) {
    // A listener's exception stops that continuation, not the game.
    try {
      work();
    } catch (const std::exception& e) {
      Debug::LogError(_owner + ": a continuation stopped on an exception (" + e.what() + "); the game goes on without it");
    } catch (...) {
      Debug::LogError(_owner + ": a continuation stopped on an exception; the game goes on without it");
    }
  }
  // Items that threw are counted as well.
  return static_cast<int>(due.size());
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(_mutex);
  return _work.size();
}
