// Canvas scaling and RectTransform layout: anchors, pivots, stretching and the
// Transform's scale, on screens of different sizes.
#include "UiTestSupport.h"

namespace {
using uitest::UiRig;

class RectTransformTest : public UiRig {};

void ExpectNear(Vector2 actual, Vector2 expected, float tol = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST_F(RectTransformTest, CanvasScaleFollowsItsMode) {
  GameObject* go = MakeCanvas();
  Canvas* c = go->GetComponent<Canvas>();
  struct Case {
    ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float scale;
  };
  const std::vector<Case> cases = {
      {ScreenMatchMode::Expand, 0, {1920, 1080}, 1.0f},
      {ScreenMatchMode::Expand, 0, {2400, 1080}, 1.0f},       // a 20:9 phone: more room at the sides
      {ScreenMatchMode::Expand, 0, {1280, 720}, 2.0f / 3.0f},
      {ScreenMatchMode::Expand, 0, {1600, 1200}, 1600.0f / 1920.0f},  // 4:3: more room above and below
      {ScreenMatchMode::Shrink, 0, {2400, 1080}, 1.25f},
      {ScreenMatchMode::MatchWidthOrHeight, 0, {2400, 1080}, 1.25f},
      {ScreenMatchMode::MatchWidthOrHeight, 1, {2400, 1080}, 1.0f},
      {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2400, 1080}, std::sqrt(1.25f)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " " << k.match << " " << k.screen.x);
    c->SetScreenMatchMode(k.mode);
    c->SetMatchWidthOrHeight(k.match);
    c->SetScreenSize(k.screen);
    EXPECT_NEAR(c->scale(), k.scale, 1e-4f);
    ExpectNear(c->size(), k.screen / k.scale, 0.05f);
  }
  c->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  c->SetScaleFactor(2);
  EXPECT_EQ(c->scale(), 2.0f);
}

TEST_F(RectTransformTest, AnchoredRectanglesKeepTheirCornersOnTwoScreens) {
  GameObject* canvas = MakeCanvas();
  // A pause button held 20 units from the top-right corner.
  auto* pause = GameObject::Create("Pause", canvas->transform())->AddComponent<RectTransform>();
  pause->SetAnchors({1, 1}, {1, 1});
  pause->SetPivot({1, 1});
  pause->SetAnchoredPosition({-20, -20});
  pause->SetSizeDelta({120, 100});
  // A bar across the bottom with 40 units of margin at each side.
  auto* bar = GameObject::Create("Bar", canvas->transform())->AddComponent<RectTransform>();
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  bar->SetAnchoredPosition({0, 10});
  bar->SetSizeDelta({-80, 150});
  // A label in the bar's right half, stretched to it.
  auto* half = GameObject::Create("Half", bar->transform())->AddComponent<RectTransform>();
  half->SetAnchors({0.5f, 0}, {1, 1});
  half->SetSizeDelta({0, 0});

  struct Screen {
    Vector2 pixels;
    float scale;
  };
  for (const Screen& s : {Screen{{1920, 1080}, 1.0f}, Screen{{2400, 1080}, 1.0f}, Screen{{960, 540}, 0.5f}}) {
    SCOPED_TRACE(s.pixels.x);
    ui.SetScreenSize(s.pixels);
    Frame();
    const Vector2 canvasSize = s.pixels / s.scale;
    ExpectNear(canvas->GetComponent<Canvas>()->size(), canvasSize, 0.05f);
    // Pause: its top-right corner 20 units in from the screen's.
    auto pc = pause->GetScreenCorners();
    ExpectNear(pc[2], s.pixels - Vector2(20, 20) * s.scale, 0.05f);
    ExpectNear(pc[0], s.pixels - Vector2(140, 120) * s.scale, 0.05f);
    EXPECT_EQ(pause->size(), Vector2(120, 100));
    // Bar: full width less the margins, 10 units up.
    auto bc = bar->GetScreenCorners();
    ExpectNear(bc[0], Vector2(40, 10) * s.scale, 0.05f);
    ExpectNear(bc[2], Vector2(canvasSize.x - 40, 160) * s.scale, 0.05f);
    ExpectNear(bar->size(), {canvasSize.x - 80, 150}, 0.05f);
    // Half: the right half of the bar.
    auto hc = half->GetScreenCorners();
    ExpectNear(hc[0], Vector2(canvasSize.x * 0.5f, 10) * s.scale, 0.05f);
    ExpectNear(hc[2], bc[2], 0.05f);
    EXPECT_TRUE(half->ContainsScreenPoint((hc[0] + hc[2]) * 0.5f));
    EXPECT_FALSE(half->ContainsScreenPoint(bc[0] + Vector2(1, 1)));
  }
}

TEST_F(RectTransformTest, TheTransformScalesAndTurnsAboutThePivot) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Button", canvas, {400, 300}, {200, 100});
  rt->transform()->SetLocalScale({1.1f, 1.1f, 1});
  auto c = rt->GetScreenCorners();
  ExpectNear(c[0], {290, 245});
  ExpectNear(c[2], {510, 355});
  // The rectangle itself keeps its size: buttons read it for their hover scale.
  EXPECT_EQ(rt->size(), Vector2(200, 100));

  rt->transform()->SetLocalScale({1, 1, 1});
  rt->SetPivot({0, 0});
  rt->transform()->SetLocalEulerAngles({0, 0, 90});
  c = rt->GetScreenCorners();
  ExpectNear(c[0], {400, 300});    // the pivot stays put
  ExpectNear(c[2], {300, 500});    // the far corner turned a quarter left
  Vector2 local;
  ASSERT_TRUE(rt->ScreenToLocal({350, 400}, local));
  ExpectNear(local, {100, 50});
  EXPECT_TRUE(rt->ContainsScreenPoint({350, 400}));
  EXPECT_FALSE(rt->ContainsScreenPoint({450, 350}));

  // Scaled to nothing: no point is inside, nothing breaks.
  rt->transform()->SetLocalScale({0, 0, 1});
  EXPECT_FALSE(rt->ScreenToLocal({350, 400}, local));
  EXPECT_FALSE(rt->ContainsScreenPoint({400, 300}));
}

TEST_F(RectTransformTest, SetSizeAndStretchWorkWithTheCurrentAnchors) {
  GameObject* canvas = MakeCanvas();
  auto* panel = GameObject::Create("Panel", canvas->transform())->AddComponent<RectTransform>();
  panel->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  panel->SetSizeDelta({0, 0});
  EXPECT_EQ(panel->size(), Vector2(960, 540));
  panel->SetSize({1000, 600});
  EXPECT_EQ(panel->sizeDelta(), Vector2(40, 60));
  EXPECT_EQ(panel->size(), Vector2(1000, 600));
  panel->Stretch();
  EXPECT_EQ(panel->size(), Vector2(1920, 1080));
  EXPECT_EQ(panel->canvas(), canvas->GetComponent<Canvas>());
  // Outside any canvas the rectangle is its own size.
  auto* loose = GameObject::Create("Loose")->AddComponent<RectTransform>();
  loose->SetSizeDelta({30, 40});
  EXPECT_EQ(loose->size(), Vector2(30, 40));
  EXPECT_EQ(loose->canvas(), nullptr);
}

}  // namespace
