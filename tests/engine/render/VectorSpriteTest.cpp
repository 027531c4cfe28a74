// Vector sprite images: the file format and its messages, drawing through a
// SpriteRenderer (stretch, tint, flips, tiles), the fallback for a bad image,
// and every sprite under content/sprites/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "platform/runtime/render/VectorSprite.h"

namespace {

// Packed as 0xRRGGBB to compare directly with what RgbAt returns. The content test at the end
// builds its background colour in the same layout.
constexpr uint32_t kSpriteRed = 0xff0000, kSpriteGreen = 0x00ff00, kSpriteBlue = 0x0000ff, kSpriteBlack = 0x000000;

// Log lines while it lives.
class Messages {
 public:
  // The sink drops Info lines, so an empty `lines` means that nothing above Info was logged since
  // construction. An instance has to exist before the action whose messages a test wants to see.
  Messages() {
    Debug::SetQuiet(true);
    // The lambda holds `this`, so the sink must not outlive the object: the destructor removes it
    // before `lines` is destroyed.
    _sink = Debug::AddSink([this](LogLevel l, std::string_view m) {
      if (l != LogLevel::Info) lines.emplace_back(m);
    });
  }
  ~Messages() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }
  // Both fragments must occur in the same line, in either order. Two lines with one fragment each
  // do not count.
  bool Has(const std::string& a, const std::string& b) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
  }
  std::vector<std::string> lines;

 private:
  int _sink = 0;
};

// A content folder of its own with sprites written by the test.
class SpriteFolder {
 public:
  // The folder is named after the running test, so tests with different names do not share files.
  // It is emptied first because a run that died before its destructor leaves old sprites behind.
  // current_test_info() is null outside a test, so build this only inside a test or its fixture.
  SpriteFolder() {
    RegisterRenderComponents();
    dir = std::filesystem::temp_directory_path() /
          ("zk_sprites_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sprites");
  }
  ~SpriteFolder() { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the file is complete when Write returns.
    std::ofstream(dir / "sprites" / (name + ".json")) << text;
  }
  std::filesystem::path dir;
};

}  // namespace

// Each case puts one shape in front of a sound box. A broken one must cost only itself: one shape
// left, one warning that names the field. A sound one gives two shapes and no warning.
TEST(VectorSpriteFile, BrokenShapesAreNamedAndLeftOut) {
  struct Case {
    const char* shape;  // one shape's JSON
    const char* field;  // named in the message; empty: the shape is fine
  } cases[] = {
      {R"({"shape": "Circle", "radius": 0.3, "fill": "#FF0000"})", ""},
      {R"({"shape": "Hexagon"})", "shapes[0].shape"},
      {R"({"radius": 0.3})", "shapes[0].shape"},
      {R"({"shape": "Circle", "radius": -1})", "shapes[0].radius"},
      {R"({"shape": "Box", "size": [1]})", "shapes[0].size"},
      {R"({"shape": "Box", "size": [0, 1]})", "shapes[0].size"},
      {R"({"shape": "Box", "fill": "red"})", "shapes[0].fill"},
      {R"({"shape": "Box", "gradient": {"top": "#FFFFFF"}})", "shapes[0].gradient"},
      {R"({"shape": "Box", "gradient": {"top": "#FFFFFF", "bottom": "#12"}})", "shapes[0].gradient.bottom"},
      {R"({"shape": "Polygon", "points": [[0, 0], [1, 1]]})", "shapes[0].points"},
      {R"({"shape": "Polygon", "points": [[0, 0], [1, "a"], [1, 0]]})", "shapes[0].points[1]"},
      {R"({"shape": "Capsule", "from": [0, 0], "radius": 0.1})", "shapes[0].to"},
      {R"({"shape": "Polyline", "points": [[0, 0], [1, 0]], "width": 0})", "shapes[0].width"},
      {R"({"shape": "Polyline", "points": [[0, 0], [1, 0]], "outlineWidth": 0.1})", "shapes[0].outlineWidth"},
      {R"({"shape": "Ellipse", "scale": 0})", "shapes[0].scale"},
      {R"({"shape": "Box", "rotation": "left"})", "shapes[0].rotation"},
      {R"(42)", "shapes[0]"},
  };
  for (const Case& c : cases) {
    // The broken shape first, a good one after it: the file still loads.
    std::string text = std::string(R"({"type": "VectorSprite", "shapes": [)") + c.shape +
                       R"(, {"shape": "Box", "size": [0.5, 0.5]}]})";
    std::string error;
    std::vector<std::string> warnings;
    auto sprite = VectorSprite::Parse(text, "sprites/test.json", error, warnings);
    ASSERT_NE(sprite, nullptr) << c.shape << ": " << error;
    // An empty `field` starts with the terminating zero, which marks the shape as sound.
    const bool broken = *c.field != 0;
    EXPECT_EQ(sprite->shapes().size(), broken ? 1u : 2u) << c.shape;
    if (broken) {
      ASSERT_EQ(warnings.size(), 1u) << c.shape;
      // rfind with position 0 matches only at the start of the text. The colon after the field
      // pins the whole path: for the case `42` the message must start with "sprites/test.json:
      // shapes[0]:", and "shapes[0].shape:" would not pass.
      EXPECT_EQ(warnings[0].rfind("sprites/test.json: " + std::string(c.field) + ":", 0), 0u) << warnings[0];
    } else {
      // The streamed text is evaluated only if the expectation fails, so warnings[0] is not
      // touched when the list is empty.
      EXPECT_TRUE(warnings.empty()) << c.shape << ": " << warnings[0];
    }
  }
}

// Refusal means a null result with the reason in `error`. The last case shows how this meets the
// test above: a circle of radius 0 is dropped as a broken shape, and with no other shape left the
// whole file is refused.
TEST(VectorSpriteFile, AFileWithNothingToDrawIsRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{not json", "not a JSON object"},
      {R"({"type": "VectorSprite"})", "\"shapes\""},
      {R"({"type": "VectorSprite", "shapes": {}})", "\"shapes\""},
      {R"({"type": "VectorSprite", "shapes": []})", "empty"},
      {R"({"type": "VectorSprite", "shapes": [{"shape": "Circle", "radius": 0}]})", "no shape could be read"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_EQ(VectorSprite::Parse(c.text, "sprites/x.json", error, warnings), nullptr) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " → " << error;
  }
  // A typo of a key is pointed out, the shape kept.
  std::string error;
  std::vector<std::string> warnings;
  auto sprite = VectorSprite::Parse(R"({"type": "VectorSprite", "shapes": [{"shape": "Box", "colour": "#FF0000"}]})",
                                    "sprites/x.json", error, warnings);
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("shapes[0]: unknown key 'colour'"), std::string::npos) << warnings[0];
}

// A sprite whose quarters tell where it ended up: red on the left half, a
// blue square top right, green bottom right.
class SpriteDrawTest : public RenderFixture {
 protected:
  // Coordinates run from -0.5 to 0.5 with y up. The red box is centred at x = -0.25 and 0.5 wide,
  // so it covers -0.5 to 0; the other two share the right half, split at y = 0.
  SpriteDrawTest() {
    folder.Write("quarters", R"({"type": "VectorSprite", "shapes": [
      {"shape": "Box", "position": [-0.25, 0], "size": [0.5, 1], "fill": "#FF0000"},
      {"shape": "Box", "position": [0.25, 0.25], "size": [0.5, 0.5], "fill": "#0000FF"},
      {"shape": "Polygon", "points": [[0, -0.5], [0.5, -0.5], [0.5, 0], [0, 0]], "fill": "#00FF00"}]})");
  }
  // White as the tint leaves the image's own colours unchanged, so a probe can expect the exact
  // fill from the file.
  SpriteRenderer* AddImage(const char* name, Vector2 at, Vector2 size, const std::string& image) {
    SpriteRenderer* r = AddBox(name, at, size, Color::White());
    r->SetImage(image);
    return r;
  }
  SpriteFolder folder;
  // Must stay declared after `folder`, whose path it is built from; members are constructed in
  // declaration order.
  AssetDatabase content{folder.dir.string()};
};

TEST_F(SpriteDrawTest, ImagesStretchToTheSizeAndFlipAndTint) {
  struct Case {
    Vector2 at, size;
    bool flipX, flipY;
    Color tint;
    uint32_t left, topRight, bottomRight;  // seen at the middles of the quarters
  } cases[] = {
      {{-6, 2}, {2, 2}, false, false, Color::White(), kSpriteRed, kSpriteBlue, kSpriteGreen},
      {{-1, 2}, {4, 2}, false, false, Color::White(), kSpriteRed, kSpriteBlue, kSpriteGreen},  // stretched wide
      {{5, 2}, {2, 2}, true, false, Color::White(), kSpriteBlue, kSpriteRed, kSpriteRed},      // mirrored: right half red
      {{-6, -2.5f}, {2, 2}, false, true, Color::White(), kSpriteRed, kSpriteGreen, kSpriteBlue},
      {{-1, -2.5f}, {2, 2}, false, false, Color(1, 0, 0, 1), kSpriteRed, kSpriteBlack, kSpriteBlack},  // only red comes through
  };
  // All cases are drawn in one frame, so their boxes are placed apart, with a black gap where the
  // last probe of each lands.
  for (const Case& c : cases) {
    SpriteRenderer* r = AddImage("sprite", c.at, c.size, "quarters");
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    r->SetColor(c.tint);
  }
  Frame();
  for (const Case& c : cases) {
    // A quarter of the size leads from the centre to the middle of a quarter. For the 4 × 2 sprite
    // at (-1, 2) this is (1, 0.5), so the right probes are (0, 2.5) and (0, 1.5) and the left one
    // is (-2, 2).
    const Vector2 q = c.size * 0.25f;
    // With flipX the "left" probe looks at the top-left quarter (blue after mirroring).
    const Vector2 leftProbe = c.at + Vector2(-q.x, c.flipX ? q.y : 0);
    EXPECT_EQ(RgbAt(leftProbe), c.left) << c.at.x << "," << c.at.y;
    EXPECT_EQ(RgbAt(c.at + Vector2(q.x, q.y)), c.topRight) << c.at.x << "," << c.at.y;
    EXPECT_EQ(RgbAt(c.at + Vector2(q.x, -q.y)), c.bottomRight) << c.at.x << "," << c.at.y;
    // Nothing past the stretched box.
    EXPECT_EQ(RgbAt(c.at + Vector2(c.size.x * 0.5f + 0.2f, 0)), kSpriteBlack) << c.at.x;
  }
}

TEST_F(SpriteDrawTest, TiledImagesRepeatAlongX) {
  SpriteRenderer* r = AddImage("strip", {0, 0}, {1, 1}, "quarters");
  // The width is in world units: 3 at a tile size of 1 gives three tiles, from -1.5 to 1.5. The
  // black probe at 1.75 is just past the last.
  r->SetTiledWidth(3);  // tiles centred at -1, 0 and 1
  Frame();
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    EXPECT_EQ(RgbAt({x - 0.25f, 0}), kSpriteRed) << x;
    EXPECT_EQ(RgbAt({x + 0.25f, 0.25f}), kSpriteBlue) << x;
  }
  EXPECT_EQ(RgbAt({1.75f, 0}), kSpriteBlack);
}

TEST_F(SpriteDrawTest, AMissingOrBrokenImageIsReportedOnceAndTheShapeDrawn) {
  folder.Write("broken", "{ this is not json");
  // Created before the images are set, so a message is caught whether it comes from SetImage or
  // from drawing.
  Messages log;
  SpriteRenderer* missing = AddImage("Lost Cloud", {-4, 0}, {2, 2}, "nowhere");
  missing->SetFillColor(Color::RGB8(0, 255, 0));
  SpriteRenderer* broken = AddImage("Bad Coin", {4, 0}, {2, 2}, "broken");
  broken->SetFillColor(Color::RGB8(0, 0, 255));
  // Several frames, so that a report repeated per frame would break the count of one below.
  Frame(3);
  EXPECT_EQ(RgbAt({-4, 0}), kSpriteGreen);  // the box it would have been without an image
  EXPECT_EQ(RgbAt({4, 0}), kSpriteBlue);
  EXPECT_TRUE(log.Has("Lost Cloud", "sprites/nowhere.json"));
  EXPECT_TRUE(log.Has("Bad Coin", "sprites/broken.json"));
  EXPECT_TRUE(log.Has("sprites/broken.json", "not valid JSON"));
  // Counts by object name, so a line about the file that does not mention the object is not
  // counted.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("Bad Coin") != std::string::npos; }),
            1);
  // Naming a good image later draws it.
  broken->SetImage("quarters");
  Frame();
  // The sprite spans x = 3 to 5, so 3.5 is in the red left half. The same spot was blue while the
  // fallback box was drawn.
  EXPECT_EQ(RgbAt({3.5f, 0}), kSpriteRed);
}

// Every sprite the game ships loads without a word and draws within the box
// it claims. The gallery is left in the test temp folder to look at.
TEST(ContentSprites, LoadCleanlyAndDrawInsideTheirBox) {
  RegisterRenderComponents();
  const std::filesystem::path root = std::string(ZK_SOURCE_CONTENT_DIR);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root / "sprites"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting gives each sprite a stable cell in the gallery.
  std::sort(names.begin(), names.end());
  // Without a minimum, an empty folder would pass, because the loops below would check nothing.
  ASSERT_GE(names.size(), 12u);

  World world;
  world.ResetActiveScene("Gallery");
  AssetDatabase content(root.string());
  // Rounds up so a partly filled last row gets its space: 13 names give (13 + 3) / 4 = 4 rows.
  const int columns = 4, rows = static_cast<int>(names.size() + columns - 1) / columns;
  const int cell = 200;  // pixels; 1 unit = 100 px, each sprite 1.6 × 1.6 units
  auto display = Display::CreateHeadless(columns * cell, rows * cell);
  RenderSystem render(world, *display);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  // The orthographic size is half the view height in units. Three rows are 600 px, so 3 here, 6
  // units in all and 100 px per unit.
  camera->SetOrthographicSize(rows * cell / 200.0f);
  camera->SetUseGradient(true);
  camera->SetBackgroundTop(Color::RGB8(110, 198, 255));
  camera->SetBackgroundBottom(Color::RGB8(205, 239, 255));
  cam->transform()->SetPosition({columns, -rows, -10});  // cells of 2 units from (0, 0) down

  Messages log;
  std::vector<const VectorSprite*> loaded;
  for (size_t i = 0; i < names.size(); ++i) {
    GameObject* go = GameObject::Create(names[i]);
    // Centre of the cell. Sprite 5 is in column 1, row 1, so at (3, -3), which is pixel (300, 300)
    // and agrees with cx and cy below.
    go->transform()->SetPosition({2.0f * float(i % columns) + 1, -2.0f * float(i / columns) - 1, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSize({1.6f, 1.6f});
    r->SetImage(names[i]);
    loaded.push_back(Assets::Load<VectorSprite>("sprites/" + names[i] + ".json"));
  }
  world.Tick(1.0f / 60.0f);
  render.SaveScreenshot(::testing::TempDir() + "sprite_gallery.png");
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  for (size_t i = 0; i < names.size(); ++i) {
    // Checked only now, after the screenshot, so a sprite that fails to load still leaves a
    // gallery to look at.
    ASSERT_NE(loaded[i], nullptr) << names[i];
    // The centred box the sprite claims, in pixels of its cell.
    const Vector2 reach = loaded[i]->reach() * 160.0f;
    const int cx = int(i % columns) * cell + cell / 2, cy = int(i / columns) * cell + cell / 2;
    int inside = 0, outside = 0;
    // Scans the whole 200 px cell, which leaves 20 px around a full-size sprite where stray pixels
    // show. A sprite that spills into the next cell is counted against that cell's sprite.
    for (int y = cy - cell / 2; y < cy + cell / 2; ++y)
      for (int x = cx - cell / 2; x < cx + cell / 2; ++x) {
        // An unreadable pixel becomes black, which differs from the sky and so counts as drawn.
        const uint32_t c = display->ReadPixel(x, y).value_or(0) & 0xffffff;
        const float t = float(y) / float(rows * cell - 1);
        // Recomputes the gradient for this row, from 0 at the top to 1 at the bottom. The
        // comparison is exact, so this has to round as the renderer does; a sprite pixel of
        // precisely the sky's colour is taken for background.
        const Rgba8 sky = Rgba8::From(Mathf::LerpColor(camera->backgroundTop(), camera->backgroundBottom(), t));
        const uint32_t bg = (uint32_t(sky.r) << 16) | (uint32_t(sky.g) << 8) | sky.b;
        if (c == bg) continue;
        // Measured from the pixel's centre, with 2 px of slack for the edge.
        const bool within = std::abs(x + 0.5f - cx) <= reach.x + 2 && std::abs(y + 0.5f - cy) <= reach.y + 2;
        (within ? inside : outside)++;
      }
    // A tenth of the 160 × 160 box, 2560 pixels.
    EXPECT_GT(inside, 160 * 160 / 10) << names[i] << " draws almost nothing";
    EXPECT_EQ(outside, 0) << names[i] << " draws outside the box it claims";
  }
}
