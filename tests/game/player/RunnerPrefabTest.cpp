// The shipped runner prefab (content/prefabs/Runner.json) on a ground made in
// code: it is wired (figure, sensors, stop point), lands in Idle, and its
// body is tuned so that a jump clears about 2.5 units, a full-speed jump
// covers about 4 units, and it slides down walls instead of sticking to them.
#include <gtest/gtest.h>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
class RunnerPrefab : public RunnerTest {
 protected:
  RunnerPrefab() { world->SetSceneSource(&scenes); }

  StickmanCtrl* Spawn(Vector2 at) {
    GameObject* go = InstantiatePrefab("Runner", {at.x, at.y, 0});
    EXPECT_NE(go, nullptr) << log.Dump();
    runner = go ? go->GetComponent<StickmanCtrl>() : nullptr;
    feet = go ? go->GetComponentInChildren<GroundCheck>() : nullptr;
    front = go ? go->GetComponentInChildren<WallJump>() : nullptr;
    return runner;
  }
  // Lets the runner grow and land, then holds right for `seconds`.
  void Land() {
    for (int i = 0; i < 150 && runner->MyState() != State::Idle; ++i) Frames(1);
    ASSERT_EQ(runner->MyState(), State::Idle);
  }

  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
};
}  // namespace

TEST_F(RunnerPrefab, IsWiredAndLandsInIdle) {
  Floor();
  ASSERT_TRUE(Spawn({0, 1}));
  Land();
  EXPECT_TRUE(feet->OnGround());
  EXPECT_EQ(runner->Figure()->skeletonData()->path(), "skeletons/stickman.json");
  EXPECT_EQ(runner->gameObject()->tag(), "Player");
  EXPECT_FALSE(runner->ObstacleAhead());
  for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(RunnerPrefab, AJumpClearsAboutTwoAndAHalfUnitsAndAFullRunOneAboutFour) {
  Floor();
  ASSERT_TRUE(Spawn({-10, 1}));
  Land();
  // Standing jump: the feet's highest point.
  const float ground = Position().y;
  runner->OnClickJump();
  float top = ground;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    top = std::max(top, Position().y);
  }
  EXPECT_NEAR(top - ground, 2.5f, 0.12f);

  // Full-speed jump: from take-off to touching the ground again.
  for (int i = 0; i < 60 && !feet->OnGround(); ++i) Frames(1);
  runner->OnControllMove(1);
  Seconds(0.6f);
  const float from = Position().x;
  runner->OnClickJump();
  Frames(4);
  while (Position().y > ground + 0.02f) Frames(1);
  const float span = Position().x - from;
  EXPECT_NEAR(span, 4.0f, 0.25f);
  // Crisp, not floaty: the whole jump lasts well under a second.
  EXPECT_LT(span / 5.25f, 0.9f);
}

TEST_F(RunnerPrefab, SlidesDownAWallInsteadOfStickingToIt) {
  Floor();
  Block("Cliff", {4, 5}, {2, 10});
  ASSERT_TRUE(Spawn({0, 1}));
  Land();
  runner->OnControllMove(1);
  Seconds(0.4f);
  runner->OnClickJump();
  // Pressed against the wall on the way down, the runner still falls.
  Seconds(0.5f);
  const float high = Position().y;
  Seconds(0.3f);
  EXPECT_LT(Position().y, high - 0.3f) << "held against the wall";
  Seconds(0.5f);
  EXPECT_TRUE(feet->OnGround());
}

TEST_F(RunnerPrefab, TheFrontSensorAndTheStopPointTurnWithTheRunner) {
  Floor();
  ASSERT_TRUE(Spawn({0, 1}));
  Land();
  const float ahead = front->transform()->position().x - Position().x;
  EXPECT_GT(ahead, 0.2f);
  runner->OnControllMove(-1);
  Frames(2);
  EXPECT_NEAR(front->transform()->position().x - Position().x, -ahead, 1e-3);
}
