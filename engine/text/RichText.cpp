/*
 * Turns a marked-up string into a flat list of text, icon and line break elements. Parser walks
 * the string once, collecting plain characters in `_pending`; a tag it accepts first flushes that
 * text with the style in force so far and then changes the style or adds an icon. A tag it refuses
 * stays in the output as ordinary characters. StripTags runs the same parser, so both agree on
 * what counts as a tag.
 */
#include "engine/text/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};
constexpr std::array<NamedColor, 9> kNamedColors = {{
    {"white", Color::RGB8(255, 255, 255)},
    {"black", Color::RGB8(0, 0, 0)},
    {"red", Color::RGB8(255, 0, 0)},
    {"green", Color::RGB8(0, 255, 0)},
    {"blue", Color::RGB8(0, 0, 255)},
    {"yellow", Color::RGB8(255, 235, 4)},
    {"orange", Color::RGB8(255, 128, 0)},
    {"purple", Color::RGB8(160, 32, 240)},
    {"grey", Color::RGB8(128, 128, 128)},
}};

// Takes a hex colour or a lower-case name, bare or in matching quotes. The size test keeps a lone
// quote from being read as both ends.
bool ParseColorValue(std::string_view v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    // FromHex takes a C string, and a view need not end in a null, so the text is copied.
    std::string hex(v);
    return Color::FromHex(hex.c_str(), out);
  }
  for (const NamedColor& n : kNamedColors)
    if (n.name == v) {
      out = n.color;
      return true;
    }
  return false;
}

bool ParseIndex(std::string_view v, int& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  // Six digits give at most 999999, which fits an int, and the digit test below refuses signs and
  // spaces.
  if (v.empty() || v.size() > 6) return false;
  for (char c : v)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  auto res = std::from_chars(v.data(), v.data() + v.size(), out);
  return res.ec == std::errc();
}

class Parser {
 public:
  Parser(bool rich, int iconCount) : _rich(rich), _iconCount(iconCount) {}

  std::vector<RichElement> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        Flush();
        RichElement br;
        br.kind = RichElement::Kind::LineBreak;
        _out.push_back(br);
        ++i;
        continue;
      }
      // Dropped, so a carriage return and newline pair yields a single line break.
      if (c == '\r') {
        ++i;
        continue;
      }
      if (c == '<' && _rich) {
        size_t close = s.find('>', i + 1);
        // A tag never spans a line or another '<'.
        size_t stop = s.find_first_of("<\n", i + 1);
        // In "1 < 2 < 3 >" the first '<' meets another one before the '>', so it cannot open a tag
        // and stays text.
        if (close != std::string_view::npos && (stop == std::string_view::npos || stop > close) &&
            ApplyTag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      _pending.push_back(c);
      ++i;
    }
    Flush();
    return std::move(_out);
  }

 private:
  bool bold() const { return _boldDepth > 0; }

  // True when `tag` (the text between '<' and '>') is one we honour.
  bool ApplyTag(std::string_view tag) {
    if (tag == "b") {
      Flush();
      ++_boldDepth;
      return true;
    }
    if (tag == "/b") {
      // A closing tag with nothing open is refused and stays visible as text.
      if (_boldDepth == 0) return false;
      Flush();
      --_boldDepth;
      return true;
    }
    if (tag == "/color") {
      if (_colors.empty()) return false;
      Flush();
      _colors.pop_back();
      return true;
    }
    if (tag.substr(0, 6) == "color=") {
      Color c;
      if (!ParseColorValue(tag.substr(6), c)) return false;
      Flush();
      _colors.push_back(c);
      return true;
    }
    if (tag.substr(0, 7) == "sprite=") {
      int index = 0;
      // Gaps in the sheet pass this test, as it checks the range and not whether the icon has
      // shapes.
      if (!ParseIndex(tag.substr(7), index) || index < 0 || index >= _iconCount) return false;
      Flush();
      RichElement e;
      e.kind = RichElement::Kind::Icon;
      e.icon = index;
      e.bold = bold();
      e.hasColor = !_colors.empty();
      if (e.hasColor) e.color = _colors.back();
      _out.push_back(e);
      return true;
    }
    return false;
  }

  void Flush() {
    if (_pending.empty()) return;
    RichElement e;
    e.kind = RichElement::Kind::Text;
    e.bold = bold();
    e.hasColor = !_colors.empty();
    if (e.hasColor) e.color = _colors.back();
    // Joins text whose style did not change after all: an empty bold pair between "a" and "b"
    // still gives one element "ab".
    if (!_out.empty()) {
      RichElement& last = _out.back();
      if (last.kind == RichElement::Kind::Text && last.bold == e.bold && last.hasColor == e.hasColor &&
          (!e.hasColor || last.color == e.color)) {
        last.text += _pending;
        _pending.clear();
        return;
      }
    }
    e.text = std::move(_pending);
    // A moved-from string has no specified content, so it is emptied explicitly before more text
    // is collected.
    _pending.clear();
    _out.push_back(std::move(e));
  }

  bool _rich;
  int _iconCount;
  // A depth and not a flag, so text after an inner closing tag stays bold while an outer tag is
  // open.
  int _boldDepth = 0;
  std::vector<Color> _colors;
  std::string _pending;
  std::vector<RichElement> _out;
};

}  // namespace

namespace RichText {

std::vector<RichElement> Parse(std::string_view text, bool rich, int iconCount) {
  return Parser(rich, iconCount).Run(text);
}

std::string StripTags(std::string_view text, int iconCount) {
  std::string out;
  for (const RichElement& e : Parse(text, true, iconCount)) {
    if (e.kind == RichElement::Kind::Text) out += e.text;
    else if (e.kind == RichElement::Kind::LineBreak) out += '\n';
  }
  return out;
}

}  // namespace RichText
