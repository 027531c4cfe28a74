// Sprites and lines that did not change since the last frame copy the
// triangles they built then: whatever changes (a field, the object's
// transform, the camera), the next frame is exactly what a renderer that
// had it so from the start draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/scene/AssetDatabase.h"

// Declared by hand here; the test calls it before any world or component is made.
void RegisterRenderComponents();

namespace {

// Handles to the components Render builds, so that a change can reach them. They belong to
// Render's local world, so a change must not keep them once it returns.
struct Drawn {
  Camera* camera = nullptr;
  SpriteRenderer* sprite = nullptr;
  SpriteRenderer* strip = nullptr;  // tiled, partly off screen
  LineRenderer* line = nullptr;
};

// The bytes of the second of two frames, `change` made before the first
// frame or between the two.
std::vector<uint8_t> Render(const std::function<void(Drawn&)>& change, bool betweenFrames) {
  World world;
  world.ResetActiveScene("DrawCache");
  auto display = Display::CreateHeadless(200, 120);
  RenderSystem render(world, *display);
  Drawn s;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  s.camera = cam->AddComponent<Camera>();
  s.camera->SetOrthographicSize(3);

  GameObject* go = GameObject::Create("Sprite");
  go->transform()->SetPosition({-1.5f, 0.5f, 0});
  s.sprite = go->AddComponent<SpriteRenderer>();
  s.sprite->SetShape(SpriteShape::RoundedBox);
  s.sprite->SetSize({1.6f, 1.2f});
  s.sprite->SetFillColor(Color::RGB8(200, 120, 40));
  s.sprite->SetOutlineWidth(0.05f);
  // A rounded box makes no use of these points; they are here for the flip case, which switches to
  // a polygon without giving points of its own. The triangle reaches 0.6 up but only 0.4 down, so
  // flipping it shows.
  s.sprite->SetPoints({{0, 0.6f}, {0.5f, -0.4f}, {-0.5f, -0.4f}});

  GameObject* ground = GameObject::Create("Strip");
  ground->transform()->SetPosition({0, -2.4f, 0});
  s.strip = ground->AddComponent<SpriteRenderer>();
  s.strip->SetShape(SpriteShape::Circle);
  s.strip->SetSize({0.8f, 0.8f});
  // The view is 10 units wide (3 up and 3 down at 200 by 120), so it sees x from -5 to 5 of a
  // strip reaching from -8 to 8. Moving the camera by 0.9 brings other tiles in, and a tiled width
  // of 7 puts both ends in view.
  s.strip->SetTiledWidth(16);
  s.strip->SetFillColor(Color::RGB8(60, 160, 60));

  GameObject* rope = GameObject::Create("Rope");
  rope->transform()->SetPosition({1.5f, 0, 0});
  s.line = rope->AddComponent<LineRenderer>();
  s.line->SetPositions({{0, 1.5f, 0}, {0.6f, 0.5f, 0}, {0, -0.5f, 0}});
  s.line->SetWidth(0.12f);
  // Local points make the rope follow its object, which the moved case relies on. Read as world
  // points, the same numbers lie 1.5 further left, so the world space case shows too.
  s.line->SetUseWorldSpace(false);

  // Made here, the change is in both frames; made after the first tick, it meets triangles already
  // built from the old state. Both ways tick twice by the same step, so the change's timing is the
  // sole difference between the runs.
  if (!betweenFrames) change(s);
  world.Tick(1.0f / 60.0f);
  if (betweenFrames) change(s);
  world.Tick(1.0f / 60.0f);
  return LastFrameBytes(*display);
}

}  // namespace

TEST(DrawCache, EveryChangeIsDrawnAsIfItHadAlwaysBeenSo) {
  RegisterRenderComponents();
  // Lives until the test ends, so it is there for each Render call, the one that sets the coin
  // image included.
  AssetDatabase content(ZK_SOURCE_CONTENT_DIR);
  struct Case {
    const char* name;
    std::function<void(Drawn&)> change;
  };
  const std::vector<Case> cases = {
      {"shape", [](Drawn& s) { s.sprite->SetShape(SpriteShape::Capsule); }},
      {"polygon points", [](Drawn& s) {
         s.sprite->SetShape(SpriteShape::Polygon);
         s.sprite->SetPoints({{0, 0.7f}, {0.6f, -0.4f}, {-0.5f, -0.5f}});
       }},
      {"size", [](Drawn& s) { s.sprite->SetSize({1.2f, 1.4f}); }},
      {"corner radius", [](Drawn& s) { s.sprite->SetCornerRadius(0.4f); }},
      {"fill", [](Drawn& s) { s.sprite->SetFillColor(Color::RGB8(40, 90, 220)); }},
      {"gradient", [](Drawn& s) {
         s.sprite->SetUseGradient(true);
         s.sprite->SetGradientTop(Color::RGB8(255, 255, 255));
       }},
      {"outline", [](Drawn& s) { s.sprite->SetOutlineColor(Color::RGB8(255, 0, 0)); }},
      {"outline width", [](Drawn& s) { s.sprite->SetOutlineWidth(0.15f); }},
      {"tint", [](Drawn& s) { s.sprite->SetColor(Color(1, 1, 1, 0.5f)); }},
      {"flip", [](Drawn& s) {
         s.sprite->SetShape(SpriteShape::Polygon);
         s.sprite->SetFlipY(true);
       }},
      {"image", [](Drawn& s) { s.sprite->SetImage("coin"); }},
      {"moved", [](Drawn& s) { s.sprite->transform()->SetPosition({-1.4f, 0.5f, 0}); }},
      {"turned", [](Drawn& s) { s.sprite->transform()->SetEulerAngles({0, 0, 30}); }},
      {"scaled", [](Drawn& s) { s.sprite->transform()->SetLocalScale({1.2f, 1, 1}); }},
      {"tiled width", [](Drawn& s) { s.strip->SetTiledWidth(7); }},
      {"camera moved (other tiles seen)", [](Drawn& s) { s.camera->transform()->SetPosition({0.9f, 0, -10}); }},
      {"camera zoomed", [](Drawn& s) { s.camera->SetOrthographicSize(2.5f); }},
      {"line points", [](Drawn& s) { s.line->SetPosition(1, {0.8f, 0.4f, 0}); }},
      {"line width", [](Drawn& s) { s.line->SetWidth(0.3f); }},
      {"line colours", [](Drawn& s) { s.line->SetEndColor(Color::RGB8(255, 0, 0)); }},
      {"line caps", [](Drawn& s) { s.line->SetRoundCaps(false); }},
      {"line loop", [](Drawn& s) { s.line->SetLoop(true); }},
      {"line moved", [](Drawn& s) { s.line->transform()->SetPosition({1.2f, 0.3f, 0}); }},
      {"line in world space", [](Drawn& s) { s.line->SetUseWorldSpace(true); }},
  };
  // An empty change gives the reference picture. Rendering it again with the other timing must
  // match byte for byte, otherwise a mismatch in the loop could come from runs that don't repeat
  // rather than from stale triangles.
  const std::vector<uint8_t> unchanged = Render([](Drawn&) {}, false);
  EXPECT_TRUE(unchanged == Render([](Drawn&) {}, true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> fresh = Render(c.change, false);
    // Without this check a change that can't be seen would pass the next one even if the old
    // triangles were copied.
    EXPECT_FALSE(fresh == unchanged);  // the change shows
    EXPECT_TRUE(Render(c.change, true) == fresh);
  }
}
