/*
 * Runs tweens, which move a value towards its end over time through an easing curve. The Tweens
 * functions wrap a Transform's getter and setter into a tween, AddTween gives it to the current
 * system, and OnAnimate advances it. Finish marks a tween as done, and finished entries stay in
 * the list until the end of an OnAnimate pass removes them. Tween handles and the system share the
 * same state, so killing a tween through its handle also stops it in the list.
 */
#include "engine/tween/TweenSystem.h"

#include <tweeny/easing.h>

#include "engine/core/World.h"
#include "platform/runtime/log.h"

namespace {
TweenSystem* g_current = nullptr;  // follows the newest system, like World::Current
}

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  // Only the input is clamped; the back and elastic curves may still return values outside 0 to 1.
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
  }
  // An ease value that matches no case falls back to linear progress.
  return t;
}

TweenSystem::TweenSystem(World& world) : _world(world) {
  _previous = g_current;
  g_current = this;
  _world.AddSystem(this);
}

TweenSystem::~TweenSystem() {
  // Leaves the world's list first, so the world no longer holds a pointer to a system being
  // destroyed.
  _world.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
}

TweenSystem* TweenSystem::Current() { return g_current; }

void TweenSystem::Finish(detail::TweenState& s, bool runCallback) {
  if (s.finished) return;
  // Set before the callback runs, so a callback that kills its own tween finds it already finished
  // and returns at once.
  s.finished = true;
  if (runCallback && s.onComplete) {
    // Moving the callback out lets go of what it captured once it has run, even if a handle keeps
    // the state alive.
    auto cb = std::move(s.onComplete);
    cb();
  }
}

void TweenSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  // Index loop over a snapshot size: callbacks may start new tweens, which
  // begin advancing next frame.
  const size_t n = _tweens.size();
  for (size_t i = 0; i < n; ++i) {
    // The shared pointer is copied because a callback may add a tween and make the vector
    // reallocate, which would leave a reference dangling.
    auto s = _tweens[i];
    if (s->finished) continue;
    if (s->hasTarget && !s->target) {
      s->finished = true;  // its object is gone: no callback into a dead scene
      continue;
    }
    s->elapsed += s->unscaled ? unscaledDeltaTime : deltaTime;
    // The delay uses the same clock as the tween itself, and begin waits until it has passed.
    if (s->elapsed < s->delay) continue;
    if (!s->started) {
      s->started = true;
      if (s->begin) s->begin();
    }
    // Time spent in the delay is not counted: a delay of 0.5, a duration of 2 and 1.5 elapsed give
    // 0.5. A duration of 0 or less completes on the first pass after the delay.
    float t = s->duration > 0 ? (s->elapsed - s->delay) / s->duration : 1.0f;
    if (t >= 1.0f) t = 1.0f;
    // The last step passes exactly 1 instead of the curve's result, so rounding in the easing
    // cannot leave the value short of its end.
    if (s->apply) s->apply(t >= 1.0f ? 1.0f : Evaluate(s->ease, t));
    if (t >= 1.0f) Finish(*s, true);
  }
  // Removal waits until the loop is over, so the indexes stay valid while it runs.
  std::erase_if(_tweens, [](const auto& s) { return s->finished; });
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
  int killed = 0;
  for (auto& s : _tweens) {
    if (s->finished || s->target.get() != target) continue;
    ++killed;
    if (complete) {
      // A tween killed before its first step still needs its begin step before it can jump to the
      // end. LocalRotate, for one, has a setter that reads angles stored by its getter.
      if (!s->started && s->begin) s->begin();
      if (s->apply) s->apply(1.0f);
    }
    // The completion callback runs only when the kill also completes the tween; a plain kill
    // leaves the value where it is.
    Finish(*s, complete);
  }
  return killed;
}

int TweenSystem::activeCount() const {
  int n = 0;
  // Killed tweens can still be in the list here, so the size of the list would count too many.
  for (auto& s : _tweens) n += s->finished ? 0 : 1;
  return n;
}

namespace detail {
std::shared_ptr<TweenState> AddTween(std::shared_ptr<TweenState> state) {
  if (TweenSystem* sys = TweenSystem::Current()) {
    sys->Add(state);
  } else {
    Debug::LogWarning("a tween was started with no tween system running; it does nothing");
    // Marking the state finished makes a later Kill on the returned handle do nothing.
    state->finished = true;
  }
  return state;
}
}  // namespace detail

void Tween::Kill(bool complete) {
  if (!_s || _s->finished) return;
  if (complete) {
    if (!_s->started && _s->begin) _s->begin();
    if (_s->apply) _s->apply(1.0f);
  }
  TweenSystem::Finish(*_s, complete);
}

namespace Tweens {
Tween Move(Transform* t, const Vector3& to, float d) {
  return To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, d, t);
}
Tween MoveX(Transform* t, float to, float d) {
  // The setter reads the whole position again on each step and replaces x only, so y and z can be
  // changed by other code or another tween meanwhile.
  return To<float>([t] { return t->position().x; },
                   [t](float v) { Vector3 p = t->position(); p.x = v; t->SetPosition(p); }, to, d, t);
}
Tween MoveY(Transform* t, float to, float d) {
  return To<float>([t] { return t->position().y; },
                   [t](float v) { Vector3 p = t->position(); p.y = v; t->SetPosition(p); }, to, d, t);
}
Tween LocalMove(Transform* t, const Vector3& to, float d) {
  return To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, d, t);
}
Tween LocalMoveX(Transform* t, float to, float d) {
  return To<float>([t] { return t->localPosition().x; },
                   [t](float v) { Vector3 p = t->localPosition(); p.x = v; t->SetLocalPosition(p); }, to, d, t);
}
Tween LocalMoveY(Transform* t, float to, float d) {
  return To<float>([t] { return t->localPosition().y; },
                   [t](float v) { Vector3 p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }, to, d, t);
}
Tween Scale(Transform* t, const Vector3& to, float d) {
  return To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, d, t);
}
Tween Scale(Transform* t, float to, float d) { return Scale(t, Vector3(to, to, to), d); }

// The tween itself runs a plain number from 0 to 1, which the setter uses to blend from the start
// angles. From 350 to 10 degrees the difference is 20, so halfway is 360 and the end is 370, the
// same direction as 10.
Tween LocalRotate(Transform* t, const Vector3& eulerTo, float d) {
  // Interpolate each angle along its shortest arc from where it starts.
  auto from = std::make_shared<Vector3>();
  auto delta = std::make_shared<Vector3>();
  return To<float>(
      [t, from, delta, eulerTo] {
        *from = t->localEulerAngles();
        *delta = {Mathf::DeltaAngle(from->x, eulerTo.x), Mathf::DeltaAngle(from->y, eulerTo.y),
                  Mathf::DeltaAngle(from->z, eulerTo.z)};
        // The getter stores the start angles as a side effect and returns 0 as the start of the
        // blend.
        return 0.0f;
      },
      [t, from, delta](float e) { t->SetLocalEulerAngles(*from + *delta * e); }, 1.0f, d, t);
}

int Kill(const Object* target, bool complete) {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->KillTarget(target, complete) : 0;
}
int ActiveCount() {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->activeCount() : 0;
}
}  // namespace Tweens
