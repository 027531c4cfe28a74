// What canvases put on the screen, read back from a headless display: fill
// amounts, drawing order of canvases and children, labels inside their
// rectangles and the disabled tint.
#include <memory>

#include "UiTestSupport.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace {
using uitest::kFrame;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A test builds its canvases, ticks the world to draw a frame, then reads pixels back, so a change
// to an image shows in At() after the next Tick. No screen size is set by hand as UiRig does; ui
// is handed the render system built on this display instead.
class UiDrawTest : public ::testing::Test {
 protected:
  // A 480 × 270 screen: a quarter of the reference, 0.25 pixels per unit.
  UiDrawTest()
      : display(Display::CreateHeadless(480, 270)),
        render(world, *display),
        text({"", true, std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json"}),
        ui(world, &render) {
    world.ResetActiveScene("Test");
    text.SetDisplay(display.get());
    world.AddSystem(&text);
  }
  ~UiDrawTest() override {
    // The world is declared first and so outlives text. Taking text out here keeps the world from
    // holding a pointer to a destroyed system.
    world.RemoveSystem(&text);
    text.SetDisplay(nullptr);
  }

  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    return go;
  }
  // An image over the whole of its parent.
  Image* FullImage(const std::string& name, GameObject* parent, const Color& c) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    auto* img = go->AddComponent<Image>();
    img->SetColor(c);
    return img;
  }
  // Both anchors sit on the parent's bottom-left corner, so the position counts from there and the
  // size delta is the whole size. A centre of {960, 540} with size {1400, 860} spans x 260 to 1660
  // and y 110 to 970 in units, or pixels 65 to 415 across.
  RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
    auto* rt = GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(center);
    rt->SetSizeDelta(size);
    return rt;
  }
  // A pixel, x right and y down from the top-left corner.
  Rgb At(int x, int y) {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. A read that yields no pixel
    // becomes 0 and so counts as black.
    uint32_t p = display->ReadPixel(x, y).value_or(0);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  bool IsRed(int x, int y) {
    Rgb p = At(x, y);
    return p.r > 200 && p.g < 40 && p.b < 40;
  }
  bool IsBlack(int x, int y) {
    Rgb p = At(x, y);
    return p.r + p.g + p.b < 30;
  }

  // The order of these members matters: render refers to world and display, and ui to world and
  // render, so each is built after what it uses and destroyed before it.
  World world;
  std::unique_ptr<Display> display;
  RenderSystem render;
  TextSystem text;
  UiSystem ui;
};

TEST_F(UiDrawTest, FillAmountShowsThatPartOfTheImage) {
  GameObject* canvas = MakeCanvas("Canvas");
  Image* curtain = FullImage("Curtain", canvas, Color::RGB8(255, 0, 0));
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<std::pair<int, int>> red, black;  // pixels, y down
  };
  // The screen's middle is (240, 135), and the radial cases probe one pixel in each quadrant. A
  // clockwise quarter from the top covers the upper right, (360, 60); counter-clockwise it covers
  // the upper left, (120, 60). Origin 0 is the left edge, the bottom edge or the top, depending on
  // the method; origin 1 is the right edge.
  const std::vector<Case> cases = {
      {"left half", FillMethod::Horizontal, 0, true, 0.5f, {{100, 135}, {230, 30}}, {{250, 135}, {400, 240}}},
      {"right half", FillMethod::Horizontal, 1, true, 0.5f, {{300, 135}, {470, 10}}, {{100, 135}, {230, 200}}},
      {"bottom half", FillMethod::Vertical, 0, true, 0.5f, {{240, 200}, {10, 260}}, {{240, 60}, {470, 10}}},
      {"radial half from the top, clockwise", FillMethod::Radial360, 0, true, 0.5f, {{360, 60}, {360, 220}},
       {{120, 60}, {120, 220}}},
      {"radial quarter from the top, clockwise", FillMethod::Radial360, 0, true, 0.25f, {{360, 60}},
       {{120, 60}, {360, 220}, {120, 220}}},
      {"radial quarter from the top, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, {{120, 60}},
       {{360, 60}, {360, 220}, {120, 220}}},
      {"radial three quarters", FillMethod::Radial360, 0, true, 0.75f, {{360, 60}, {360, 220}, {120, 220}},
       {{120, 60}}},
      {"nothing", FillMethod::Horizontal, 0, true, 0.0f, {}, {{5, 5}, {240, 135}, {475, 265}}},
      {"all", FillMethod::Radial360, 0, true, 1.0f, {{5, 5}, {240, 135}, {475, 265}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four settings are written for every case because the one curtain is reused, and a value
    // left from the case before would change the result.
    curtain->SetFillMethod(c.method);
    curtain->SetFillOrigin(c.origin);
    curtain->SetFillClockwise(c.clockwise);
    curtain->SetFillAmount(c.amount);
    world.Tick(kFrame);
    for (auto [x, y] : c.red) EXPECT_TRUE(IsRed(x, y)) << x << "," << y;
    for (auto [x, y] : c.black) EXPECT_TRUE(IsBlack(x, y)) << x << "," << y;
  }
  // Origin 0 is still set from the last case, so this half fill grows from the left and ends at x
  // = 240.
  curtain->SetFillMethod(FillMethod::Horizontal);
  curtain->SetFillAmount(0.5f);
  world.Tick(kFrame);
  display->SaveScreenshot(::testing::TempDir() + "ui_fill_half.png");
  // The edge of a half fill is the middle of the screen.
  EXPECT_TRUE(IsRed(238, 135));
  EXPECT_TRUE(IsBlack(242, 135));
  // A radial fill of a round image stays inside the circle.
  curtain->SetShape(ImageShape::Ellipse);
  // The ellipse fills the screen, with radii of 240 and 135 pixels. (400, 135) is in its filled
  // right half, (475, 5) lies outside the curve in the corner, and (80, 135) is inside the curve
  // but in the unfilled left half.
  curtain->SetFillMethod(FillMethod::Radial360);
  curtain->SetFillAmount(0.5f);
  world.Tick(kFrame);
  EXPECT_TRUE(IsRed(400, 135));
  EXPECT_TRUE(IsBlack(475, 5));
  EXPECT_TRUE(IsBlack(80, 135));
}

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderAndChildrenOverParents) {
  // The popup is made before the hud, so it can't come out on top by order of creation; its
  // sorting order of 10 against 0 has to do it.
  GameObject* popup = MakeCanvas("Popup", 10);
  GameObject* hud = MakeCanvas("Hud", 0);
  FullImage("Dim", popup, Color::RGB8(0, 0, 255));
  Image* hudBack = FullImage("Back", hud, Color::RGB8(255, 0, 0));
  // A child in the middle of the hud, and a later sibling over part of it.
  Image* child = FullImage("Child", hudBack->gameObject(), Color::RGB8(0, 255, 0));
  // A quarter in from each side, the child covers x 120 to 360 and y 67.5 to 202.5, so (240, 135)
  // is on it and (20, 20) shows the parent.
  child->rectTransform()->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  world.Tick(kFrame);
  Rgb p = At(240, 135);
  EXPECT_EQ(p.b, 255);  // the popup covers everything
  popup->SetActive(false);
  world.Tick(kFrame);
  EXPECT_GT(At(240, 135).g, 250);  // the child over its parent
  EXPECT_TRUE(IsRed(20, 20));
  // Moving the child first among siblings changes nothing about parent and child.
  Image* sibling = FullImage("Sibling", hud, Color::RGB8(255, 255, 0));
  // The sibling takes the left half, x 0 to 240. Pixel 100 is left of the child, so yellow there
  // means the sibling drew over the red back.
  sibling->rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
  world.Tick(kFrame);
  Rgb y = At(100, 135);
  EXPECT_TRUE(y.r > 250 && y.g > 250 && y.b < 10);
  sibling->transform()->SetAsFirstSibling();
  world.Tick(kFrame);
  // x = 200 lies in both the child and the sibling. Yellow has full green too, so the low red is
  // what proves that the child is on top.
  EXPECT_GT(At(200, 135).g, 250);
  EXPECT_LT(At(200, 135).r, 10);
}

TEST_F(UiDrawTest, ASettingsPanelWithLabelsIconsButtonAndSlider) {
  GameObject* canvas = MakeCanvas("Canvas");
  FullImage("Backdrop", canvas, Color::RGB8(40, 48, 66));
  RectTransform* panel = Rect("Panel", canvas, {960, 540}, {1400, 860});
  auto* panelImage = panel->gameObject()->AddComponent<Image>();
  panelImage->SetShape(ImageShape::RoundedBox);
  panelImage->SetCornerRadius(60);
  panelImage->SetUseGradient(true);
  panelImage->SetGradientTop(Color::RGB8(255, 214, 102));
  panelImage->SetGradientBottom(Color::RGB8(240, 150, 40));
  panelImage->SetOutlineWidth(12);
  panelImage->SetOutlineColor(Color::RGB8(120, 60, 10));

  RectTransform* title = Rect("Title", panel->gameObject(), {700, 760}, {1200, 140});
  auto* titleText = title->gameObject()->AddComponent<Text>();
  titleText->SetText("设置 <b>Settings</b> <sprite=6>");
  titleText->SetFontSize(96);
  titleText->SetColor(Color::RGB8(90, 40, 0));

  RectTransform* btn = Rect("BtnAds", panel->gameObject(), {700, 200}, {760, 180});
  auto* btnImage = btn->gameObject()->AddComponent<Image>();
  btnImage->SetShape(ImageShape::RoundedBox);
  btnImage->SetCornerRadius(90);
  btnImage->SetColor(Color::RGB8(57, 181, 74));
  auto* button = btn->gameObject()->AddComponent<Button>();
  RectTransform* label = Rect("Label", btn->gameObject(), {380, 90}, {700, 160});
  auto* labelText = label->gameObject()->AddComponent<Text>();
  labelText->SetText("看广告 <sprite=4>");
  labelText->SetAutoSize(true);
  labelText->SetMinSize(20);
  labelText->SetMaxSize(120);

  RectTransform* track = Rect("Volume", panel->gameObject(), {700, 480}, {1000, 50});
  auto* trackImage = track->gameObject()->AddComponent<Image>();
  trackImage->SetShape(ImageShape::RoundedBox);
  trackImage->SetCornerRadius(25);
  trackImage->SetColor(Color::RGB8(120, 70, 20));
  auto* fill = GameObject::Create("Fill", track->transform())->AddComponent<RectTransform>();
  // With no size of its own, the fill is exactly as large as its anchors make it, and the slider
  // moves those to show its value.
  fill->SetSizeDelta({0, 0});
  auto* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->SetShape(ImageShape::RoundedBox);
  fillImage->SetCornerRadius(25);
  fillImage->SetColor(Color::RGB8(255, 255, 255));
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->SetFillRect(fill);
  slider->SetValue(0.6f);

  RectTransform* coin = Rect("Coin", panel->gameObject(), {1250, 480}, {120, 120});
  auto* coinImage = coin->gameObject()->AddComponent<Image>();
  coinImage->SetShape(ImageShape::Icon);
  coinImage->SetIcon(3);

  world.Tick(kFrame);
  display->SaveScreenshot(::testing::TempDir() + "ui_panel.png");

  // The label's white glyphs inside the button.
  auto corners = label->GetScreenCorners();  // y up
  int white = 0;
  // Corner 0 is the bottom left and corner 2 the top right, with y up, while At() counts y down;
  // 270 - y turns one into the other, and the top corner gives the first row.
  for (int y = static_cast<int>(270 - corners[2].y); y < static_cast<int>(270 - corners[0].y); ++y)
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
      Rgb p = At(x, y);
      if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
    }
  EXPECT_GT(white, 30);
  // Above 60 shows that the text grew to suit its box instead of staying near the minimum of 20.
  EXPECT_GT(labelText->shownFontSize(), 60.0f);
  EXPECT_LE(labelText->shownFontSize(), 120.0f);
  // The slider's fill ends at 60% of the track; the coin is gold.
  auto tc = track->GetScreenCorners();
  const int ty = static_cast<int>(270 - (tc[0].y + tc[2].y) * 0.5f);
  // The track runs from pixel 115 to 365, so 60% is at 265. Three pixels before it the white fill
  // has green 255 against the track's 70; three pixels after, the track's blue is 20 against 255.
  // Sampling at mid-height keeps the rounded ends from shortening the fill.
  const float tx = tc[0].x + (tc[2].x - tc[0].x) * 0.6f;
  EXPECT_GT(At(static_cast<int>(tx) - 3, ty).g, 240);
  EXPECT_LT(At(static_cast<int>(tx) + 3, ty).b, 60);
  auto cc = coin->GetScreenCorners();
  // Ten pixels right of the centre is still within the coin's half width of 15 pixels.
  Rgb gold = At(static_cast<int>((cc[0].x + cc[2].x) * 0.5f + 10), static_cast<int>(270 - (cc[0].y + cc[2].y) * 0.5f));
  EXPECT_GT(gold.r, 200);
  EXPECT_LT(gold.b, 100);

  // Disabled, the button's colour takes the disabled tint.
  const Vector2 mid = (btn->GetScreenCorners()[0] + btn->GetScreenCorners()[1]) * 0.5f + Vector2(12, 0);
  // The same pixel is read before and after, so the check holds for whatever darker tint is in
  // use.
  const Rgb before = At(static_cast<int>(mid.x), static_cast<int>(270 - mid.y));
  button->SetInteractable(false);
  world.Tick(kFrame);
  const Rgb after = At(static_cast<int>(mid.x), static_cast<int>(270 - mid.y));
  EXPECT_LT(after.g, before.g);
}

}  // namespace
