// A menu figure wears the colour of its skin from its first frame.
#include <string>

#include "engine/skeleton/SkeletonSystem.h"
#include "game/flow/InitSkinIntro.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
class InitSkinIntroTest : public FlowTest {
 protected:
  // Built on the world inherited from FlowTest. As a member of the derived class it is destroyed
  // before that world.
  SkeletonSystem skeletons{world};
};
}  // namespace

TEST_F(InitSkinIntroTest, EachSkinTintsItsFigure) {
  struct Case {
    const char* skin;
    Color color;
  } cases[] = {{"Orange", {1, 0.394f, 0, 1}},
               {"Red", {1, 0, 0, 1}},
               {"Cyan", {37 / 255.0f, 193 / 255.0f, 1, 1}},
               {"Yellow", {1, 235 / 255.0f, 4 / 255.0f, 1}},
               {"Green", {0, 1, 0, 1}}};
  for (const Case& c : cases) {
    world.BeginBuild();
    GameObject* go = GameObject::Create(std::string("Figure") + c.skin);
    auto* figure = go->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(Assets::Load<SkeletonData>("skeletons/stickman.json"));
    // The skin name is set before EndBuild, so the component already has it when the single tick
    // below runs.
    Set(go->AddComponent<InitSkinIntro>(), "_mySkin", Value::MakeString(c.skin));
    world.EndBuild();
    world.Tick(kFrame);
    const Color got = figure->color();
    // The tolerance is far below one 8-bit colour step (1/255 is about 0.0039), so a channel that
    // is off by one step fails.
    EXPECT_NEAR(got.r, c.color.r, 1e-4f) << c.skin;
    EXPECT_NEAR(got.g, c.color.g, 1e-4f) << c.skin;
    EXPECT_NEAR(got.b, c.color.b, 1e-4f) << c.skin;
    EXPECT_NEAR(got.a, c.color.a, 1e-4f) << c.skin;
    Object::Destroy(go);
  }
}
