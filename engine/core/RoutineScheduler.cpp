/*
 * Owns the coroutine frames of running routines and resumes each at the point of the frame that
 * its wait asks for. A routine runs inside Start up to its first wait; awaiting records the wait
 * and the current frame in the shared state, and one of the three resume passes later picks it up.
 * A routine whose owner is gone is finished instead of resumed. Finished entries stay in the list
 * until ResumeFrame compacts it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace detail {
void SetWait(Routine::promise_type& p, RoutineWait wait) {
  p.wait = std::move(wait);
  if (p.state) {
    p.state->wait = p.wait;
    World* w = World::Current();
    // The stamps let the resume passes tell a wait begun just now from an older one.
    p.state->suspendFrame = w ? w->frameCount() : 0;
    p.state->fixedStepAtSuspend = w ? w->routines().fixedSteps() : 0;
  }
}

std::shared_ptr<RoutineState> StartChild(Routine child, Routine::promise_type& parent) {
  World* w = World::Current();
  Behaviour* owner = parent.state ? parent.state->owner.get() : nullptr;
  // A null result counts as finished in IsFinished, so a parent does not wait for a child that
  // never started.
  if (!w || !owner) return nullptr;
  return w->routines().Start(std::move(child), owner).state();
}

bool IsFinished(const std::shared_ptr<RoutineState>& s) { return !s || s->finished; }
}  // namespace detail

void Routine::promise_type::unhandled_exception() noexcept {
  Debug::LogError("a routine stopped on an exception; the game goes on without it");
}

bool Coroutine::IsRunning() const { return _state && !_state->finished; }

void WaitForSeconds::await_suspend(Routine::Handle h) {
  detail::SetWait(h.promise(), {detail::RoutineWait::Kind::ScaledTime, Time::time() + seconds, {}});
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  detail::SetWait(h.promise(), {detail::RoutineWait::Kind::RealTime, Time::unscaledTime() + seconds, {}});
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

Coroutine RoutineScheduler::Start(Routine routine, Behaviour* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto st = std::make_shared<detail::RoutineState>();
  st->handle = h;
  st->owner = owner;
  // Linked before the first resume, because SetWait reaches the state through the promise.
  h.promise().state = st.get();
  _routines.push_back(st);
  // Works on the local pointer, since the routine may start others and make the list reallocate.
  Resume(*st);
  return Coroutine(st);
}

void RoutineScheduler::Finish(detail::RoutineState& s) {
  s.finished = true;
  if (s.handle) {
    // The handle is emptied before the frame is destroyed, so destructors of the routine's locals
    // that call back in find it already finished and cannot destroy it twice.
    Routine::Handle h = std::exchange(s.handle, {});
    h.destroy();
  }
}

void RoutineScheduler::Resume(detail::RoutineState& s) {
  if (s.finished) return;
  s.running = true;
  s.handle.resume();
  s.running = false;
  // A stop requested while the routine was executing takes effect here, once it has suspended and
  // its frame may be freed.
  if (s.handle.done() || s.stopRequested) Finish(s);
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineState>& st) {
  if (!st || st->finished) return;
  if (st->running) {
    st->stopRequested = true;  // cannot free a frame that is executing; it ends at its next wait
    return;
  }
  Finish(*st);
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  // Walks by index and copies the pointer, because destroying a frame can run code that adds to
  // the list.
  for (size_t i = 0; i < _routines.size(); ++i) {
    auto st = _routines[i];
    if (!st->finished && st->owner.get() == owner) Stop(st);
  }
}

void RoutineScheduler::StopAll() {
  for (auto& st : _routines)
    if (!st->finished && !st->running) Finish(*st);
  _routines.clear();
}

void RoutineScheduler::ResumeFrame(int64_t frame, double time, double unscaledTime) {
  using Kind = detail::RoutineWait::Kind;
  // Ten steps of 0.1 sum to just under 1.0; without the slack, a one-second wait would last a
  // frame longer.
  constexpr double kSlack = 1e-6;  // frame times summed in floating point
  // The size is taken once, so routines started during the pass are not visited until the next
  // one.
  const size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    auto st = _routines[i];
    if (st->finished) continue;
    if (!st->owner) {
      Finish(*st);
      continue;
    }
    // A routine that suspended in frame 10 is not looked at before frame 11, even if its wait is
    // already over.
    if (frame <= st->suspendFrame) continue;
    bool due = false;
    switch (st->wait.kind) {
      case Kind::NextFrame: due = true; break;
      case Kind::ScaledTime: due = time + kSlack >= st->wait.until; break;
      case Kind::RealTime: due = unscaledTime + kSlack >= st->wait.until; break;
      case Kind::Condition: due = !st->wait.condition || st->wait.condition(); break;
      // These two are resumed by their own passes below, so they are not due here.
      case Kind::EndOfFrame:
      case Kind::FixedUpdate: break;
    }
    // The condition is outside code and may have stopped this very routine, so it is checked
    // again.
    if (due && !st->finished) Resume(*st);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(int64_t frame) {
  const size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    auto st = _routines[i];
    if (st->finished || st->wait.kind != detail::RoutineWait::Kind::EndOfFrame) continue;
    if (!st->owner) {
      Finish(*st);
      continue;
    }
    // Unlike in ResumeFrame, the same frame qualifies: a routine that began this wait during frame
    // 10 resumes at the end of frame 10.
    if (st->suspendFrame <= frame) Resume(*st);
  }
}

void RoutineScheduler::ResumeAfterFixedStep(int64_t fixedStep) {
  const size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    auto st = _routines[i];
    if (st->finished || st->wait.kind != detail::RoutineWait::Kind::FixedUpdate) continue;
    if (!st->owner) {
      Finish(*st);
      continue;
    }
    // Strictly less: a wait begun when the count was 7 resumes at step 8, not at step 7.
    if (st->fixedStepAtSuspend < fixedStep) Resume(*st);
  }
}

void RoutineScheduler::Compact() {
  std::erase_if(_routines, [](const auto& st) { return st->finished; });
}
