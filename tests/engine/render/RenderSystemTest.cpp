#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "RenderFixture.h"
#include "engine/render/Shapes.h"
#include "platform/transition.h"

namespace {
// Same 0xRRGGBB layout as Rgb returns, with the alpha byte already masked off.
constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kWhite = 0xffffff, kBlack = 0x000000;
}

// Each case: two overlapping boxes, built in this order; which one is seen.
TEST_F(RenderFixture, DrawsBySortingLayerThenOrderInLayerThenCreation) {
  struct Case {
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    bool firstOnTop;
  } cases[] = {
      {"Foreground", 0, "Default", 10, true},   // the layer beats any order
      {"Background", 50, "UI", -5, false},
      {"Default", 5, "Default", 1, true},       // same layer: higher order in front
      {"Default", 0, "Default", 0, false},      // same key: built later in front
      {"Effects", -3, "Effects", -3, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Centres fall at -7, -4, -1, 2 and 5. Boxes two units wide leave one unit free between cases,
    // and the leftmost edge at -8 stays inside the view, which reaches 160 / 18 = 8.9 units to
    // each side.
    Vector2 at(-7.0f + 3.0f * i, 0);
    // Red is created before blue at the same spot, so with equal layer and order the creation
    // order alone decides and blue must cover red.
    SpriteRenderer* a = AddBox("first", at, {2, 2}, Color::RGB8(255, 0, 0));
    a->SetSortingLayer(cases[i].firstLayer);
    a->SetOrderInLayer(cases[i].firstOrder);
    SpriteRenderer* b = AddBox("second", at, {2, 2}, Color::RGB8(0, 0, 255));
    b->SetSortingLayer(cases[i].secondLayer);
    b->SetOrderInLayer(cases[i].secondOrder);
  }
  Frame();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(RgbAt({-7.0f + 3.0f * i, 0}), cases[i].firstOnTop ? kRed : kBlue) << "case " << i;
}

// Changes the size on a live camera and looks just inside and just outside the box's edges after a
// new frame. For size 5 the box covers columns 196 to 232 and rows 54 to 90; for 2.5 it covers
// columns 232 to 304 and rows 18 to 90.
TEST_F(RenderFixture, OrthographicSizeMapsWorldUnitsToPixels) {
  AddBox("box", {3, 1}, {2, 2}, Color::White());
  // Half the view height is orthographicSize units: 90 px / size.
  struct Case {
    float size;
    float pixelsPerUnit;
  } cases[] = {{5.0f, 18.0f}, {2.5f, 36.0f}, {9.0f, 10.0f}};
  for (const Case& c : cases) {
    camera->SetOrthographicSize(c.size);
    Frame();
    // The box spans x 2..4 and y 0..2 in world units.
    const int left = 160 + static_cast<int>(2 * c.pixelsPerUnit), right = 160 + static_cast<int>(4 * c.pixelsPerUnit);
    // Rows count downwards, so world y = 2 lies above the middle row 90, while the box's bottom
    // edge at y = 0 stays on row 90 for each size.
    const int top = 90 - static_cast<int>(2 * c.pixelsPerUnit);
    // Row 88 is two pixels above the bottom edge. The margins of two or three pixels keep the
    // samples away from the blended edge pixels.
    EXPECT_EQ(Rgb(left + 2, 88), kWhite) << c.size;
    EXPECT_EQ(Rgb(right - 3, top + 2), kWhite) << c.size;
    EXPECT_EQ(Rgb(left - 2, 88), kBlack) << c.size;
    EXPECT_EQ(Rgb(right + 2, 88), kBlack) << c.size;
    EXPECT_EQ(Rgb(left + 2, top - 2), kBlack) << c.size;
    // Row 92 is two pixels below the bottom edge, which shows that the box does not hang beneath
    // world y = 0.
    EXPECT_EQ(Rgb(left + 2, 92), kBlack) << c.size;
  }
}

// Covers both directions of the conversion with the camera away from the origin, so that a
// forgotten camera offset can't go unnoticed.
TEST_F(RenderFixture, CameraPointConversionsFollowTheCamera) {
  Frame();  // the render system gives the camera the display's size
  ASSERT_EQ(camera->pixelWidth(), kWidth);
  ASSERT_EQ(camera->pixelHeight(), kHeight);
  // No frame follows this move: the conversions must use the transform as it is now, not as it was
  // when last drawn.
  cameraObject->transform()->SetPosition({10, -2, -10});
  // 18 px per unit; screen origin at the bottom left.
  Vector3 s = camera->WorldToScreenPoint({13, -1, 0});
  EXPECT_FLOAT_EQ(s.x, 160 + 3 * 18);
  EXPECT_FLOAT_EQ(s.y, 90 + 1 * 18);
  // Screen z is the distance in front of the camera: from z = -10 to z = 0 is 10.
  EXPECT_FLOAT_EQ(s.z, 10);
  Vector3 w = camera->ScreenToWorldPoint({0, 0, 10});
  // The screen's bottom left corner is half a view from the camera: 160 / 18 = 8.89 units left and
  // 5 units down, which gives about (1.11, -7).
  EXPECT_NEAR(w.x, 10 - 160.0f / 18, 1e-4);
  EXPECT_NEAR(w.y, -2 - 5, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // The depth of 0 puts the world point on the camera's own plane. An orthographic view doesn't
  // scale with depth, so x and y must still survive the round trip.
  Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint({37, 141, 0}));
  EXPECT_NEAR(back.x, 37, 1e-3);
  EXPECT_NEAR(back.y, 141, 1e-3);
}

// A refused size leaves the previous one in place and logs one warning per call, naming the object
// and the field.
TEST_F(RenderFixture, RefusesANonPositiveOrthographicSize) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  int sink = Debug::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  camera->SetOrthographicSize(0);
  camera->SetOrthographicSize(-3);
  // The sink writes into a local vector and the quiet flag is global, so both are undone before
  // the checks; an ASSERT that returns early would otherwise leave them behind for later tests.
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  EXPECT_EQ(camera->orthographicSize(), 5.0f);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Main Camera"), std::string::npos);
  EXPECT_NE(warnings[0].find("orthographicSize"), std::string::npos);
}

// Five equal white boxes, four of them ruled out in different ways: component disabled, object
// inactive, object destroyed, tint fully transparent. The first stays as the control that shows
// drawing works at all.
TEST_F(RenderFixture, OnlyLiveRenderersAreDrawn) {
  SpriteRenderer* shown = AddBox("shown", {-6, 0}, {2, 2}, Color::White());
  SpriteRenderer* disabled = AddBox("disabled", {-2, 0}, {2, 2}, Color::White());
  SpriteRenderer* inactive = AddBox("inactive", {2, 0}, {2, 2}, Color::White());
  SpriteRenderer* destroyed = AddBox("destroyed", {6, 0}, {2, 2}, Color::White());
  SpriteRenderer* clear = AddBox("clear", {0, 3}, {2, 2}, Color::White());
  disabled->SetEnabled(false);
  inactive->gameObject()->SetActive(false);
  Object::Destroy(destroyed->gameObject());
  // Alpha 0 leaves the renderer enabled and active; it just must not change a pixel.
  clear->SetColor(Color(1, 1, 1, 0));
  // The pixels come from the second frame, so the destroyed object has had a full tick to go away.
  Frame(2);
  EXPECT_EQ(RgbAt({-6, 0}), kWhite);
  EXPECT_EQ(RgbAt({-2, 0}), kBlack);
  EXPECT_EQ(RgbAt({2, 0}), kBlack);
  EXPECT_EQ(RgbAt({6, 0}), kBlack);
  EXPECT_EQ(RgbAt({0, 3}), kBlack);
  (void)shown;
}

// Without a camera the world box, large enough to fill the view, must leave no trace, while
// screen-space drawing goes on.
TEST_F(RenderFixture, WithoutACameraOnlyScreenOverlaysAreDrawn) {
  AddBox("world", {0, 0}, {20, 20}, Color::White());
  Object::Destroy(cameraObject);
  int id = render.AddOverlayProvider([](DrawList& list, const RenderView& view) {
    // This runs in each drawn frame, so the destroyed camera must already be gone when the first
    // of the two is drawn.
    EXPECT_EQ(view.camera, nullptr);
    list.Begin(DrawSpace::Screen, SortingLayers::IndexOf("UI"), 0);
    // Centre and size in pixels: the box covers 10 to 30 both ways, with the sample at its middle.
    Shapes::FillBox(list, {20, 20}, {20, 20}, Color::RGB8(0, 255, 0));
  });
  Frame(2);
  EXPECT_EQ(Rgb(20, 20), kGreen);
  EXPECT_EQ(Rgb(160, 90), kBlack);
  render.RemoveOverlayProvider(id);
  // The green pixel must turn black again, so the picture is cleared even when there is no camera
  // and nothing to draw.
  Frame();
  EXPECT_EQ(Rgb(20, 20), kBlack);
}

// Gives the world box the front layer and a high order, and the overlay the back layer and a low
// one. The overlay still wins, so the drawing space counts before the sorting key.
TEST_F(RenderFixture, OverlaysDrawInScreenPixelsOverTheWorld) {
  SpriteRenderer* world = AddBox("world", {0, 0}, {40, 40}, Color::RGB8(255, 0, 0));
  world->SetSortingLayer("UI");
  world->SetOrderInLayer(1000);
  render.AddOverlayProvider([](DrawList& list, const RenderView&) {
    list.Begin(DrawSpace::Screen, SortingLayers::IndexOf("Background"), -1000);
    // Screen space: pixels from the top left, y down.
    Shapes::FillBox(list, {300, 10}, {20, 20}, Color::RGB8(0, 0, 255));
  });
  Frame();
  // The overlay covers columns 290 to 310 and rows 0 to 20. Blue at row 5 and red at row 170 show
  // that its y runs down from the top; measured from the bottom, the two would swap.
  EXPECT_EQ(Rgb(305, 5), kBlue);
  EXPECT_EQ(Rgb(305, 170), kRed);
}

TEST_F(RenderFixture, EdgesGetAOnePixelRamp) {
  // A white box on black whose left edge falls between pixels.
  AddBox("box", {0.03f, 0}, {4, 4}, Color::White());
  // The left edge lies at 0.03 - 2 = -1.97 units, which is 160 - 35.46 = 124.54 pixels. Column 124
  // is thus partly covered and must be the one grey pixel.
  Frame();
  int ramp = 0, row = 90;
  // Starts well outside the box. The bound of 160 ends both scans at the box's middle even if the
  // expected colours never turn up.
  int x = 100;
  while (x < 160 && Rgb(x, row) == kBlack) ++x;
  while (x < 160 && Rgb(x, row) != kWhite) {
    uint32_t c = Rgb(x, row);
    // White over black gives equal channels, so the lowest byte stands for the whole grey value.
    EXPECT_TRUE((c & 0xff) > 0 && (c & 0xff) < 255) << std::hex << c;
    ++ramp;
    ++x;
  }
  EXPECT_EQ(ramp, 1);
  EXPECT_EQ(Rgb(x + 5, row), kWhite);
}

// Probes each shape at one or more points it must fill and at one inside its bounding box that it
// must leave empty, so a shape drawn as its plain box would fail.
TEST_F(RenderFixture, ShapesCoverWhatTheyDescribe) {
  // Concave L: the notch stays empty.
  SpriteRenderer* l = AddBox("L", {-5, 0}, {1, 1}, Color::White());
  l->SetShape(SpriteShape::Polygon);
  // The points are offsets from the object's position, here with a size of 1 × 1. The notch is the
  // quarter with x and y above 0, which a fill of the convex hull would partly cover.
  l->SetPoints({{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
  // Circle: corners of its bounding box stay empty.
  SpriteRenderer* c = AddBox("circle", {0, 0}, {3, 3}, Color::White());
  c->SetShape(SpriteShape::Circle);
  // Horizontal capsule 4 × 1.
  SpriteRenderer* cap = AddBox("capsule", {5, 2}, {4, 1}, Color::White());
  cap->SetShape(SpriteShape::Capsule);
  // Rounded box: corners cut, edge middles full.
  SpriteRenderer* rb = AddBox("rounded", {5, -2}, {3, 2}, Color::White());
  rb->SetShape(SpriteShape::RoundedBox);
  rb->SetCornerRadius(0.8f);
  Frame();
  EXPECT_EQ(RgbAt({-5.5f, -0.5f}), kWhite);
  EXPECT_EQ(RgbAt({-5.5f, 0.5f}), kWhite);
  EXPECT_EQ(RgbAt({-4.5f, -0.5f}), kWhite);
  EXPECT_EQ(RgbAt({-4.5f, 0.5f}), kBlack);
  EXPECT_EQ(RgbAt({0, 0}), kWhite);
  EXPECT_EQ(RgbAt({1.3f, 0}), kWhite);
  // The distance from the centre is 1.84, past the radius of 1.5, although each coordinate alone
  // is within it.
  EXPECT_EQ(RgbAt({1.3f, 1.3f}), kBlack);
  EXPECT_EQ(RgbAt({6.8f, 2}), kWhite);
  // The right cap is centred at (6.5, 2) with radius 0.5; this point is 0.64 away from it, yet
  // still inside the 4 × 1 box.
  EXPECT_EQ(RgbAt({6.95f, 2.45f}), kBlack);
  EXPECT_EQ(RgbAt({5.0f, -2.9f}), kWhite);
  EXPECT_EQ(RgbAt({3.6f, -2.0f}), kWhite);
  // The corner's arc is centred at (4.3, -2.2), and this point is 0.99 away, beyond the radius of
  // 0.8. The two samples before it sit just as close to the edges but on their straight parts.
  EXPECT_EQ(RgbAt({3.6f, -2.9f}), kBlack);
}

TEST_F(RenderFixture, OutlinesGradientsAndTint) {
  SpriteRenderer* box = AddBox("box", {-4, 0}, {4, 4}, Color::RGB8(0, 0, 255));
  // Half of the width falls on each side of the edge: the left outline runs from x = -6.25 to
  // -5.75.
  box->SetOutlineWidth(0.5f);
  box->SetOutlineColor(Color::RGB8(255, 0, 0));
  SpriteRenderer* sky = AddBox("sky", {3, 0}, {4, 8}, Color::White());
  sky->SetUseGradient(true);
  sky->SetGradientTop(Color::RGB8(255, 255, 255));
  sky->SetGradientBottom(Color::RGB8(0, 0, 0));
  SpriteRenderer* faded = AddBox("faded", {7.5f, 0}, {1, 1}, Color::White());
  // The tint multiplies the fill, which removes green and blue from white, and its alpha of 0.5
  // then mixes the red evenly with the black behind: about 128.
  faded->SetColor(Color(1, 0, 0, 0.5f));
  Frame();
  EXPECT_EQ(RgbAt({-4, 0}), kBlue);
  EXPECT_EQ(RgbAt({-6, 0}), kRed);  // on the edge: the outline is centred on it
  // The gradient spans y = -4 to 4. At 3.8 it is 97.5% of the way up, about 249, and at -3.8 only
  // 2.5%, about 6.
  uint32_t top = RgbAt({3, 3.8f}) & 0xff, mid = RgbAt({3, 0}) & 0xff, bottom = RgbAt({3, -3.8f}) & 0xff;
  EXPECT_GT(top, 240u);
  EXPECT_NEAR(static_cast<int>(mid), 128, 8);
  EXPECT_LT(bottom, 15u);
  uint32_t f = RgbAt({7.5f, 0});
  EXPECT_NEAR(static_cast<int>(f >> 16), 128, 2);
  EXPECT_EQ(f & 0xffff, 0u);
}

// A flip and a half turn about y each mirror the arrow, and both together cancel out. A turned
// sprite must still be drawn, although it is seen from behind and its points run the other way
// round.
TEST_F(RenderFixture, MirroringByFlipOrByTurningAboutY) {
  // An arrow pointing right (+x): its tip is right of the centre.
  const std::vector<Vector2> arrow = {{-1, -0.8f}, {1.5f, 0}, {-1, 0.8f}};
  struct Case {
    float x;
    bool flipX;
    float yawDegrees;
    bool pointsRight;
  } cases[] = {{-7, false, 0, true}, {-2.5f, true, 0, false}, {2, false, 180, false}, {6.5f, true, 180, true}};
  for (const Case& c : cases) {
    SpriteRenderer* r = AddBox("arrow", {c.x, 0}, {1, 1}, Color::White());
    r->SetShape(SpriteShape::Polygon);
    r->SetPoints(arrow);
    r->SetFlipX(c.flipX);
    r->transform()->SetEulerAngles({0, c.yawDegrees, 0});
  }
  Frame();
  for (const Case& c : cases) {
    // The tip reaches 1.5 units from the centre and the tail only 1, so at a distance of 1.2 just
    // the side with the tip is white.
    EXPECT_EQ(RgbAt({c.x + 1.2f, 0}), c.pointsRight ? kWhite : kBlack) << c.x;
    EXPECT_EQ(RgbAt({c.x - 1.2f, 0}), c.pointsRight ? kBlack : kWhite) << c.x;
  }
}

TEST_F(RenderFixture, TiledWidthRepeatsTheShapeAlongX) {
  SpriteRenderer* strip = AddBox("strip", {0, 0}, {1, 1}, Color::White());
  strip->SetShape(SpriteShape::Circle);
  strip->SetTiledWidth(3);  // three tiles, centred: at -1, 0 and 1
  Frame();
  for (float x : {-1.0f, 0.0f, 1.0f}) EXPECT_EQ(RgbAt({x, 0}), kWhite) << x;
  EXPECT_EQ(RgbAt({-1.5f, 0.45f}), kBlack);  // between two round tiles
  // A further tile on either side would be centred at 2 or -2, so black there shows that the row
  // ends after three.
  EXPECT_EQ(RgbAt({2.0f, 0}), kBlack);
  EXPECT_EQ(RgbAt({-2.0f, 0}), kBlack);
}

// The polygon is unusable in each of the three frames but is reported once, with the object's name
// and the field at fault.
TEST_F(RenderFixture, PolygonWithTooFewPointsIsReportedOnce) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  int sink = Debug::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  SpriteRenderer* r = AddBox("Bad Shape", {0, 0}, {1, 1}, Color::White());
  r->SetShape(SpriteShape::Polygon);
  r->SetPoints({{0, 0}, {1, 1}});
  Frame(3);
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Bad Shape"), std::string::npos);
  EXPECT_NE(warnings[0].find("points"), std::string::npos);
  // This point lies on the line between the two given points and inside the 1 × 1 box, so neither
  // a thin line nor a fallback box may appear.
  EXPECT_EQ(RgbAt({0.3f, 0.3f}), kBlack);
}

// A valid layer is set first, so keeping the old layer can be told apart from falling back to a
// default one. The single warning carries both the object's name and the misspelt layer.
TEST_F(RenderFixture, UnknownSortingLayerKeepsTheOldOneAndSaysWhere) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  int sink = Debug::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  SpriteRenderer* r = AddBox("Crate", {0, 0}, {1, 1}, Color::White());
  r->SetSortingLayer("Foreground");
  r->SetSortingLayer("Foregrund");
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  EXPECT_EQ(r->sortingLayer(), "Foreground");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Crate"), std::string::npos);
  EXPECT_NE(warnings[0].find("Foregrund"), std::string::npos);
}

TEST_F(RenderFixture, LinesColourFromStartToEndAndFollowTheirSpace) {
  GameObject* go = GameObject::Create("rope");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{-6, 0, 0}, {6, 0, 0}});
  line->SetWidth(0.5f);
  line->SetStartColor(Color::RGB8(255, 0, 0));
  line->SetEndColor(Color::RGB8(0, 0, 255));
  GameObject* go2 = GameObject::Create("local");
  auto* local = go2->AddComponent<LineRenderer>();
  // The points are now relative to the object, so its position and scale apply to them; the rope's
  // points are taken as world positions.
  local->SetUseWorldSpace(false);
  local->SetPositions({{0, 0, 0}, {1, 0, 0}});
  local->SetWidth(0.4f);
  local->SetRoundCaps(false);
  go2->transform()->SetPosition({0, 3, 0});
  Frame();
  // 0.1 units into a length of 12 the colour has moved less than 1% towards blue, so red is still
  // about 253.
  EXPECT_GT(RgbAt({-5.9f, 0}) >> 16, 240u);
  EXPECT_GT(RgbAt({5.9f, 0}) & 0xff, 240u);
  EXPECT_EQ(RgbAt({-6.2f, 0}) >> 16, 255u);  // the round cap reaches past the end
  EXPECT_EQ(RgbAt({0.5f, 3}), kWhite);
  EXPECT_EQ(RgbAt({-0.2f, 3}), kBlack);  // a butt end stops at the point
  go2->transform()->SetPosition({0, -3, 0});
  // The scale doubles the line's length to x = 0..2, so the sample at 1.8 is white only if the
  // scale reaches the points.
  go2->transform()->SetLocalScale({2, 1, 1});
  Frame();
  // The old place must be empty: the line follows its transform from frame to frame.
  EXPECT_EQ(RgbAt({0.5f, 3}), kBlack);
  EXPECT_EQ(RgbAt({1.8f, -3}), kWhite);
}

// A closed loop joins at its first point as at every other: a square drawn
// from its bottom left corner looks the same at all four corners, just off
// the outside of each, where only the join covers. (Two caps at the first
// point leave a notch there with butt caps, and blend twice with round caps.)
TEST_F(RenderFixture, ALoopJoinsAtItsFirstPointLikeAtTheOthers) {
  struct Case {
    const char* name;
    bool roundCaps;
    Color color;
  } cases[] = {
      {"butt caps", false, Color::RGB8(255, 255, 255)},
      {"round caps, translucent", true, Color(1, 1, 1, 0.5f)},
  };
  GameObject* go = GameObject::Create("ring");
  auto* ring = go->AddComponent<LineRenderer>();
  ring->SetPositions({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}});
  ring->SetWidth(0.5f);  // 9 pixels
  ring->SetLoop(true);
  // The same ring serves both cases, so switching caps and colour on an existing line must take
  // effect in the next frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ring->SetRoundCaps(c.roundCaps);
    ring->SetColor(c.color);
    Frame();
    // Corners at pixels 106 and 214 across, 36 and 144 down (18 per unit
    // from the centre, 160 by 90); the samples 2.5 pixels out along the
    // diagonal, the first corner first.
    const uint32_t first = Rgb(103, 146);
    // Half-transparent white blended once over black gives about 128; blended twice it would be
    // about 191 and differ from the other corners.
    EXPECT_GT(first & 0xff, 100u);  // covered, not the black background
    // The remaining corners in the loop's order: bottom right, top right, top left. Pixel centres
    // are 2.5 out on both axes, a distance of 3.5, within the half width of 4.5 that a join can
    // cover.
    for (const auto& [x, y] : {std::pair{216, 146}, {216, 33}, {103, 33}}) {
      const uint32_t other = Rgb(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int((first >> shift) & 0xff), int((other >> shift) & 0xff), 2) << x << "," << y;
    }
  }
}

// The gradient replaces the flat colour once it is switched on, and it must reach its end colours
// exactly on the first and last rows.
TEST_F(RenderFixture, CameraBackgroundColourAndGradient) {
  camera->SetBackgroundColor(Color::RGB8(10, 20, 30));
  Frame();
  EXPECT_EQ(Rgb(5, 5), 0x0a141eu);
  camera->SetUseGradient(true);
  camera->SetBackgroundTop(Color::RGB8(255, 0, 0));
  camera->SetBackgroundBottom(Color::RGB8(0, 0, 255));
  Frame();
  EXPECT_EQ(Rgb(5, 0), kRed);
  EXPECT_EQ(Rgb(5, kHeight - 1), kBlue);
  // Row 90 of 0..179 is just past halfway, so red and blue both come out near 128.
  uint32_t mid = Rgb(5, kHeight / 2);
  EXPECT_NEAR(static_cast<int>(mid >> 16), 128, 3);
  EXPECT_NEAR(static_cast<int>(mid & 0xff), 128, 3);
}

// ---- screenshots -----------------------------------------------------------

class ScreenshotTest : public RenderFixture {
 protected:
  // The test's name in the path keeps the tests apart, and clearing the folder first removes what
  // an interrupted run may have left, which would fool the checks for files that must not exist.
  ScreenshotTest() {
    dir = std::filesystem::temp_directory_path() /
          ("zk_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ScreenshotTest() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// Checks the file signature first, then decodes the file with SDL_image and compares size and
// pixels.
TEST_F(ScreenshotTest, WritesTheLastFrameAsAValidPng) {
  AddBox("box", {0, 0}, {4, 4}, Color::RGB8(255, 0, 0));
  Frame();
  std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(render.SaveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The length is given explicitly for both strings, so the comparison covers all eight signature
  // bytes.
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // Converting to one known format lets the pixels be read as 32-bit values whatever layout the
  // loader chose. It makes a new surface, so both must be freed.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, kWidth);
  EXPECT_EQ(rgb->h, kHeight);
  // The pitch is in bytes; divided by 4 it gives the row length in pixels.
  auto px = [&](int x, int y) { return static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x]; };
  // The top byte is alpha, so the saved picture must be opaque.
  EXPECT_EQ(px(160, 90), 0xffff0000u);
  EXPECT_EQ(px(5, 5), 0xff000000u);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(loaded);
}

// Two ways to fail, each returning false with one warning: there is no frame to save yet, or the
// target folder doesn't exist. SaveScreenshot must not create the missing folders.
TEST_F(ScreenshotTest, FailsCleanlyBeforeAFrameOrIntoAMissingFolder) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  int sink = Debug::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  EXPECT_FALSE(render.SaveScreenshot((dir / "early.png").string()));
  Frame();
  std::string missing = (dir / "no" / "such" / "folder" / "shot.png").string();
  EXPECT_FALSE(render.SaveScreenshot(missing));
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find(missing), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
}

TEST_F(ScreenshotTest, EveryNthFrameAndTheLastFrameOnRequest) {
  CaptureOptions options;
  options.every = 2;
  options.everyDir = (dir / "frames").string();
  options.lastFramePath = (dir / "last.png").string();
  render.SetCapture(options);
  Frame(5);
  // The files are written on workers: complete once the captures are finished.
  EXPECT_TRUE(render.FinishCaptures());
  EXPECT_TRUE(std::filesystem::exists(dir / "frames" / "frame_000002.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "frames" / "frame_000004.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "frame_000001.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "frame_000003.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "frame_000005.png"));
  EXPECT_TRUE(render.WriteLastFrame());
  EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
}

// Frames asked for by number alone (no every-N) are written too.
TEST_F(ScreenshotTest, FramesAskedForByNumberAloneAreWritten) {
  CaptureOptions options;
  options.everyDir = (dir / "frames").string();
  options.atFrames = {2, 5};
  options.drawOnlyCaptured = true;
  render.SetCapture(options);
  Frame(6);
  EXPECT_TRUE(render.FinishCaptures());
  for (int f = 1; f <= 6; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", f);
    EXPECT_EQ(std::filesystem::exists(dir / "frames" / name), f == 2 || f == 5) << name;
  }
}

namespace {
// Turns its object a little every frame, so no two frames look alike.
class Spin : public Behaviour {
 public:
  void Update() override { transform()->Rotate({0, 0, 7}); }
};

// A scene of turning and resized sprites, a particle effect and, from frame
// 4, the fish-eye, drawn into its own 160 × 90 headless display for `frames`
// frames with `options`. Returns the bytes of every file written in `dir`.
std::map<std::string, std::string> PlayCapturedScene(const std::filesystem::path& dir, CaptureOptions options,
                                                     int frames) {
  World world;
  world.ResetActiveScene("Capture");
  std::unique_ptr<Display> display = Display::CreateHeadless(160, 90);
  RenderSystem render(world, *display);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->SetOrthographicSize(3);
  for (int i = 0; i < 6; ++i) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform()->SetPosition({-4.0f + 1.6f * float(i), 0.5f * float(i % 2), 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetShape(i % 2 ? SpriteShape::RoundedBox : SpriteShape::Capsule);
    r->SetSize({1.2f, 0.7f});
    r->SetFillColor(Color::RGB8(40 * i, 200 - 30 * i, 90));
    r->SetOutlineWidth(0.05f);
    go->AddComponent<Spin>();
  }
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->SetEmissionRate(90);
  sparks->SetStartSpeed({1, 3});
  options.everyDir = (dir / "frames").string();
  render.SetCapture(options);
  for (int f = 1; f <= frames; ++f) {
    if (f == 4) Transition::PlayFishEye(0.3f, 0.5f, 1.6f, 4.0f);
    world.Tick(1.0f / 60.0f);
  }
  EXPECT_TRUE(render.FinishCaptures());
  if (!options.lastFramePath.empty()) {
    EXPECT_TRUE(render.WriteLastFrame());
  }
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[std::filesystem::relative(e.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  return files;
}
}  // namespace

// Drawing only what is written leaves the pictures of drawing every frame:
// with the frames in between skipped, with the last frame known ahead, and
// with it drawn only when asked for at the end.
TEST(CaptureTest, DrawingOnlyCapturedFramesGivesThePicturesOfDrawingThemAll) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zk_capture_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  CaptureOptions all;
  all.every = 5;
  all.lastFramePath = (dir / "all" / "last.png").string();
  std::filesystem::create_directories(dir / "all");
  const auto drawn = PlayCapturedScene(dir / "all", all, 23);
  ASSERT_EQ(drawn.size(), 5u);  // frames 5, 10, 15, 20 and the last

  struct Case {
    const char* name;
    int64_t lastFrame;
  } cases[] = {{"known-end", 23}, {"unknown-end", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureOptions some = all;
    some.drawOnlyCaptured = true;
    some.lastFrame = c.lastFrame;
    some.lastFramePath = (dir / c.name / "last.png").string();
    std::filesystem::create_directories(dir / c.name);
    const auto skipped = PlayCapturedScene(dir / c.name, some, 23);
    ASSERT_EQ(skipped.size(), drawn.size());
    for (const auto& [name, bytes] : drawn) {
      ASSERT_TRUE(skipped.count(name)) << name;
      EXPECT_TRUE(skipped.at(name) == bytes) << name << " differs when the frames between are not drawn";
    }
  }
  EXPECT_NE(drawn.at("frames/frame_000005.png"), drawn.at("frames/frame_000010.png"));
  std::filesystem::remove_all(dir);
}

// A frame that is not written is not drawn: the display still holds the
// last one that was.
TEST_F(RenderFixture, FramesNobodySeesAreNotDrawn) {
  SpriteRenderer* box = AddBox("box", {0, 0}, {2, 2}, Color::RGB8(255, 0, 0));
  CaptureOptions options;
  options.drawOnlyCaptured = true;
  options.lastFramePath = "unused.png";
  options.lastFrame = 3;
  render.SetCapture(options);
  Frame();
  EXPECT_EQ(display->lastFrame(), nullptr);
  box->SetFillColor(Color::RGB8(0, 0, 255));
  Frame(2);
  EXPECT_EQ(RgbAt({0, 0}), kBlue);  // frame 3 was asked for
  box->SetFillColor(Color::RGB8(0, 255, 0));
  Frame();
  EXPECT_EQ(RgbAt({0, 0}), kBlue);
}

TEST_F(RenderFixture, ExtremeSizesDrawWithinTheirLimitsInsteadOfOverflowing) {
  // Tiles past what an int counts: as many as the limit allows, centred.
  SpriteRenderer* strip = AddBox("strip", {0, 0}, {0.5f, 1}, Color::White());
  strip->SetTiledWidth(3e38f);
  // A circle too big to cut into segments (the angle per segment is 0).
  SpriteRenderer* huge = AddBox("huge", {0, 100}, {1e30f, 1e30f}, Color::White());
  huge->SetShape(SpriteShape::Circle);
  Frame();
  for (float x : {-3.0f, -0.6f, 0.6f, 3.0f}) EXPECT_EQ(RgbAt({x, 0}), kWhite) << x;
  EXPECT_EQ(RgbAt({0, 0.7f}), kBlack);
}

// The main camera: the first live camera tagged "MainCamera", else the first
// live one; it follows tags changed at any time and cameras switched off,
// destroyed or added.
TEST_F(RenderFixture, TheMainCameraFollowsTagsAndCamerasComingAndGoing) {
  GameObject* second = GameObject::Create("Second");
  Camera* other = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  cameraObject->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), camera) << "no tagged camera: the first";
  second->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), other);
  other->SetEnabled(false);
  EXPECT_EQ(Camera::main(), camera);
  other->SetEnabled(true);
  EXPECT_EQ(Camera::main(), other);
  Object::Destroy(second);
  EXPECT_EQ(Camera::main(), camera) << "destroy pending";
  Frame();
  EXPECT_EQ(Camera::main(), camera);
  GameObject* third = GameObject::Create("Third");
  third->SetTag("MainCamera");
  Camera* added = third->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), added);
}
