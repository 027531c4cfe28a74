// TextLayouter: turns a label's string and style into a TextLayout — rich-text
// parsing, line breaking (Chinese between characters, Latin at spaces), the
// auto-size search and alignment. Needs fonts for widths, no window.
#pragma once

#include <string_view>

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "platform/text.h"

class FontLibrary;
class IconSheet;

class TextLayouter {
 public:
  TextLayouter(FontLibrary& fonts, const IconSheet& icons) : _fonts(fonts), _icons(icons) {}

  // `box` is in label units; a side of 0 (or less) is unbounded: the width
  // then never wraps and the height never limits. `pixelsPerUnit` maps label
  // units to the pixels the text is drawn at (the canvas scale; 1 / world
  // units per pixel for world labels).
  TextLayout Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelsPerUnit);

 private:
  TextLayout LayoutAt(const std::vector<RichElement>& elements, const TextStyle& style, Vector2 boxPx, int px);

  FontLibrary& _fonts;
  const IconSheet& _icons;
};
