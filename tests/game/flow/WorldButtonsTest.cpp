// Touchable objects of the world: a press on a CircleCollider runs its event;
// a press beside it, or on a screen button over it, does not.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/flow/CircleCollider.h"
#include "platform/runtime/physics/CircleCollider2D.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
class WorldButtonsTest : public uitest::UiRig {
 protected:
  WorldButtonsTest() { RegisterAllTypes(); }
};

TEST_F(WorldButtonsTest, APressOnTheColliderRunsItsActionOnce) {
  PhysicsSystem physics(world);
  MakeMainCamera();  // 108 pixels per unit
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
}  // namespace
