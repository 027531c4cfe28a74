// The runner's half of the floor switch, the try-skin stand and the prison
// gate, which it reaches by their registered class names. Until those classes
// are built, small stand-ins registered under the same names play their part;
// once the real ones are registered, these tests leave them to their own.
#include <gtest/gtest.h>

#include "platform/runtime/render/ParticleSystem.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"
#include "tests/game/player/StandIns.h"

using namespace runner_test;

namespace {
class StickmanLevelObjects : public RunnerTest {
 protected:
  StickmanLevelObjects() { UseStandIns(); }
  template <class T>
  T* Place(const char* name, const char* tag, float x) {
    // The box is centred on x and one unit wide, so x = 2 covers 1.5 to 2.5, from height 0 to 1.5.
    GameObject* go = Trigger(name, tag, {x, 0.75f}, {1, 1.5f});
    return go->AddComponent<T>();
  }
  void RunInto(float x) {
    runner->OnControllMove(1);
    // Stops 0.6 short of the centre, just before the box's near face: 1.4 for x = 2. The 300-frame
    // cap ends the loop if the runner never gets there. The move control stays held on return.
    for (int i = 0; i < 300 && Position().x < x - 0.6f; ++i) Frames(1);
    Frames(2);
  }
};
}  // namespace

TEST_F(StickmanLevelObjects, AFloorSwitchStopsTheRunnerWhileItIsPressed) {
  if (!gSwitch) GTEST_SKIP() << "FadeSwitchCtrl is built; its tests cover the press";
  LandedRunner({-3, 1});
  auto* sw = Place<SwitchStandIn>("Switch", "FadeSwitch", 2);
  RunInto(2);
  EXPECT_EQ(runner->MyState(), State::WallJump);
  EXPECT_NEAR(Velocity().x, 0, 1e-3);
  EXPECT_EQ(Playing(), "Idle1");
  const float x = Position().x;
  Seconds(0.45f);
  EXPECT_NEAR(Position().x, x, 1e-3) << "the held move control waits";
  // Now 0.55 s after RunInto, with the press animation playing but the switch not yet told; by 1.5
  // s it must have been told exactly once.
  Seconds(0.1f);
  EXPECT_EQ(Playing(), "Press_button");
  EXPECT_EQ(sw->shown, 0);
  Seconds(0.95f);
  EXPECT_EQ(sw->shown, 1);
  EXPECT_EQ(runner->MyState(), State::Move) << "Idle after the press, running again at once";
  EXPECT_GT(Position().x, x);
}

TEST_F(StickmanLevelObjects, AnAlreadyPressedSwitchLetsTheRunnerRunOn) {
  if (!gSwitch) GTEST_SKIP() << "FadeSwitchCtrl is built; its tests cover the press";
  LandedRunner({-3, 1});
  auto* sw = Place<SwitchStandIn>("Switch", "FadeSwitch", 2);
  sw->_hasShow = true;
  RunInto(2);
  EXPECT_EQ(runner->MyState(), State::Move);
  EXPECT_GT(Velocity().x, 5);
  // Longer than the 1.5 s a full press is given above, so a delayed press would be caught too.
  Seconds(2.0f);
  EXPECT_EQ(sw->shown, 0);
}

TEST_F(StickmanLevelObjects, AFreeStandDressesTheRunnerForTheRestOfTheLevel) {
  if (!gStand) GTEST_SKIP() << "TrySkinCtrl is built; its tests cover the stand";
  LandedRunner({-3, 1});
  auto* stand = Place<StandStandIn>("Stand", "TrySkin", 2);
  GameObject* fx = GameObject::Create("Buff");
  stand->FxBuff = fx->AddComponent<ParticleSystem>();
  RunInto(2);
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin3");
  EXPECT_FALSE(runner->IsDefaulSkin());
  EXPECT_EQ(stand->emptied, 1);
  EXPECT_NEAR(fx->transform()->position().y, 1.0f, 0.05f) << "one above the runner's feet";
  EXPECT_TRUE(stand->FxBuff->isPlaying());
  runner->OnReset();
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin3") << "a respawn keeps the tried skin";
}

TEST_F(StickmanLevelObjects, APaidStandWithoutAdvertsOnlyStopsTheRunner) {
  if (!gStand) GTEST_SKIP() << "TrySkinCtrl is built; its tests cover the stand";
  LandedRunner({-3, 1});
  auto* stand = Place<StandStandIn>("Stand", "TrySkin", 2);
  stand->Unlock = UnlockTypes::Ads;
  const std::string before = runner->Figure()->skeleton()->skinName();
  runner->OnControllMove(1);
  // Same 1.4 threshold as RunInto(2), but followed by one frame instead of two, since the held
  // control soon moves the runner again.
  for (int i = 0; i < 300 && Position().x < 1.4f; ++i) Frames(1);
  Frames(1);
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 1) << "the move control keeps its value";
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), before);
  EXPECT_EQ(stand->emptied, 0);
  Frames(5);
  EXPECT_GT(Velocity().x, 0) << "and moves the runner again";
}

TEST_F(StickmanLevelObjects, APrisonFinishOpensTheLockWhenThePrisonerIsFree) {
  if (!gPrison) GTEST_SKIP() << "ImprisionCtrl is built; its tests cover the gate";
  LandedRunner({-3, 1});
  auto* prison = Place<PrisonStandIn>("Finish Imprision", "Finish", 2);
  RunInto(2);
  ASSERT_EQ(Playing(), "Set_free");
  Seconds(1.3f);
  EXPECT_EQ(prison->opened, 0);
  // Brackets the opening between 1.3 and 1.5 s after Set_free is seen.
  Seconds(0.2f);
  EXPECT_EQ(prison->opened, 1);
  // Accepts any animation whose name starts with Win.
  EXPECT_EQ(Playing().substr(0, 3), "Win");
}
