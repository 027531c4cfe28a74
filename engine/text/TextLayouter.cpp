/*
 * Converts a styled string into positioned runs and icons in pixels. Layout parses the text once,
 * then calls LayoutAt for one pixel size, or for several while it searches for the largest that
 * fits. LayoutAt has LineBuilder split the elements into per-character clusters with a break class
 * and a font face, BreakLines choose cluster ranges for the lines, and ForEachSegment join each
 * range back into runs of one style. Positions are first relative to the line start; alignment is
 * added at the end, when the widest line and the total height are known.
 */
#include "engine/text/TextLayouter.h"

#include <algorithm>
#include <cmath>

#include "engine/text/FontLibrary.h"
#include "engine/text/IconSheet.h"

namespace {

// How a character behaves at a line break.
enum class BreakClass { Space, Chinese, Opening, Closing, Other, Icon, LineBreak };

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The punctuation switch has to come before the range test, because full-width marks such as
// U+FF0C and U+3002 lie inside the ranges and would otherwise become Chinese, with a break allowed
// before them. The first range also takes in kana; Hangul syllables fall through to Other and so
// break only at spaces, like Latin words.
BreakClass ClassOf(char32_t c) {
  if (c == U' ' || c == U'\t' || c == 0x3000) return BreakClass::Space;
  switch (c) {
    // Never at the start of a line.
    case U'，': case U'。': case U'、': case U'！': case U'？': case U'；': case U'：': case U'）':
    case U'」': case U'』': case U'】': case U'〉': case U'》': case U'”': case U'’': case U'…':
    case U'～': case U'·':
    case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']': case U'%':
      return BreakClass::Closing;
    // Never at the end of a line.
    case U'（': case U'「': case U'『': case U'【': case U'〈': case U'《': case U'“': case U'‘':
      return BreakClass::Opening;
    default: break;
  }
  if (InRange(c, 0x2E80, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFF00, 0xFFEF) ||
      InRange(c, 0x20000, 0x2FFFF))
    return BreakClass::Chinese;
  return BreakClass::Other;
}

// The order of the tests decides conflicts: a space wins over everything, and the bans around
// punctuation win over the permission Chinese gives. So a full-width comma stays with the
// character before it and a run of closing marks holds together, while a break may follow the last
// of them. An icon beside Latin text counts as part of the word.
bool CanBreakBefore(BreakClass prev, BreakClass cur) {
  if (cur == BreakClass::Space) return false;  // spaces hang at the end of the line
  if (prev == BreakClass::Space) return true;
  if (cur == BreakClass::Closing || prev == BreakClass::Opening) return false;
  return prev == BreakClass::Chinese || prev == BreakClass::Closing || cur == BreakClass::Chinese ||
         cur == BreakClass::Opening;
}

// One UTF-8 sequence starting at s[i]; bad bytes read as U+FFFD, one at a time.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The lead byte gives the length and each continuation byte adds six bits: C3 A9 has n = 2,
  // starts with cp = 3 and ends as (3 << 6) | 0x29 = 0xE9.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A stray or cut-off lead byte moves i by one, so the caller's loop always advances and the next
  // byte gets its own chance to start a character.
  if (n == 0 || i + n > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < n; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += n;
  return cp;
}

struct Cluster {
  BreakClass cls = BreakClass::Other;
  std::string bytes;  // a character, UTF-8
  int icon = -1;
  int element = 0;  // the RichElement it came from (its style)
  int face = 0;     // the font that has the character (FontLibrary::FaceFor)
};

class LineBuilder {
 public:
  // Keeps references to the fonts and the elements, and clusters point back to their style by
  // element index, so the vector must outlive the builder and stay unchanged.
  LineBuilder(FontLibrary& fonts, const std::vector<RichElement>& elements, int px, float iconSize)
      : _fonts(fonts), _elements(elements), _px(px), _iconSize(iconSize) {
    for (size_t e = 0; e < elements.size(); ++e) {
      const RichElement& el = elements[e];
      if (el.kind == RichElement::Kind::LineBreak) {
        _clusters.push_back({BreakClass::LineBreak, {}, -1, static_cast<int>(e)});
      } else if (el.kind == RichElement::Kind::Icon) {
        _clusters.push_back({BreakClass::Icon, {}, el.icon, static_cast<int>(e)});
      } else {
        for (size_t i = 0; i < el.text.size();) {
          const size_t start = i;
          char32_t cp = DecodeUtf8(el.text, i);
          // Emoji presentation selectors choose colour or text style; one-colour runs have no use for them.
          if (cp == 0xFE0E || cp == 0xFE0F) continue;
          Cluster c{ClassOf(cp), el.text.substr(start, i - start), -1, static_cast<int>(e), fonts.FaceFor(cp)};
          // Replaces the malformed source bytes, so the strings passed on for measuring and
          // drawing hold a proper replacement character.
          if (cp == 0xFFFD && c.bytes != "\xEF\xBF\xBD") c.bytes = "\xEF\xBF\xBD";
          if (cp == U'\t') c.bytes = " ";
          _clusters.push_back(std::move(c));
        }
      }
    }
  }

  int size() const { return static_cast<int>(_clusters.size()); }
  const Cluster& at(int i) const { return _clusters[i]; }

  // Width in pixels of clusters [a, b) drawn on one line.
  float Width(int a, int b) {
    // Measures whole segments instead of adding up characters, the same way LayoutAt sizes its
    // runs, so the breaking decision and the final run widths agree.
    float w = 0;
    ForEachSegment(a, b, [&](const Cluster& first, const std::string& text, bool isIcon) {
      w += isIcon ? _iconSize : static_cast<float>(Measure(first, text));
    });
    return w;
  }

  // End of [a, b) without its trailing spaces (and line break).
  int TrimEnd(int a, int b) const {
    while (b > a && (_clusters[b - 1].cls == BreakClass::Space || _clusters[b - 1].cls == BreakClass::LineBreak)) --b;
    return b;
  }

  // Calls f(firstCluster, text, isIcon) for each run of one style, and for
  // each icon, in order.
  template <class F>
  void ForEachSegment(int a, int b, F&& f) const {
    // This buffer is reused for the next run, so a callback that keeps the text has to copy it.
    std::string text;
    int runStart = -1;
    auto flush = [&] {
      if (runStart >= 0 && !text.empty()) f(_clusters[runStart], text, false);
      text.clear();
      runStart = -1;
    };
    for (int i = a; i < b; ++i) {
      const Cluster& c = _clusters[i];
      if (c.cls == BreakClass::LineBreak) continue;
      if (c.cls == BreakClass::Icon) {
        flush();
        f(c, std::string(), true);
        continue;
      }
      if (runStart >= 0 && !SameStyle(_clusters[runStart], c)) flush();
      if (runStart < 0) runStart = i;
      text += c.bytes;
    }
    flush();
  }

  int Measure(const Cluster& first, const std::string& text) {
    return _fonts.MeasureText(_px, _elements[first.element].bold, text, first.face);
  }
  const RichElement& StyleOf(const Cluster& c) const { return _elements[c.element]; }

 private:
  // Compares styles, not element indices, so neighbouring elements that look alike share a run.
  // The colour matters only when both have one; a face change always splits, since a run is
  // rendered with one font.
  bool SameStyle(const Cluster& x, const Cluster& y) const {
    const RichElement& a = _elements[x.element];
    const RichElement& b = _elements[y.element];
    return x.face == y.face && a.bold == b.bold && a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color);
  }

  FontLibrary& _fonts;
  const std::vector<RichElement>& _elements;
  int _px;
  float _iconSize;
  std::vector<Cluster> _clusters;
};

// Greedy line breaking: whole words while they fit, a word wider than the box
// character by character. Returns [start, end) of each line, trailing spaces
// dropped.
std::vector<std::pair<int, int>> BreakLines(LineBuilder& b, float maxWidth) {
  // With 10 px per character and a 60 px box, "one two six" goes like this: "one two" needs 70, so
  // [0, 3) is closed and the line restarts at 4; "two six" needs 70 as well, giving [4, 7); the
  // last line is [8, 11).
  std::vector<std::pair<int, int>> lines;
  const int n = b.size();
  int lineStart = 0;
  int i = 0;
  auto finish = [&](int end) {
    lines.emplace_back(lineStart, b.TrimEnd(lineStart, end));
  };
  while (i < n) {
    if (b.at(i).cls == BreakClass::LineBreak) {
      finish(i);
      lineStart = ++i;
      continue;
    }
    // The word: content up to the next break opportunity, then its spaces.
    const int wordStart = i;
    int contentEnd = i + 1;
    while (contentEnd < n && b.at(contentEnd).cls != BreakClass::LineBreak &&
           b.at(contentEnd).cls != BreakClass::Space &&
           !CanBreakBefore(b.at(contentEnd - 1).cls, b.at(contentEnd).cls))
      ++contentEnd;
    // Reached only at the start of the text or after a line break, since other spaces are consumed
    // with the word before them. The content becomes empty, which skips the width check, and the
    // loop below still moves past the spaces.
    if (b.at(wordStart).cls == BreakClass::Space) contentEnd = wordStart;  // leading spaces of the text
    int wordEnd = contentEnd;
    while (wordEnd < n && b.at(wordEnd).cls == BreakClass::Space) ++wordEnd;

    // Spaces after the word are left out of the width, so they may hang over the edge without
    // forcing a wrap. The half pixel of tolerance matches the fits test in LayoutAt.
    if (maxWidth > 0 && contentEnd > wordStart && b.Width(lineStart, contentEnd) > maxWidth + 0.5f) {
      if (lineStart < wordStart) {
        finish(wordStart);
        lineStart = wordStart;
      }
      if (b.Width(lineStart, contentEnd) > maxWidth + 0.5f) {
        // At 10 px per character in a 30 px box, "abcdefgh" closes at c = 3 and c = 6, and "gh"
        // stays open for the words that follow. Starting at wordStart + 1 gives every line at
        // least one cluster, even when a single one is wider than the box.
        for (int c = wordStart + 1; c < contentEnd; ++c) {
          if (b.Width(lineStart, c + 1) > maxWidth + 0.5f) {
            finish(c);
            lineStart = c;
          }
        }
      }
    }
    i = wordEnd;
  }
  // Text ending in a line break gets a final empty line, so "a\n" has two. The empty check comes
  // before the last-cluster check because n can be 0, for instance when the text held nothing but
  // presentation selectors, and at(-1) must not be read.
  if (lineStart < n || lines.empty() || b.at(n - 1).cls == BreakClass::LineBreak) finish(n);
  return lines;
}

}  // namespace

TextLayout TextLayouter::Layout(std::string_view text, const TextStyle& style, Vector2 box, float pixelsPerUnit) {
  const float ppu = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1.0f;
  const std::vector<RichElement> elements = RichText::Parse(text, style.richText, _icons.count());
  std::vector<RichElement> styled = elements;
  if (style.bold)
    for (RichElement& e : styled) e.bold = true;
  const Vector2 boxPx(box.x > 0 ? box.x * ppu : 0.0f, box.y > 0 ? box.y * ppu : 0.0f);
  auto toPx = [&](float units) {
    const float v = units * ppu;
    return std::clamp(static_cast<int>(std::lround(std::isfinite(v) ? v : 0.0f)), FontLibrary::kMinPixelSize,
                      FontLibrary::kMaxPixelSize);
  };

  TextLayout result;
  if (!style.autoSize) {
    result = LayoutAt(styled, style, boxPx, toPx(style.fontSize));
  } else {
    // Taking min and max here lets the two limits arrive in either order.
    int lo = toPx(std::min(style.minSize, style.maxSize));
    int hi = toPx(std::max(style.minSize, style.maxSize));
    // Sizes that fit form a prefix of [lo, hi]: find its end.
    TextLayout best = LayoutAt(styled, style, boxPx, lo);
    // When even the smallest size overflows, that layout is returned with fits false.
    if (best.fits) {
      int good = lo;
      while (good < hi) {
        // Rounds up so the range shrinks on every pass; with good = 13 and hi = 14, rounding down
        // would try 13 forever. From 10 to 20 with 14 the largest fit, the trials are 15, 12, 13
        // and 14.
        const int mid = good + (hi - good + 1) / 2;
        TextLayout trial = LayoutAt(styled, style, boxPx, mid);
        if (trial.fits) {
          good = mid;
          best = std::move(trial);
        } else {
          hi = mid - 1;
        }
      }
    }
    result = std::move(best);
  }
  result.pixelsPerUnit = ppu;
  // Reports the size really used after rounding and clamping: 15 units at 1.5 pixels per unit is
  // 22.5, rounded to 23 px, or about 15.33 units.
  result.fontSize = result.pixelSize / ppu;
  return result;
}

TextLayout TextLayouter::LayoutAt(const std::vector<RichElement>& elements, const TextStyle& style, Vector2 boxPx,
                                  int px) {
  TextLayout out;
  out.pixelSize = px;
  out.hasFont = _fonts.hasFont();
  const FontLibrary::Metrics m = _fonts.MetricsOf(px, style.bold);
  // Without a font, icons keep the room they would have had.
  out.lineHeight = out.hasFont ? m.height : static_cast<int>(std::lround(px * 1.2f));
  const float skip = out.hasFont ? static_cast<float>(m.lineSkip) : static_cast<float>(out.lineHeight);
  out.lineStep = skip * (style.lineSpacing > 0 ? style.lineSpacing : 1.0f);
  const float iconSize = static_cast<float>(out.lineHeight);

  // Empty text has no lines, so it must leave before the height formula, which assumes at least
  // one.
  if (elements.empty()) {
    out.boxSize = boxPx;
    return out;
  }
  LineBuilder builder(_fonts, elements, px, iconSize);
  // Zero turns width checks off in BreakLines, leaving only explicit line breaks.
  const float maxWidth = style.wrap ? boxPx.x : 0.0f;
  const std::vector<std::pair<int, int>> lines = BreakLines(builder, maxWidth);

  out.lineCount = static_cast<int>(lines.size());
  float widest = 0;
  for (int li = 0; li < out.lineCount; ++li) {
    float pen = 0;
    builder.ForEachSegment(lines[li].first, lines[li].second, [&](const Cluster& first, const std::string& text,
                                                                  bool isIcon) {
      const RichElement& st = builder.StyleOf(first);
      if (isIcon) {
        LaidIcon icon;
        icon.index = first.icon;
        icon.x = pen;
        icon.size = iconSize;
        icon.line = li;
        out.icons.push_back(icon);
        pen += iconSize;
        return;
      }
      if (!out.hasFont) return;
      LaidRun run;
      run.text = text;
      run.bold = st.bold;
      run.face = first.face;
      run.baselineShift = _fonts.BaselineShift(out.pixelSize, st.bold, first.face);
      run.hasColor = st.hasColor;
      run.color = st.color;
      run.x = pen;
      run.width = builder.Measure(first, text);
      run.line = li;
      pen += static_cast<float>(run.width);
      out.runs.push_back(std::move(run));
    });
    out.lineWidths.push_back(pen);
    widest = std::max(widest, pen);
  }
  // The last line adds its height, not a full step: three lines of height 20 and step 24 make 2 *
  // 24 + 20 = 68.
  const float contentHeight = (out.lineCount - 1) * out.lineStep + out.lineHeight;
  out.contentSize = {widest, contentHeight};
  out.boxSize = {boxPx.x > 0 ? boxPx.x : widest, boxPx.y > 0 ? boxPx.y : contentHeight};
  // The width is tested even when wrapping is off, so auto-size can still shrink a long single
  // line into its box.
  out.fits = (boxPx.x <= 0 || widest <= boxPx.x + 0.5f) && (boxPx.y <= 0 || contentHeight <= boxPx.y + 0.5f);

  // Whole-pixel offsets keep glyph textures sharp when drawn one to one.
  const float column = TextAnchorColumn(style.alignment);
  const float top = std::round((out.boxSize.y - contentHeight) * TextAnchorRow(style.alignment));
  // In an unbounded box the widest line sets the width, so shorter lines are aligned against it.
  auto lineX = [&](int line) { return std::round((out.boxSize.x - out.lineWidths[line]) * column); };
  auto lineY = [&](int line) { return top + std::round(line * out.lineStep); };
  for (LaidRun& r : out.runs) {
    r.x += lineX(r.line);
    r.y = lineY(r.line) + static_cast<float>(r.baselineShift);
  }
  for (LaidIcon& i : out.icons) {
    i.x += lineX(i.line);
    i.y = lineY(i.line);
  }
  return out;
}
