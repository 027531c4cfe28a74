// Text: a label of the user interface. The text (with rich-text tags and
// inline icons, see platform/text.h) is laid out in the object's rectangle:
// wrapped at its width, aligned in it and, with auto-size, shrunk to fit.
// The label's colour is the Graphic colour; sizes are canvas units. A new
// label is centred in its rectangle and is not a raycast target.
#pragma once

#include <string>

#include "platform/runtime/ui/Graphic.h"
#include "platform/text.h"

class Text : public Graphic {
 public:
  static void Reflect(ClassBuilder<Text>& b);

  Text();

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // Everything but the colour (TextStyle::color is ignored: color() is used).
  const TextStyle& style() const { return _style; }
  void SetStyle(const TextStyle& style) { _style = style; }
  float fontSize() const { return _style.fontSize; }
  void SetFontSize(float size) { _style.fontSize = size > 0 ? size : _style.fontSize; }
  TextAnchor alignment() const { return _style.alignment; }
  void SetAlignment(TextAnchor a) { _style.alignment = a; }
  bool wrap() const { return _style.wrap; }
  void SetWrap(bool on) { _style.wrap = on; }
  bool autoSize() const { return _style.autoSize; }
  void SetAutoSize(bool on) { _style.autoSize = on; }
  float minSize() const { return _style.minSize; }
  void SetMinSize(float s) { _style.minSize = s > 0 ? s : _style.minSize; }
  float maxSize() const { return _style.maxSize; }
  void SetMaxSize(float s) { _style.maxSize = s > 0 ? s : _style.maxSize; }
  bool bold() const { return _style.bold; }
  void SetBold(bool on) { _style.bold = on; }
  bool richText() const { return _style.richText; }
  void SetRichText(bool on) { _style.richText = on; }
  float lineSpacing() const { return _style.lineSpacing; }
  void SetLineSpacing(float s) { _style.lineSpacing = s > 0 ? s : 1.0f; }

  // Size the text needs on one line (no wrapping), and its height when
  // wrapped at the rectangle's width; canvas units.
  float preferredWidth() const;
  float preferredHeight() const;
  // The font size used at the last layout (auto-size picks it), canvas units.
  float shownFontSize() const;

  void BuildUiCommands(DrawList& list, const UiDrawContext& ctx) override;

 private:
  std::string _text;
  TextStyle _style;
};
