// Text: the look of a label (size, colour, alignment, wrapping, auto-size, rich
// text with inline icons), measuring text, and TextMesh, a label in the world.
// User-interface labels (Text in platform/runtime/ui/) use the same TextStyle.
//
// Rich text (on unless TextStyle::richText is false):
//   <sprite=N>            icon N of the icon sheet, as tall as a line
//                         ("<sprite=3>" is the coin, "<sprite=4>" the advert)
//   <color=#RRGGBB>…</color>, <color=#RRGGBBAA>…</color>, <color=red>…</color>
//   <b>…</b>              bold
// A tag that is unknown, malformed, unclosed-by-mistake ("</b>" without "<b>")
// or names an icon the sheet does not have is drawn as the plain text it is.
// "\n" starts a new line. Chinese text may break between any two characters,
// other text at spaces; a word wider than the box breaks where it must.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/math.h"
#include "platform/runtime/render/Renderer.h"

template <class C>
class ClassBuilder;

// Where the text block sits in its box: row (upper, middle, lower) and column
// (left, center, right).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 0.5 centre, 1 right (and top, middle, bottom for the row).
inline float TextAnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float TextAnchorRow(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

struct TextStyle {
  // Em size in the label's units: canvas units for user-interface labels (1080
  // per screen height at the reference resolution), world units for TextMesh.
  float fontSize = 36;
  // Colour of text outside <color> tags; its alpha also fades coloured runs and icons.
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Break lines at the box width. Off: only "\n" breaks.
  bool wrap = true;
  // Use the largest size from minSize to maxSize (label units) at which the text
  // fits its box; fontSize is then ignored. Nothing fits: minSize, overflowing.
  bool autoSize = false;
  float minSize = 10;
  float maxSize = 72;
  bool bold = false;
  bool richText = true;
  // Distance between baselines, as a multiple of the font's own line distance.
  float lineSpacing = 1.0f;

  bool operator==(const TextStyle&) const = default;
};

namespace TextMeasure {
// Size of `text` in the units of style.fontSize, laid out in a box `maxWidth`
// wide (0: no limit, lines end only at "\n"); inline icons count in the width.
// With no font available only the icons take room. Needs the text engine to
// be running (the executable and the tests start it); (0, 0) otherwise.
Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
// Width of the text on one line (no wrapping).
inline float Width(std::string_view text, const TextStyle& style) { return Measure(text, style, 0).x; }
}  // namespace TextMeasure

// A label drawn in the world (prices over the menu's band members, signs in a
// level). Units are world units.
class TextMesh : public Renderer {
 public:
  static void Reflect(ClassBuilder<TextMesh>& b);

  TextMesh();

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const TextStyle& style() const { return _style; }
  void SetStyle(const TextStyle& style) { _style = style; }
  float fontSize() const { return _style.fontSize; }
  void SetFontSize(float size) { _style.fontSize = size > 0 ? size : _style.fontSize; }
  const Color& color() const { return _style.color; }
  void SetColor(const Color& c) { _style.color = c; }
  TextAnchor alignment() const { return _style.alignment; }
  void SetAlignment(TextAnchor a) { _style.alignment = a; }

  // Zero (the default): the text takes the room it needs and `alignment` says
  // which point of the block sits on the object's position (MiddleCenter:
  // centred on it). Otherwise a box of this size, centred on the object, that
  // the text wraps, aligns and auto-sizes in.
  Vector2 boxSize() const { return _boxSize; }
  void SetBoxSize(Vector2 size);

  // Size of the laid-out text in world units (before the object's scale).
  Vector2 preferredSize() const;

  void BuildDrawCommands(DrawList& list, const RenderView& view) override;

 private:
  std::string _text;
  TextStyle _style;
  Vector2 _boxSize{0, 0};
};

// Registers TextAnchor and TextMesh with the type registry (scene data).
// Safe to call more than once.
void RegisterTextComponents();
