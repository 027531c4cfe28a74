// Text layout: rich-text parsing, icon widths, wrapping of Chinese and Latin
// text, auto-size, alignment and the layout cache, with the real font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/text/TextSystem.h"
#include "platform/text.h"

namespace {

// Checks the numbers a layout reports: runs, icons, lines, sizes and whether the text fits.
// Strings go through the fixture's TextSystem at one pixel per unit, and expected widths come from
// the same font library's MeasureText, so the tests hold no fixed glyph widths. The size 36 passed
// there is the default size of TextStyle, and the two must stay equal. Parsing is also tested
// directly, and the cache is watched through a count of layouts done.
const std::string kLayoutIcons = std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json";

// GoogleTest builds a new fixture for each test, so cached layouts, counters and a call to
// SetCachesEnabled do not carry over to the next one.
class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : text({"", true, kLayoutIcons}) {}

  // Layout at one pixel per unit.
  const TextLayout& Lay(const std::string& s, const TextStyle& style, Vector2 box = {0, 0}) {
    // A zero in the box means no limit in that direction: a zero width never wraps, and a zero
    // height does not stop the text from fitting.
    return text.Layout(s, style, box, 1.0f);
  }
  float Width(const std::string& s, int size = 36) {
    TextStyle st;
    st.fontSize = static_cast<float>(size);
    return Lay(s, st).contentSize.x;
  }
  // Text of each line, runs joined.
  static std::vector<std::string> Lines(const TextLayout& l) {
    // Runs are gathered by their line number. Icons add nothing, so a line holding only icons
    // comes out as an empty string.
    std::vector<std::string> out(l.lineCount);
    for (const LaidRun& r : l.runs) out[r.line] += r.text;
    return out;
  }

  TextSystem text;
};

TEST_F(TextLayoutTest, TheGameFontIsFoundWithChineseGlyphs) {
  EXPECT_TRUE(text.fonts().hasFont());
  EXPECT_TRUE(text.fonts().hasChinese()) << text.fonts().problem();
  EXPECT_TRUE(text.fonts().problem().empty()) << text.fonts().problem();
  // Other tests write <sprite=3> and <sprite=4>, so the coin and the advert must keep these
  // indices in the sheet.
  EXPECT_TRUE(text.icons().Has(3));
  EXPECT_EQ(text.icons().IndexOf("coin"), 3);
  EXPECT_EQ(text.icons().IndexOf("advert"), 4);
}

TEST_F(TextLayoutTest, IconsCountInTheWidthAsOneLineHeightEach) {
  TextStyle st;
  const TextLayout& coin = Lay("<sprite=3>", st);
  // An icon is a square as high as the line, so this one number serves as its width in the sums
  // below.
  const float icon = static_cast<float>(coin.lineHeight);
  ASSERT_GT(icon, 30.0f);
  EXPECT_EQ(coin.contentSize.x, icon);
  ASSERT_EQ(coin.icons.size(), 1u);
  EXPECT_EQ(coin.icons[0].index, 3);
  EXPECT_TRUE(coin.runs.empty());

  struct Case {
    std::string rich, plain;
    int icons;
  };
  const std::vector<Case> cases = {
      {"500 <sprite=3>", "500 ", 1},
      {"200<sprite=3>", "200", 1},
      {"1/3 <sprite=4>", "1/3 ", 1},
      {"Get <sprite=4>", "Get ", 1},
      {"<sprite=3><sprite=4>", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rich);
    // The plain part measured with its trailing space, as it sits before the icon.
    const float plain = c.plain.empty() ? 0.0f : text.fonts().MeasureText(36, false, c.plain);
    // "500 <sprite=3>" must be as wide as "500 " plus one line height, and two icons alone as wide
    // as two line heights. The space before an icon counts.
    EXPECT_FLOAT_EQ(Width(c.rich), plain + c.icons * icon);
  }
  // The icon sits after the text, on the same line.
  const TextLayout& price = Lay("500 <sprite=3>", st);
  ASSERT_EQ(price.icons.size(), 1u);
  EXPECT_EQ(price.icons[0].x, text.fonts().MeasureText(36, false, "500 "));
  EXPECT_EQ(price.icons[0].y, 0.0f);
  EXPECT_EQ(price.icons[0].size, icon);
}

// A tag either takes effect and vanishes from the text or is shown letter for letter; nothing is
// silently dropped.
TEST_F(TextLayoutTest, TagsThatAreNotHonouredStayPlainText) {
  struct Case {
    std::string input;
    std::string shown;  // the text drawn, icons left out
    int icons;
  };
  // An unclosed colour tag is honoured to the end of the text, but a closing tag with no opening
  // one is literal. In "<<sprite=3>>" only the inner tag counts, which leaves "<>" and one icon.
  const std::vector<Case> cases = {
      {"<foo>bar", "<foo>bar", 0},
      {"a </b> b", "a </b> b", 0},
      {"<sprite=99>", "<sprite=99>", 0},
      {"<sprite=>", "<sprite=>", 0},
      {"<sprite=-1>x", "<sprite=-1>x", 0},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", 0},
      {"<color=#FF0000>red", "red", 0},
      {"x</color>", "x</color>", 0},
      {"<b unclosed", "<b unclosed", 0},
      {"a < b > c", "a < b > c", 0},
      {"<<sprite=3>>", "<>", 1},
      {"价格 <sprite=3", "价格 <sprite=3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The parser gets the number of icons as its bound, which is why <sprite=99> stays text.
    std::vector<RichElement> el = RichText::Parse(c.input, true, text.icons().count());
    std::string shown;
    int icons = 0;
    for (const RichElement& e : el) {
      if (e.kind == RichElement::Kind::Text) shown += e.text;
      if (e.kind == RichElement::Kind::Icon) ++icons;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(icons, c.icons);
  }
  // A literal tag measures as the same characters with rich text off.
  TextStyle plain;
  plain.richText = false;
  EXPECT_EQ(Width("<foo>bar"), Lay("<foo>bar", plain).contentSize.x);
  EXPECT_EQ(Lay("<sprite=3>", plain).icons.size(), 0u);
}

TEST_F(TextLayoutTest, ColourAndBoldSplitRunsAndKeepTheirStyle) {
  TextStyle st;
  const TextLayout& l = Lay("Get <color=#FFD700>500</color> <b>now</b>", st);
  // The space between </color> and <b> has neither style, so it forms a run of its own and makes
  // four.
  ASSERT_EQ(l.runs.size(), 4u);
  EXPECT_EQ(l.runs[0].text, "Get ");
  EXPECT_FALSE(l.runs[0].hasColor);
  EXPECT_EQ(l.runs[1].text, "500");
  EXPECT_TRUE(l.runs[1].hasColor);
  // The hex pairs FF, D7 and 00 are 255, 215 and 0.
  EXPECT_EQ(l.runs[1].color, Color::RGB8(255, 215, 0));
  EXPECT_EQ(l.runs[2].text, " ");
  EXPECT_EQ(l.runs[3].text, "now");
  EXPECT_TRUE(l.runs[3].bold);
  // Runs follow each other without gaps.
  for (size_t i = 1; i < l.runs.size(); ++i) EXPECT_EQ(l.runs[i].x, l.runs[i - 1].x + l.runs[i - 1].width);
  // Bold may be as wide as regular, or narrower by less than a pixel, as the font need not widen
  // its bold glyphs.
  EXPECT_GT(text.fonts().MeasureText(36, true, "now"), text.fonts().MeasureText(36, false, "now") - 1);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersAndLatinAtSpaces) {
  TextStyle st;
  const float han = static_cast<float>(text.fonts().MeasureText(36, false, "关"));
  // Room for three and a half characters.
  const TextLayout& cjk = Lay("关卡关卡关卡关卡", st, {han * 3.5f, 0});
  // Three characters take 3 of the 3.5 widths and a fourth would need 4, so eight characters split
  // into 3, 3 and 2.
  EXPECT_EQ(Lines(cjk), (std::vector<std::string>{"关卡关", "卡关卡", "关卡"}));
  EXPECT_TRUE(cjk.fits);

  // Closing punctuation never starts a line.
  const TextLayout& punct = Lay("关卡关，卡", st, {han * 3.5f, 0});
  // Filling the first line would leave the comma to start the second. The character before it
  // moves down too, giving 2 and 3.
  EXPECT_EQ(Lines(punct), (std::vector<std::string>{"关卡", "关，卡"}));

  const float room = static_cast<float>(text.fonts().MeasureText(36, false, "Not Enough"));
  const TextLayout& latin = Lay("Not Enough Coin <sprite=3>", st, {room + 2, 0});
  // The space at the break is dropped, while the one after "Coin" stays because an icon follows it
  // on the line.
  EXPECT_EQ(Lines(latin), (std::vector<std::string>{"Not Enough", "Coin "}));
  ASSERT_EQ(latin.icons.size(), 1u);
  EXPECT_EQ(latin.icons[0].line, 1);
  for (float w : latin.lineWidths) EXPECT_LE(w, room + 2);
  EXPECT_EQ(latin.lineCount, 2);
  // The last line counts with its full height and the one before it with the step between lines.
  EXPECT_FLOAT_EQ(latin.contentSize.y, latin.lineStep + latin.lineHeight);

  // Mixed: Latin words stay whole next to Chinese.
  const TextLayout& mixed = Lay("解锁于 Lv.10", st, {han * 4.2f, 0});
  // The three Chinese characters leave about 1.2 widths, too little for "Lv.10", which moves down
  // whole instead of being split.
  EXPECT_EQ(Lines(mixed), (std::vector<std::string>{"解锁于", "Lv.10"}));

  // A word longer than the box breaks where it must; an explicit newline always breaks.
  const float narrow = static_cast<float>(text.fonts().MeasureText(36, false, "WWW"));
  const TextLayout& longWord = Lay("WWWWWWW", st, {narrow + 1, 0});
  EXPECT_EQ(Lines(longWord), (std::vector<std::string>{"WWW", "WWW", "W"}));
  EXPECT_EQ(Lines(Lay("关卡\n12", st)), (std::vector<std::string>{"关卡", "12"}));

  // No wrapping: one line however narrow the box, and it says it does not fit.
  TextStyle noWrap;
  noWrap.wrap = false;
  const TextLayout& one = Lay("Not Enough Coin", noWrap, {room, 0});
  EXPECT_EQ(one.lineCount, 1);
  // The box is only as wide as "Not Enough", so the single line overflows it.
  EXPECT_FALSE(one.fits);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
  TextStyle st;
  st.autoSize = true;
  st.minSize = 10;
  st.maxSize = 80;
  const Vector2 box{300, 60};
  for (const std::string s : {"Not Enough Coin <sprite=3>", "解锁英雄于 lv.10 !", "已选择"}) {
    SCOPED_TRACE(s);
    const TextLayout& l = Lay(s, st, box);
    EXPECT_TRUE(l.fits);
    EXPECT_LE(l.contentSize.x, box.x + 0.5f);
    EXPECT_LE(l.contentSize.y, box.y + 0.5f);
    const int chosen = l.pixelSize;
    EXPECT_GE(chosen, 10);
    EXPECT_LE(chosen, 80);
    // Proves the choice is the largest: if 30 was chosen, 31 at a fixed size must not fit. At 80
    // the style's limit stopped the search, so there is no larger size to try.
    if (chosen < 80) {
      TextStyle bigger = st;
      bigger.autoSize = false;
      bigger.fontSize = static_cast<float>(chosen + 1);
      EXPECT_FALSE(Lay(s, bigger, box).fits) << "size " << chosen + 1 << " fits too";
    }
  }
  // A short text in a big box grows to the largest size.
  EXPECT_EQ(Lay("OK", st, {1000, 1000}).pixelSize, 80);
  // Nothing fits: the smallest size, overflowing.
  const TextLayout& tiny = Lay("WWWWWWWWWWWWWWWWWWWW", st, {20, 5});
  // The search stops at minSize and reports the overflow through fits rather than shrinking
  // further.
  EXPECT_EQ(tiny.pixelSize, 10);
  EXPECT_FALSE(tiny.fits);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsBox) {
  TextStyle st;
  const Vector2 box{400, 200};
  struct Case {
    TextAnchor anchor;
    // The share of the free space that lies left of and above the text. In a 400 wide box, text
    // 100 wide leaves 300, so 0, 0.5 and 1 put it at 0, 150 and 300.
    float column, row;
  };
  const std::vector<Case> cases = {
      {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperRight, 1, 0},
      {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::MiddleLeft, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    st.alignment = c.anchor;
    const TextLayout& l = Lay("关卡 12", st, box);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_NEAR(l.runs[0].x, (box.x - l.contentSize.x) * c.column, 0.5f);
    EXPECT_NEAR(l.runs[0].y, (box.y - l.contentSize.y) * c.row, 0.5f);
  }
}

TEST_F(TextLayoutTest, MeasureUsesTheCurrentSystemAndTheCacheReusesLayouts) {
  TextStyle st;
  // No system is passed in: TextMeasure works through the current TextSystem, here the fixture's.
  const Vector2 m = TextMeasure::Measure("关卡 12", st);
  EXPECT_EQ(m.x, static_cast<float>(text.fonts().MeasureText(36, false, "关卡 12")));
  EXPECT_GT(m.y, 36.0f);
  // At two pixels per unit the text is still measured in units.
  const TextLayout& twice = text.Layout("关卡 12", st, {0, 0}, 2.0f);
  // 36 units at two pixels each are laid out at 72 pixels. Converted back to units the width may
  // differ a little, as glyph widths do not scale exactly with size.
  EXPECT_EQ(twice.pixelSize, 72);
  EXPECT_NEAR(twice.contentSizeInUnits().x, m.x, 2.0f);

  // The count goes up when a layout is computed, not when one is asked for. This text was measured
  // above, so asking again adds nothing.
  const int64_t before = text.layoutCount();
  TextMeasure::Measure("关卡 12", st);
  EXPECT_EQ(text.layoutCount(), before);
  TextMeasure::Measure("关卡 13", st);
  EXPECT_EQ(text.layoutCount(), before + 1);
  text.SetCachesEnabled(false);
  TextMeasure::Measure("关卡 12", st);
  TextMeasure::Measure("关卡 12", st);
  // One layout came from the new text and two from the repeated one, which is computed both times
  // once the caches are off.
  EXPECT_EQ(text.layoutCount(), before + 3);
}

TEST_F(TextLayoutTest, EmptyTextAndNewlinesHaveSensibleSizes) {
  TextStyle st;
  EXPECT_EQ(Lay("", st).lineCount, 0);
  EXPECT_EQ(Lay("", st).contentSize, Vector2(0, 0));
  const TextLayout& two = Lay("a\n", st);
  // A newline at the end opens a second, empty line, though no text follows it.
  EXPECT_EQ(two.lineCount, 2);
  const TextLayout& bad = Lay("\xFF\xFE ok", st);  // broken UTF-8 is drawn as replacement marks
  EXPECT_EQ(bad.lineCount, 1);
  EXPECT_GT(bad.contentSize.x, 0.0f);
}

}  // namespace
