// The menu's view keeps the width it was laid out for: on a 4:3 screen it
// grows taller instead of cutting off the band at the right, and it comes
// back to its own size on a wide screen.
#include "game/flow/MenuCameraFit.h"
#include "platform/runtime/render/Camera.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
class MenuCameraFitTest : public FlowTest {};
}  // namespace

TEST_F(MenuCameraFitTest, TheViewKeepsItsWidthOnNarrowScreensAndItsSizeOnWideOnes) {
  world.BeginBuild();
  GameObject* go = GameObject::Create("MenuCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->SetOrthographicSize(4.6f);
  go->AddComponent<MenuCameraFit>();
  world.EndBuild();
  world.Tick(kFrame);

  const float width16x9 = 4.6f * 16.0f / 9.0f;  // half the authored view's width
  struct Case {
    int w, h;
    float size;
  } cases[] = {{1280, 720, 4.6f},           {1920, 1080, 4.6f},       {2340, 1080, 4.6f},
               {1280, 960, width16x9 * 0.75f}, {1024, 768, width16x9 * 0.75f}, {1280, 720, 4.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    cam->SetPixelSize(c.w, c.h);
    world.Tick(kFrame);
    EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-4f);
    EXPECT_GE(cam->orthographicSize() * cam->aspect(), width16x9 - 1e-3f) << "the authored width is in view";
  }
}

TEST_F(MenuCameraFitTest, WithoutACameraItLeavesTheSceneAlone) {
  EXPECT_FLOAT_EQ(MenuCameraFit::FittedSize(5, 16.0f / 9.0f, 0), 5) << "no screen size yet";
  world.BeginBuild();
  GameObject* go = GameObject::Create("NoCamera");
  auto* fit = go->AddComponent<MenuCameraFit>();
  world.EndBuild();
  world.Tick(kFrame);
  EXPECT_FALSE(fit->enabled());
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"MenuCameraFit on 'NoCamera'", "no Camera"}));
}
