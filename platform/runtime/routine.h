// Routines: timed sequences written as C++20 coroutines, started by a behaviour
// with StartCoroutine(IESomething()). A routine runs at once up to its first
// co_await, then resumes in the frame loop when its wait is over. It stops when
// the object of the behaviour that started it is deactivated or destroyed (not
// when the behaviour is merely disabled); nothing else cancels it.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

class Behaviour;

namespace detail {
struct RoutineState;

struct RoutineWait {
  enum class Kind {
    NextFrame,    // resumes in the next frame, after Update
    EndOfFrame,   // resumes after this frame is drawn
    FixedUpdate,  // resumes after the next physics step
    ScaledTime,   // resumes once scaled time reaches `until`
    RealTime,     // resumes once unscaled time reaches `until`
    Condition,    // resumes in the first frame `condition` holds
  };
  Kind kind = Kind::NextFrame;
  double until = 0;
  std::function<bool()> condition;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    detail::RoutineState* state = nullptr;  // set by the scheduler when started

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_h); }
  Handle Release() { return std::exchange(_h, {}); }

  // `co_await Child()` inside a routine runs Child as a routine of the same
  // owner and resumes the caller when it has finished.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h{};
};

// A started routine, for StopCoroutine and for asking whether it still runs.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<detail::RoutineState>& state() const { return _state; }

 private:
  std::shared_ptr<detail::RoutineState> _state;
};

namespace detail {
// Implemented by the scheduler.
void SetWait(Routine::promise_type& p, RoutineWait wait);
std::shared_ptr<RoutineState> StartChild(Routine child, Routine::promise_type& parent);
bool IsFinished(const std::shared_ptr<RoutineState>& s);

struct WaitAwaiterBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Routine::ChildAwaiter : detail::WaitAwaiterBase {
  Routine child;
  void await_suspend(Routine::Handle parent) {
    auto st = detail::StartChild(std::move(child), parent.promise());
    detail::SetWait(parent.promise(),
                    {detail::RoutineWait::Kind::Condition, 0, [st] { return detail::IsFinished(st); }});
  }
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{{}, std::move(*this)}; }

// Waits `seconds` of scaled game time (a time scale of 0 holds it forever).
struct WaitForSeconds : detail::WaitAwaiterBase {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h);
};
// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitAwaiterBase {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h);
};
// Resumes in the next frame, after Update.
struct NextFrame : detail::WaitAwaiterBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise(), {detail::RoutineWait::Kind::NextFrame, 0, {}}); }
};
// Resumes after the current frame has been drawn.
struct WaitForEndOfFrame : detail::WaitAwaiterBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise(), {detail::RoutineWait::Kind::EndOfFrame, 0, {}}); }
};
// Resumes after the next physics step.
struct WaitForFixedUpdate : detail::WaitAwaiterBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise(), {detail::RoutineWait::Kind::FixedUpdate, 0, {}}); }
};
// Checked once a frame, after Update; resumes in the first frame it holds.
struct WaitUntil : detail::WaitAwaiterBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(Routine::Handle h) {
    detail::SetWait(h.promise(), {detail::RoutineWait::Kind::Condition, 0, std::move(condition)});
  }
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};
// Waits for anything with isDone(): a scene load, an animation entry, a fetch.
template <class Op>
WaitUntil WaitFor(std::shared_ptr<Op> op) {
  return WaitUntil([op = std::move(op)] { return !op || op->isDone(); });
}
