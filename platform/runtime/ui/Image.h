// Image: a flat vector shape filling its rectangle (a box, a rounded box, an
// ellipse, or an icon of the icon sheet), with an optional vertical gradient
// and outline, and a fill amount for bars, curtains and countdown rings.
//
// Fill (fillMethod other than None) shows fillAmount (0 to 1) of the shape:
//   Horizontal  from the left edge (fillOrigin 0) or the right (1)
//   Vertical    from the bottom (fillOrigin 0) or the top (1)
//   Radial360   a sweep about the centre starting at the top (fillOrigin 0),
//               right (1), bottom (2) or left (3), clockwise unless
//               fillClockwise is false
// Icons are not filled: they show whole above 0 and not at 0.
#pragma once

#include "platform/runtime/ui/Graphic.h"

enum class ImageShape { Box, RoundedBox, Ellipse, Icon };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  static void Reflect(ClassBuilder<Image>& b);

  ImageShape shape() const { return _shape; }
  void SetShape(ImageShape s) { _shape = s; }
  // RoundedBox corner radius, canvas units (clamped to half the shorter side).
  float cornerRadius() const { return _cornerRadius; }
  void SetCornerRadius(float r) { _cornerRadius = r < 0 ? 0 : r; }
  // Icon: index in the icon sheet, drawn as large as fits, centred, in its own
  // colours multiplied by the drawn colour. An unknown index draws nothing.
  int icon() const { return _icon; }
  void SetIcon(int index) { _icon = index; }

  // The colour from bottom to top becomes gradientBottom to gradientTop
  // (multiplied by the drawn colour).
  bool useGradient() const { return _useGradient; }
  void SetUseGradient(bool on) { _useGradient = on; }
  const Color& gradientTop() const { return _gradientTop; }
  void SetGradientTop(const Color& c) { _gradientTop = c; }
  const Color& gradientBottom() const { return _gradientBottom; }
  void SetGradientBottom(const Color& c) { _gradientBottom = c; }
  // Outline centred on the edge of the whole shape, canvas units; 0 draws none.
  float outlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float w) { _outlineWidth = w < 0 ? 0 : w; }
  const Color& outlineColor() const { return _outlineColor; }
  void SetOutlineColor(const Color& c) { _outlineColor = c; }

  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  // 0 (nothing) to 1 (the whole shape); clamped.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float a) { _fillAmount = Mathf::Clamp01(a); }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin < 0 ? 0 : origin; }
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool cw) { _fillClockwise = cw; }

  void BuildUiCommands(DrawList& list, const UiDrawContext& ctx) override;

 private:
  ImageShape _shape = ImageShape::Box;
  float _cornerRadius = 16;
  int _icon = 0;
  bool _useGradient = false;
  Color _gradientTop = Color::White();
  Color _gradientBottom = Color::White();
  float _outlineWidth = 0;
  Color _outlineColor = Color::Black();
  FillMethod _fillMethod = FillMethod::None;
  float _fillAmount = 1;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
};
