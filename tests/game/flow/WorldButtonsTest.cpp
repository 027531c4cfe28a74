// Touchable objects of the world and the menu figures' tints: a press on a
// CircleCollider runs its event (a press beside it or on a button over it does
// not), and InitSkinIntro tints its figure by the colour named in scene data.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/flow/CircleCollider.h"
#include "game/flow/InitSkinIntro.h"
#include "platform/runtime/physics/CircleCollider2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
class WorldButtonsTest : public uitest::UiRig {
 protected:
  WorldButtonsTest() { RegisterAllTypes(); }
};

TEST_F(WorldButtonsTest, APressOnTheColliderRunsItsActionOnce) {
  PhysicsSystem physics(world);
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetPixelSize(1920, 1080);  // 5 units half height: 108 pixels per unit
  camGo->transform()->SetPosition({0, 0, -10});
  GameObject* go = GameObject::Create("Drum");
  go->transform()->SetPosition({2, 0, 0});
  go->AddComponent<CircleCollider2D>()->SetRadius(1);
  auto* touch = go->AddComponent<CircleCollider>();
  int actions = 0;
  touch->Action.AddListener([&] { ++actions; });
  Frame();
  Tap({960 + 2 * 108, 540});
  EXPECT_EQ(actions, 1);
  Tap({960 - 2 * 108, 540});  // nothing there
  EXPECT_EQ(actions, 1);
  // A screen button over it takes the press.
  GameObject* canvas = MakeCanvas();
  MakeButton("Over", canvas, {960 + 2 * 108, 540}, {300, 300});
  Tap({960 + 2 * 108, 540});
  EXPECT_EQ(actions, 1);
}

TEST_F(WorldButtonsTest, EachColourTintsTheFigure) {
  struct Case {
    const char* name;
    Color color;
  };
  const Case cases[] = {
      {"Orange", {1, 0.394f, 0, 1}},
      {"Red", {1, 0, 0, 1}},
      {"Cyan", {37 / 255.0f, 193 / 255.0f, 1, 1}},
      {"Yellow", {1, 235 / 255.0f, 4 / 255.0f, 1}},
      {"Green", {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create(c.name);
    auto* figure = go->AddComponent<SkeletonAnimation>();
    auto* intro = go->AddComponent<InitSkinIntro>();
    std::string why;
    ASSERT_TRUE(TypeRegistry::Global().SetField(intro, "_mySkin", Value::MakeString(c.name), why)) << why;
    Frame();
    EXPECT_EQ(figure->color(), c.color) << c.name;
  }
}
}  // namespace
