/*
 * Fades a graphic's tint over unscaled time. No per-frame update is needed: the tint is computed
 * from the clock when asked for.
 */
#include "platform/runtime/ui/Graphic.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/runtime/ui/RectTransform.h"

void Graphic::Reflect(ClassBuilder<Graphic>& b) {
  b.Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
  // Starting from the tint at this moment keeps a fade that interrupts another from jumping.
  _tintFrom = currentTint();
  _tintTo = target;
  _fadeStart = Time::unscaledTime();
  _fadeDuration = duration > 0 ? duration : 0;
}

Color Graphic::currentTint() const {
  if (_fadeDuration <= 0) return _tintTo;
  const double t = (Time::unscaledTime() - _fadeStart) / _fadeDuration;
  // A clock reading before the start also gives the target, so the blend never runs outside its
  // ends.
  if (t >= 1 || t < 0) return _tintTo;
  return Mathf::LerpColor(_tintFrom, _tintTo, static_cast<float>(t));
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
