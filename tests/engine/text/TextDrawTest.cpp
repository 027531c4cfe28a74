// Drawing labels: glyph runs and inline icons reach the pixels of a headless
// display, runs are rendered once and reused, and a missing font or icon sheet
// gives a clear message and no crash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/render/Camera.h"
#include "platform/text.h"

namespace {

// Checks text rendering from the tagged string through to the screen. A TextSystem lays the string
// out, its Draw records the layout into a DrawList, and the display renders the sorted list so
// that single pixels can be read back. To learn where runs and icons lie, tests ask for the layout
// with the same arguments that were drawn and add the label's offset. The failure cases read the
// log instead, so their LogCapture has to exist before the TextSystem or IconSheet that loads the
// bad file.
const std::string kIcons = std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json";

// Channels are ints from 0 to 255, so a sum such as r + g + b cannot wrap.
struct Rgb {
  int r, g, b;
};
// Unpacks red from bits 16-23, green from 8-15 and blue from 0-7: 0xFFD700 gives 255, 215, 0. A
// pixel that cannot be read counts as black, so it fails the brightness checks but would pass a
// check for darkness.
Rgb PixelAt(Display& d, int x, int y) {
  uint32_t p = d.ReadPixel(x, y).value_or(0);
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Collects log lines for the checks on messages.
class LogCapture {
 public:
  LogCapture() {
    Debug::SetQuiet(true);
    _id = Debug::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // The sink holds a pointer to this object, so it is removed before the collected lines are
  // destroyed.
  ~LogCapture() {
    Debug::RemoveSink(_id);
    Debug::SetQuiet(false);
  }
  // Both pieces must occur in the same line. That lets a test tie a complaint to the path it is
  // about, which two separate searches could not do.
  bool Has(const std::string& a, const std::string& b = "") const {
    for (const std::string& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int _id = 0;
};

// Draws one label on a black headless screen.
void DrawLabel(TextSystem& ts, Display& d, const std::string& s, const TextStyle& st, Vector2 at, Vector2 box = {0, 0}) {
  DrawList list;
  // The scale of 1 makes one layout unit one pixel, so run and icon positions can be used as pixel
  // offsets from the label's position.
  const TextLayout& layout = ts.Layout(s, st, box, 1.0f);
  TextDrawCall call;
  call.toSpace = Affine2::Translation(at);
  // The style's colour is handed over with the draw call, alpha included; the fading test depends
  // on this.
  call.color = st.color;
  ts.Draw(list, layout, call);
  list.Sort();
  // Clearing here keeps an earlier label out of the picture, so a test may call this repeatedly on
  // one display.
  d.Clear(Color::Black());
  RenderView view;
  view.width = d.width();
  view.height = d.height();
  d.Draw(list, view);
  d.Present();
}

// Draws a label with text and two icons, then probes a known spot in each part of it and one spot
// beyond its end.
TEST(TextDraw, GlyphsAndIconsReachThePixels) {
  auto display = Display::CreateHeadless(480, 120);
  TextSystem ts({"", true, kIcons});
  ts.SetDisplay(display.get());
  TextStyle st;
  st.fontSize = 48;
  st.color = Color::RGB8(255, 255, 255);
  DrawLabel(ts, *display, "关卡 500<sprite=3><sprite=4>", st, {10, 10});
  display->SaveScreenshot(::testing::TempDir() + "text_label.png");

  // The arguments match those in DrawLabel, so this describes what was just drawn. The label
  // stands at (10, 10), hence the 10 added to the coordinates below.
  const TextLayout& l = ts.Layout("关卡 500<sprite=3><sprite=4>", st, {0, 0}, 1.0f);
  ASSERT_EQ(l.icons.size(), 2u);
  // White glyph pixels inside the first run.
  int white = 0;
  for (int y = 10; y < 10 + l.lineHeight; ++y)
    for (int x = 10; x < 10 + l.runs[0].width; ++x) {
      // All three channels must be bright, which leaves out the faint edges of the strokes and
      // anything coloured like the coin, whose blue is low.
      Rgb p = PixelAt(*display, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(white, 100);
  // The coin's gold at its centre, the advert's red near its edge.
  const LaidIcon& coin = l.icons[0];
  // The probe sits a fifth of the icon's size right of its middle, at half its height. For a 60
  // pixel icon that is 42 across and 30 down.
  Rgb c = PixelAt(*display, 10 + static_cast<int>(coin.x + coin.size * 0.5f + coin.size * 0.2f),
                  10 + static_cast<int>(coin.y + coin.size * 0.5f));
  EXPECT_GT(c.r, 200);
  EXPECT_GT(c.g, 150);
  EXPECT_LT(c.b, 100);
  const LaidIcon& ad = l.icons[1];
  Rgb a = PixelAt(*display, 10 + static_cast<int>(ad.x + ad.size * 0.15f), 10 + static_cast<int>(ad.y + ad.size * 0.5f));
  EXPECT_GT(a.r, 180);
  EXPECT_LT(a.g, 100);
  // Nothing right of the label.
  Rgb after = PixelAt(*display, 10 + static_cast<int>(l.contentSize.x) + 8, 10 + l.lineHeight / 2);
  // A sum of zero means exactly black, so even a faint smear 8 pixels past the layout's width
  // fails.
  EXPECT_EQ(after.r + after.g + after.b, 0);
}

TEST(TextDraw, ColouredRunsTakeTheirColourAndTheLabelAlphaFadesAll) {
  auto display = Display::CreateHeadless(400, 80);
  TextSystem ts({"", true, kIcons});
  ts.SetDisplay(display.get());
  TextStyle st;
  st.fontSize = 60;
  st.bold = true;
  DrawLabel(ts, *display, "<color=#FF0000>■■</color>", st, {0, 0});
  const TextLayout& l = ts.Layout("<color=#FF0000>■■</color>", st, {0, 0}, 1.0f);
  // Both squares share one style and so form one run. A quarter of that run's width is therefore
  // the middle of the first square.
  ASSERT_EQ(l.runs.size(), 1u);
  // The centre of the first square glyph.
  const int cx = l.runs[0].width / 4, cy = l.lineHeight / 2;
  Rgb red = PixelAt(*display, cx, cy);
  EXPECT_GT(red.r, 240);
  EXPECT_LT(red.g, 20);
  // The tag's red must win over this white, while the alpha still applies: 255 at half strength
  // over black is about 128.
  st.color = Color(1, 1, 1, 0.5f);
  DrawLabel(ts, *display, "<color=#FF0000>■■</color>", st, {0, 0});
  Rgb half = PixelAt(*display, cx, cy);
  EXPECT_NEAR(half.r, 128, 8);
}

// Counts renders rather than looking at pixels: renderCount is a running total, so each step
// compares it with an earlier value.
TEST(TextDraw, RunsAreRenderedOnceAndReusedUntilTheyChange) {
  auto display = Display::CreateHeadless(200, 60);
  TextSystem ts({"", true, kIcons});
  ts.SetDisplay(display.get());
  TextStyle st;
  DrawLabel(ts, *display, "关卡 7", st, {0, 0});
  ts.OnFrameEnd();
  const int64_t first = ts.runs().renderCount();
  EXPECT_EQ(first, 1);
  for (int i = 0; i < 5; ++i) {
    DrawLabel(ts, *display, "关卡 7", st, {0, 0});
    ts.OnFrameEnd();
  }
  EXPECT_EQ(ts.runs().renderCount(), first);
  DrawLabel(ts, *display, "关卡 8", st, {0, 0});
  // One changed digit makes a different run, which is rendered whole and raises the count from 1
  // to 2.
  EXPECT_EQ(ts.runs().renderCount(), first + 1);
  // Unused runs are freed after a while.
  for (int64_t i = 0; i <= GlyphRunCache::kMaxIdleFrames + 1; ++i) ts.OnFrameEnd();
  // The loop ended kMaxIdleFrames + 2 frames without drawing, enough to put both cached runs over
  // the idle limit.
  EXPECT_EQ(ts.runs().size(), 0u);
  // Without the cache every frame renders again.
  ts.SetCachesEnabled(false);
  // The total carries on from the earlier draws, so a new baseline is needed before the two draws
  // below.
  const int64_t before = ts.runs().renderCount();
  DrawLabel(ts, *display, "关卡 7", st, {0, 0});
  ts.OnFrameEnd();
  DrawLabel(ts, *display, "关卡 7", st, {0, 0});
  ts.OnFrameEnd();
  EXPECT_EQ(ts.runs().renderCount(), before + 2);
}

TEST(TextDraw, AMissingFontNamesThePackageAndLabelsKeepTheirIcons) {
  LogCapture log;
  auto display = Display::CreateHeadless(200, 60);
  // With the second option false, the bad path leaves the system with no font at all. The
  // broken-path test passes true and gets a system font instead.
  TextSystem ts({"/nonexistent/fonts/zk-missing.ttf", false, kIcons});
  ts.SetDisplay(display.get());
  EXPECT_FALSE(ts.fonts().hasFont());
  EXPECT_TRUE(log.Has("/nonexistent/fonts/zk-missing.ttf"));
  EXPECT_TRUE(log.Has("install fonts-wqy-microhei"));
  EXPECT_NE(ts.fonts().problem().find("fonts-wqy-microhei"), std::string::npos);

  TextStyle st;
  const TextLayout& l = ts.Layout("看广告 <sprite=4>", st, {0, 0}, 1.0f);
  EXPECT_TRUE(l.runs.empty());
  // Icons do not depend on a font: the tag still takes up width while the words produce no runs.
  ASSERT_EQ(l.icons.size(), 1u);
  EXPECT_GT(l.contentSize.x, 0.0f);
  // Drawing, measuring and a world label all go on without glyphs.
  DrawLabel(ts, *display, "看广告 <sprite=4>", st, {0, 0});
  // With no runs in the layout there is nothing to render, so the count stays at zero.
  EXPECT_EQ(ts.runs().renderCount(), 0);
  st.autoSize = true;
  // Auto-size has to try sizes against a width of 100 and must come to an end even though there
  // are no glyphs to measure.
  EXPECT_NO_FATAL_FAILURE(TextMeasure::Measure("Not Enough Coin <sprite=3>", st, 100));
}

TEST(TextDraw, ABrokenFontPathFallsBackToTheSystemFont) {
  LogCapture log;
  // The icon sheet serves as a file that exists but holds no font, a different failure from the
  // missing path tested above.
  const std::string notAFont = std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json";
  TextSystem ts({notAFont, true, kIcons});
  EXPECT_TRUE(ts.fonts().hasChinese());
  // fontPath names the font in use, not the one asked for.
  EXPECT_NE(ts.fonts().fontPath(), notAFont);
  EXPECT_TRUE(log.Has(notAFont, "not a font"));
  EXPECT_GT(TextMeasure::Width("关卡", TextStyle{}), 0.0f);
}

TEST(TextDraw, ABrokenIconSheetIsReportedAndItsGoodIconsKept) {
  LogCapture log;
  IconSheet sheet;
  EXPECT_FALSE(sheet.LoadFromText("{ not json", "icons/broken.json"));
  EXPECT_TRUE(log.Has("icons/broken.json"));
  EXPECT_EQ(sheet.count(), 0);

  // A false result does not mean an empty sheet. Index 1 is dropped for its unknown shape and
  // index 2 for a colour that is not in hex form, while index 0 loads.
  EXPECT_FALSE(sheet.LoadFromText(R"({"icons": [
      {"index": 0, "name": "dot", "shapes": [{"shape": "circle", "center": [0, 0], "radius": 0.4, "color": "#FF0000"}]},
      {"index": 1, "name": "blob", "shapes": [{"shape": "splat", "color": "#00FF00"}]},
      {"index": 2, "name": "bad", "shapes": [{"shape": "box", "center": [0, 0], "size": [1, 1], "color": "red"}]},
      {"index": 0, "name": "again", "shapes": [{"shape": "circle", "center": [0, 0], "radius": 0.1}]}
    ]})",
                                  "icons/partial.json"));
  EXPECT_TRUE(log.Has("icons/partial.json", "splat"));
  EXPECT_TRUE(log.Has("icons/partial.json", "'red'"));
  EXPECT_TRUE(log.Has("icons/partial.json", "used twice"));
  EXPECT_TRUE(sheet.Has(0));
  // The first entry with an index wins: "again" also claims 0 but does not replace "dot".
  EXPECT_EQ(sheet.Get(0)->name, "dot");
  EXPECT_FALSE(sheet.Has(1));
  EXPECT_FALSE(sheet.Has(2));

  // A missing sheet: "<sprite=3>" is then plain text.
  TextSystem ts({"", true, "/nonexistent/icons.json"});
  EXPECT_TRUE(log.Has("/nonexistent/icons.json"));
  const TextLayout& l = ts.Layout("500 <sprite=3>", TextStyle{}, {0, 0}, 1.0f);
  EXPECT_TRUE(l.icons.empty());
  ASSERT_EQ(l.runs.size(), 1u);
  EXPECT_EQ(l.runs[0].text, "500 <sprite=3>");
}

TEST(TextDraw, AWorldLabelDrawsCentredOnItsObject) {
  World world;
  world.ResetActiveScene("Test");
  auto display = Display::CreateHeadless(320, 240);
  TextSystem ts({"", true, kIcons});
  ts.SetDisplay(display.get());
  // From here the world's tick drives the text system, so no DrawLabel call is needed.
  world.AddSystem(&ts);
  RenderSystem render(world, *display);

  GameObject* camGo = GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographicSize(1.2f);  // half the view's height: 100 pixels per unit on 240 pixels
  cam->SetBackgroundColor(Color::Black());
  camGo->transform()->SetPosition({0, 0, -10});

  GameObject* sign = GameObject::Create("Price");
  auto* mesh = sign->AddComponent<TextMesh>();
  mesh->SetText("500 <sprite=3>");
  mesh->SetFontSize(0.4f);
  sign->transform()->SetPosition({0.5f, 0, 0});
  world.Tick(1.0f / 60);
  display->SaveScreenshot(::testing::TempDir() + "text_world.png");

  const Vector2 size = mesh->preferredSize();
  EXPECT_GT(size.x, 0.8f);
  // Centred on (0.5, 0): 50 pixels right of the screen's centre.
  int minX = 320, maxX = -1;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      Rgb p = PixelAt(*display, x, y);
      // The threshold takes in both the white digits and the gold coin, so the extent covers the
      // whole label, and it skips dim edge pixels.
      if (p.r + p.g + p.b > 300) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  // The bounds start crossed over, at 320 and -1, so a screen with nothing lit fails here.
  ASSERT_LT(minX, maxX);
  EXPECT_NEAR((minX + maxX) * 0.5f, 160 + 50, 4);
  // The ink is a little narrower than the layout: side bearings, the coin's margin.
  EXPECT_LE(static_cast<float>(maxX - minX), size.x * 100);
  // With a layout one unit wide, the ink must span between 88 and 100 pixels.
  EXPECT_GE(static_cast<float>(maxX - minX), size.x * 100 - 12);
  // The world was declared first and so outlives ts; the system is taken out before it is
  // destroyed.
  world.RemoveSystem(&ts);
}

}  // namespace

TEST(TextDraw, EmojiTheGameFontLacksAreDrawnFromTheSymbolFont) {
  auto display = Display::CreateHeadless(480, 120);
  TextSystem ts({"", true, kIcons});
  ts.SetDisplay(display.get());
  // A machine without a symbol font skips the test, since the run split below depends on one.
  if (!ts.fonts().hasSymbolFont()) GTEST_SKIP() << "no symbol font: install " << FontLibrary::kSymbolPackage;
  TextStyle st;
  st.fontSize = 48;
  st.color = Color::RGB8(255, 255, 255);
  // A reminder's text: emoji, a presentation selector (U+FE0F) and Latin.
  const std::string text = "Go \xF0\x9F\x8E\x81 now \xE2\x9D\xA4\xEF\xB8\x8F";
  const TextLayout& l = ts.Layout(text, st, {0, 0}, 1.0f);
  std::vector<std::pair<std::string, int>> runs;
  for (const LaidRun& r : l.runs) runs.emplace_back(r.text, r.face);
  // A change of face starts a new run even where the style stays the same. The selector after the
  // heart selects a presentation and has no glyph of its own, so its three bytes appear in no run.
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"Go ", FontLibrary::kMainFace},
                                                             {"\xF0\x9F\x8E\x81", FontLibrary::kSymbolFace},
                                                             {" now ", FontLibrary::kMainFace},
                                                             {"\xE2\x9D\xA4", FontLibrary::kSymbolFace}}));
  EXPECT_EQ(ts.fonts().FaceFor(U'关'), FontLibrary::kMainFace) << "the game's font keeps what it has";

  DrawLabel(ts, *display, text, st, {10, 10});
  display->SaveScreenshot(::testing::TempDir() + "text_emoji.png");
  // The gift's strokes reach the pixels.
  const LaidRun& gift = l.runs[1];
  int lit = 0;
  // The label is white on black, so red alone tells how strongly a pixel is covered; above 128 is
  // about half.
  for (int y = 10; y < 10 + l.lineHeight; ++y)
    for (int x = 10 + static_cast<int>(gift.x); x < 10 + static_cast<int>(gift.x) + gift.width; ++x)
      if (PixelAt(*display, x, y).r > 128) ++lit;
  EXPECT_GT(lit, 100) << "see " << ::testing::TempDir() << "text_emoji.png";
}
