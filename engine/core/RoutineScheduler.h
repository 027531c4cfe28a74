// Runs the routines started by behaviours: resumes each when its wait is over,
// and drops those whose owner was deactivated or destroyed.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace detail {
struct RoutineState {
  Routine::Handle handle{};
  Ref<Behaviour> owner;
  RoutineWait wait;
  int64_t suspendFrame = 0;   // the frame the routine last suspended in
  int64_t fixedStepAtSuspend = 0;
  bool finished = false;
  bool running = false;
  bool stopRequested = false;
};
}  // namespace detail

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  // Runs the routine up to its first wait. Empty Coroutine if it ends at once.
  Coroutine Start(Routine routine, Behaviour* owner);
  void Stop(const std::shared_ptr<detail::RoutineState>& state);
  void StopAllOf(const Behaviour* owner);

  // Called by the frame: resumes routines whose waits are over.
  void ResumeFrame(int64_t frame, double time, double unscaledTime);
  void ResumeEndOfFrame(int64_t frame);
  void ResumeAfterFixedStep(int64_t fixedStep);
  void OnFixedStep() { ++_fixedSteps; }

  size_t count() const { return _routines.size(); }
  int64_t fixedSteps() const { return _fixedSteps; }
  void StopAll();

 private:
  void Resume(detail::RoutineState& s);
  void Finish(detail::RoutineState& s);
  void Compact();

  std::vector<std::shared_ptr<detail::RoutineState>> _routines;
  int64_t _fixedSteps = 0;
};
