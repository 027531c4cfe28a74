// Graphic: the base of what a canvas draws (Image, Text). It has a colour, a
// tint that colour transitions fade (a button's normal, highlighted, pressed
// and disabled colours), and says whether pointer presses stop on it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;
class DrawList;
class RectTransform;
struct UiDrawContext;

class Graphic : public Component {
 public:
  static void Reflect(ClassBuilder<Graphic>& b);

  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  // Alpha alone (fades).
  void SetAlpha(float a) { _color.a = a; }

  // Presses on the rectangle stop here (and reach the control it belongs to)
  // instead of going through to what lies below. Images: on; texts: off.
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  // Fades the tint (which multiplies the colour) to `target` over `duration`
  // seconds of real time, so it also runs while the game is paused; 0 or
  // less sets it at once.
  void CrossFadeColor(const Color& target, float duration);
  // The tint at this moment, and where it is going.
  Color currentTint() const;
  const Color& targetTint() const { return _tintTo; }
  // What is drawn: colour × tint.
  Color drawnColor() const { return _color * currentTint(); }

  RectTransform* rectTransform() const;

  // Engine side: appends this graphic's commands. Called by the canvas for
  // live graphics in hierarchy order.
  virtual void BuildUiCommands(DrawList& list, const UiDrawContext& ctx) = 0;

 protected:
  Graphic() = default;

 private:
  Color _color = Color::White();
  bool _raycastTarget = true;
  Color _tintFrom = Color::White();
  Color _tintTo = Color::White();
  double _fadeStart = 0;  // unscaled seconds
  float _fadeDuration = 0;
};
