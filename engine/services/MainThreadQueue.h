// Work handed from worker threads to the main thread: services post the ends
// of their background jobs here, and the main thread runs them between frames,
// so game code never runs on a worker.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MainThreadQueue {
 public:
  // The thread that creates the queue is its main thread.
  explicit MainThreadQueue(std::string owner);

  // Any thread. The work runs in a later Dispatch, in the order posted.
  void Post(std::function<void()> work);

  // Main thread only: runs what was posted before this call (work posted while
  // it runs waits for the next call) and returns how many items ran. An item
  // that throws is logged and dropped; the rest still run. Called from another
  // thread it refuses with an error and runs nothing.
  int Dispatch();

  size_t pending() const;
  bool OnMainThread() const { return std::this_thread::get_id() == _mainThread; }

 private:
  std::string _owner;  // names the service in error lines
  std::thread::id _mainThread;
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _work;
};
