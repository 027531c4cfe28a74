// Tweens: a value driven from where it is to a target over a duration, with a
// start delay, an ease and a completion callback. Tweens run on scaled time
// unless asked otherwise, start from the value they find when their delay is
// over, and die silently with their target object.
//
//   Tweens::LocalMoveY(panel->transform(), 2.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::To<int>([&] { return shown; }, [&](int v) { shown = v; }, 250, 1.0f, this);
#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// The eased fraction of t in [0, 1] (back and elastic eases overshoot).
float Evaluate(Ease ease, float t);

namespace detail {
struct TweenState {
  Ref<Object> target;
  bool hasTarget = false;
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false, finished = false;
  std::function<void()> begin;          // captures the start value
  std::function<void(float)> apply;     // eased fraction -> value
  std::function<void()> onComplete;
};
std::shared_ptr<TweenState> AddTween(std::shared_ptr<TweenState> state);
}  // namespace detail

// A handle to a running tween; setters return the handle for chaining.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : _s(std::move(s)) {}

  Tween& SetDelay(float seconds) { if (_s) _s->delay = seconds; return *this; }
  Tween& SetEase(Ease ease) { if (_s) _s->ease = ease; return *this; }
  Tween& OnComplete(std::function<void()> fn) { if (_s) _s->onComplete = std::move(fn); return *this; }
  // true: run on real time, through pauses.
  Tween& SetUpdate(bool ignoreTimeScale) { if (_s) _s->unscaled = ignoreTimeScale; return *this; }

  bool IsActive() const { return _s && !_s->finished; }
  // Stops where it is; `complete` jumps to the end and runs the callback.
  void Kill(bool complete = false);

 private:
  std::shared_ptr<detail::TweenState> _s;
};

namespace Tweens {
// A value of any type that lerps (float, Vector2/3, Color) or an int (stepped:
// rounded at every update). `target` ties the tween's life to an object.
template <class T>
Tween To(std::function<T()> get, std::function<void(T)> set, T to, float duration, const Object* target = nullptr);

Tween Move(Transform* t, const Vector3& to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, const Vector3& to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween Scale(Transform* t, const Vector3& to, float duration);
Tween Scale(Transform* t, float to, float duration);
// Each Euler angle turns the short way round to its target.
Tween LocalRotate(Transform* t, const Vector3& eulerTo, float duration);

// Any component with color()/SetColor(Color): sprites, images, labels.
template <class C> Tween ColorTo(C* c, const Color& to, float duration) {
  return To<Color>([c] { return c->color(); }, [c](Color v) { c->SetColor(v); }, to, duration, c);
}
template <class C> Tween Fade(C* c, float alpha, float duration) {
  return To<float>([c] { return c->color().a; }, [c](float a) { c->SetColor(c->color().WithAlpha(a)); }, alpha,
                   duration, c);
}
// Any component with fillAmount()/SetFillAmount(float): images.
template <class C> Tween FillAmount(C* c, float to, float duration) {
  return To<float>([c] { return c->fillAmount(); }, [c](float v) { c->SetFillAmount(v); }, to, duration, c);
}

// Kills every tween tied to `target`; returns how many.
int Kill(const Object* target, bool complete = false);
int ActiveCount();
}  // namespace Tweens

// ---- implementation of the template
namespace detail {
template <class T> T LerpValue(const T& a, const T& b, float t) { return a + (b - a) * t; }
template <> inline int LerpValue<int>(const int& a, const int& b, float t) {
  return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
}
template <> inline Color LerpValue<Color>(const Color& a, const Color& b, float t) { return Mathf::LerpColor(a, b, t); }
}  // namespace detail

template <class T>
Tween Tweens::To(std::function<T()> get, std::function<void(T)> set, T to, float duration, const Object* target) {
  auto s = std::make_shared<detail::TweenState>();
  s->duration = duration;
  if (target) {
    s->target = const_cast<Object*>(target);
    s->hasTarget = true;
  }
  auto from = std::make_shared<T>();
  s->begin = [get, from] { *from = get(); };
  s->apply = [set, from, to](float e) { set(detail::LerpValue<T>(*from, to, e)); };
  return Tween(detail::AddTween(std::move(s)));
}
