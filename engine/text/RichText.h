// RichText: splits a label's string into styled text, inline icons and line
// breaks (the tags are listed in platform/text.h). Pure string work, no fonts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"

struct RichElement {
  enum class Kind { Text, Icon, LineBreak };
  Kind kind = Kind::Text;
  std::string text;  // Text: UTF-8, never empty
  int icon = -1;     // Icon: index in the icon sheet
  bool bold = false;
  bool hasColor = false;  // false: the label's own colour
  Color color;

  bool operator==(const RichElement&) const = default;
};

namespace RichText {
// `rich` false takes every character literally (only "\n" still breaks).
// Icon tags name indices 0 to iconCount - 1; others stay plain text.
// Neighbouring text of the same style comes out as one element.
std::vector<RichElement> Parse(std::string_view text, bool rich, int iconCount);

// The text with every tag that Parse would honour removed (icons dropped).
std::string StripTags(std::string_view text, int iconCount);
}  // namespace RichText
