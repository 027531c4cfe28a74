// The rival runner (content/prefabs/Kit/Rival.json with AICtrl) and the race
// marker on the finish, on small levels made in code with the shipped runner
// and rival prefabs: the rival waits for its start trigger, runs right at its
// own speed, jumps at jump triggers (at once or after a run-up), climbs what
// it runs into, is thrown once by a launch pad, starts over from the kill
// floor, passes hazards and checkpoints without effect, and the finish is won
// by whoever arrives first, both when they arrive in the same step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/level/AICtrl.h"
#include "game/level/CheckPointCtrl.h"
#include "game/level/FinishBox.h"
#include "game/level/PushGround.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
class RivalRace : public RunnerTest {
 protected:
  RivalRace() { world->SetSceneSource(&scenes); }

  AICtrl* SpawnRival(Vector2 at) {
    GameObject* go = InstantiatePrefab("Kit/Rival", {at.x, at.y, 0});
    EXPECT_NE(go, nullptr) << log.Dump();
    return go ? go->GetComponent<AICtrl>() : nullptr;
  }
  StickmanCtrl* SpawnRunner(Vector2 at) {
    GameObject* go = InstantiatePrefab("Runner", {at.x, at.y, 0});
    EXPECT_NE(go, nullptr) << log.Dump();
    runner = go ? go->GetComponent<StickmanCtrl>() : nullptr;
    return runner;
  }
  // A long floor, top at y = 0, from x = -10 to 90.
  void LongFloor() { Block("Ground", {40, -0.5f}, {100, 1}); }
  GameObject* Gate(float x, const std::string& name = "Finish") {
    GameObject* g = Trigger(name, "Finish", {x, 1.2f}, {1, 2.4f});
    g->AddComponent<FinishBox>();
    return g;
  }
  // Lets the rival land, then starts it.
  void LandAndStart(AICtrl* ai) {
    Seconds(0.6f);
    ai->OnStart();
  }
  static std::string Playing(const AICtrl* ai) {
    auto* figure = ai->GetComponentInChildren<SkeletonAnimation>();
    auto e = figure ? figure->animationState()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : std::string();
  }
  std::string RunnerPlaying() const {
    auto e = runner->Figure()->animationState()->GetCurrent(0);
    return e ? e->animationName() : std::string();
  }
  static Rigidbody2D* BodyOf(const AICtrl* ai) { return ai->GetComponent<Rigidbody2D>(); }
  static float X(const Component* c) { return c->transform()->position().x; }
  static float Y(const Component* c) { return c->transform()->position().y; }
  // Runs frames until `done` holds, at most `seconds`; whether it did.
  template <class F>
  bool Until(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
};
}  // namespace

// ---------------------------------------------------------------- the prefab and the start

TEST_F(RivalRace, IsATintedRivalThatWaitsMotionlessUntilItsStartTriggerFires) {
  LongFloor();
  AICtrl* ai = SpawnRival({0, 1});
  ASSERT_TRUE(ai);
  Seconds(0.1f);
  auto* figure = ai->GetComponentInChildren<SkeletonAnimation>();
  ASSERT_TRUE(figure);
  EXPECT_FLOAT_EQ(figure->color().r, 0.9f);
  EXPECT_FLOAT_EQ(figure->color().g, 0.0f);
  EXPECT_FLOAT_EQ(figure->color().b, 1.0f);
  EXPECT_EQ(ai->gameObject()->tag(), "Player") << "it takes part in the finish's race";
  EXPECT_EQ(ai->state(), AICtrl::AIState::Move);
  EXPECT_GE(ai->mySpeed(), 4.2f);
  EXPECT_LE(ai->mySpeed(), 5.0f);
  EXPECT_NEAR(ai->beginPosition().x, 0, 1e-4);

  Seconds(2);
  EXPECT_NEAR(X(ai), 0, 1e-3) << "no start trigger yet: it stands";
  EXPECT_EQ(Playing(ai), "Idle1");

  // The player's runner falling into the start trigger starts it.
  GameObject* start = Trigger("StartAI", "Untagged", {4, 1}, {1, 3});
  start->AddComponent<StartAI>()->_aiCtrl = Ref<AICtrl>(ai);
  SpawnRunner({4, 1.5f});
  ASSERT_TRUE(Until([&] { return ai->canStart(); }, 2)) << "the runner entered the trigger";
  Seconds(0.5f);
  EXPECT_NEAR(BodyOf(ai)->velocity().x, ai->mySpeed(), 1e-3);
  EXPECT_EQ(Playing(ai), "Run");
  EXPECT_GT(X(ai), 1.5f);
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("AICtrl"), std::string::npos) << line.text;
}

TEST_F(RivalRace, RivalsAndTheRunnerRunThroughEachOther) {
  LongFloor();
  StickmanCtrl* r = SpawnRunner({3, 1});
  AICtrl* ai = SpawnRival({0, 1});
  LandAndStart(ai);
  Seconds(1.5f);
  EXPECT_GT(X(ai), 5) << "the rival ran through the standing runner";
  EXPECT_NEAR(X(r), 3, 0.05f) << "and did not push it";
}

// ---------------------------------------------------------------- jumps, climbs, pads, the floor

TEST_F(RivalRace, AJumpTriggerActsOncePerLifeAndTheKillFloorSendsTheRivalBackToItsStart) {
  // Ground up to x = 6, a gap too wide for the rival, the kill floor below.
  Block("Ground", {-2, -0.5f}, {16, 1});
  Trigger("Floor", "Floor", {20, -6}, {60, 2});
  AICtrl* ai = SpawnRival({0, 1});
  GameObject* jump = Trigger("JumpBox", "JumpBox", {3, 1}, {0.4f, 2});
  LandAndStart(ai);
  ASSERT_TRUE(Until([&] { return ai->usedJumpBoxes() == 1; }, 2));
  // It jumps now or after a run-up; either way it falls into the gap and is put back.
  ASSERT_TRUE(Until([&] { return Y(ai) < -2; }, 6)) << "it fell";
  ASSERT_TRUE(Until([&] { return ai->usedJumpBoxes() == 0; }, 2)) << "the floor forgot its jumps";
  EXPECT_NEAR(X(ai), 0, 0.5f) << "back at its start";
  EXPECT_TRUE(ai->canStart()) << "and it runs the level again";
  ASSERT_TRUE(Until([&] { return ai->usedJumpBoxes() == 1; }, 3)) << "the same trigger acts again";
  (void)jump;
}

TEST_F(RivalRace, AtAJumpTriggerARivalJumpsAtOnceOrStepsBackAndTakesARunUpAtOneAndAFifthItsSpeed) {
  // Forty rivals side by side in depth, each meeting its own trigger: about
  // one in five takes a run-up, the rest jump at once.
  LongFloor();
  std::vector<AICtrl*> rivals;
  for (int i = 0; i < 40; ++i) rivals.push_back(SpawnRival({0, 1}));
  Trigger("JumpBox", "JumpBox", {2, 1}, {0.2f, 2});
  Seconds(0.6f);
  for (AICtrl* ai : rivals) ai->OnStart();
  ASSERT_TRUE(Until([&] { return rivals.back()->usedJumpBoxes() == 1; }, 2));
  Frames(2);
  int runUps = 0, jumps = 0;
  AICtrl* stepper = nullptr;
  for (AICtrl* ai : rivals) {
    if (ai->state() == AICtrl::AIState::Ready) {
      ++runUps;
      stepper = ai;
      EXPECT_NEAR(BodyOf(ai)->velocity().x, 0, 1e-3);
    } else {
      ++jumps;
      EXPECT_GT(BodyOf(ai)->velocity().y, 5) << "jumped at once";
    }
  }
  EXPECT_GE(runUps, 2);
  EXPECT_GE(jumps, 25);
  ASSERT_TRUE(stepper);
  const float jumpX = X(stepper);
  // It steps back 0.5 to 1, then runs back at 1.2 times its speed.
  ASSERT_TRUE(Until([&] { return stepper->state() == AICtrl::AIState::Gear; }, 2.5f));
  EXPECT_LT(X(stepper), jumpX - 0.45f);
  EXPECT_GT(X(stepper), jumpX - 1.05f);
  Frames(2);
  EXPECT_NEAR(BodyOf(stepper)->velocity().x, stepper->mySpeed() * 1.2f, 1e-3);
}

TEST_F(RivalRace, ARivalClimbsOverALedgeAndAClimbingWallItRunsInto) {
  LongFloor();
  // A ledge 1.1 high, then a climbing wall 2 high on top of the ground after it.
  Block("Ledge", {5, 0.55f}, {1, 1.1f});
  Block("ClimbWall", {12, 1.0f}, {1, 2.0f});
  AICtrl* ai = SpawnRival({0, 1});
  LandAndStart(ai);
  for (float past : {6.0f, 13.0f}) {
    ASSERT_TRUE(Until([&] { return ai->state() == AICtrl::AIState::Climb; }, 3)) << past;
    EXPECT_TRUE(BodyOf(ai)->isKinematic()) << "it holds on to the wall";
    ASSERT_TRUE(Until([&] { return X(ai) > past; }, 4)) << "over it and on";
    ASSERT_TRUE(Until([&] { return ai->state() == AICtrl::AIState::Move; }, 2));
    EXPECT_FALSE(BodyOf(ai)->isKinematic());
  }
}

TEST_F(RivalRace, ALaunchPadThrowsARivalOnceUntilItLandsAgain) {
  LongFloor();
  // A pad, and a second, wide one where the throw comes down: landing on it
  // before touching the ground throws nothing.
  GameObject* pad = Block("Launch", {3, 0.1f}, {1.6f, 0.2f}, "PushGround");
  pad->AddComponent<PushGround>();
  GameObject* second = Block("Launch", {9, 0.1f}, {6, 0.2f}, "PushGround");
  second->AddComponent<PushGround>();
  AICtrl* ai = SpawnRival({0, 1});
  LandAndStart(ai);
  float top = 0, afterLanding = 0;
  bool landed = false;
  ASSERT_TRUE(Until([&] {
    top = std::max(top, Y(ai));
    if (top > 4 && Y(ai) < 0.6f) landed = true;
    if (landed) afterLanding = std::max(afterLanding, Y(ai));
    return X(ai) > 14;
  }, 6));
  EXPECT_GT(top, 4.5f) << "thrown up by 960";
  EXPECT_LT(top, 8.0f);
  ASSERT_TRUE(landed);
  EXPECT_LT(afterLanding, 1.0f) << "the second pad, met before the ground, threw nothing";
}

TEST_F(RivalRace, HazardsAndCheckpointsLetARivalPassUnharmedAndLeaveTheCheckpointToThePlayer) {
  LongFloor();
  Trigger("Pikes", "Pike", {3, 0.3f}, {1, 0.6f});
  Trigger("Saw", "TrapBox", {5, 1}, {0.8f, 0.8f});
  GameObject* flag = Trigger("CheckPoint", "CheckPoint", {8, 1.5f}, {1, 3});
  auto* check = flag->AddComponent<CheckPointCtrl>();
  AICtrl* ai = SpawnRival({0, 1});
  LandAndStart(ai);
  ASSERT_TRUE(Until([&] { return X(ai) > 10; }, 4)) << "it ran through pikes and saw";
  EXPECT_EQ(ai->state(), AICtrl::AIState::Move);
  EXPECT_FALSE(check->HasCheck()) << "a rival lights no checkpoint";
  StickmanCtrl* r = SpawnRunner({8, 1.2f});
  Seconds(0.8f);
  EXPECT_TRUE(check->HasCheck()) << "the player still gets it";
  (void)r;
}

// ---------------------------------------------------------------- the race

namespace {
struct RaceCase {
  const char* name;
  float runnerStart, rivalStart;  // x; the gate is at 10, both on the floor
  bool runnerWins, rivalWins;
};
}  // namespace

class RivalRaceOrder : public RivalRace, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(RivalRaceOrder, TheFirstToArriveWinsAndEveryLaterArrivalLoses) {
  const RaceCase c = GetParam();
  LongFloor();
  GameObject* gate = Gate(10);
  StickmanCtrl* r = SpawnRunner({c.runnerStart, 1});
  AICtrl* ai = SpawnRival({c.rivalStart, 1});
  Seconds(1.2f);
  ASSERT_EQ(r->MyState(), State::Idle);
  // The runner walks in one frame after the rival starts: both are on their way.
  ai->OnStart();
  r->OnControllMove(1);
  ASSERT_TRUE(Until([&] { return r->MyState() == State::Finish && ai->state() == AICtrl::AIState::Finish; }, 6));
  Frames(2);
  EXPECT_EQ(gate->name(), "lose") << "the finish marks itself lost once a runner is in";
  EXPECT_EQ(RunnerPlaying() == "Lose", !c.runnerWins) << RunnerPlaying();
  EXPECT_EQ(Playing(ai) == "Lose", !c.rivalWins) << Playing(ai);
  if (c.rivalWins) {
    EXPECT_EQ(Playing(ai).rfind("Win", 0), 0u) << Playing(ai);
  }
  EXPECT_FALSE(ai->canStart()) << "a rival at the finish stops for good";
  ai->OnStart();
  EXPECT_FALSE(ai->canStart()) << "also when the start trigger fires again";
  EXPECT_NEAR(BodyOf(ai)->velocity().x, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Orders, RivalRaceOrder,
                         ::testing::Values(RaceCase{"PlayerFirst", 7, 0, true, false},
                                           RaceCase{"RivalFirst", 0, 7, false, true}),
                         [](const ::testing::TestParamInfo<RaceCase>& p) { return std::string(p.param.name); });

TEST_F(RivalRace, RunnersThatReachTheFinishInTheSameStepBothWinWhicheverSideHearsTheContactFirst) {
  LongFloor();
  // One gate made before the runners and one after, so that the gate's half of
  // the contact is told before the runner's at one and after it at the other.
  GameObject* early = Gate(10, "Finish early");
  StickmanCtrl* r = SpawnRunner({0, 1});
  AICtrl* ai = SpawnRival({1, 1});
  GameObject* late = Gate(30, "Finish late");
  Seconds(1.2f);
  for (GameObject* gate : {early, late}) {
    const float x = gate->transform()->position().x;
    // Both put into the gate between two steps: they arrive in the same one.
    r->transform()->SetPosition({x, 0.2f, 0});
    ai->transform()->SetPosition({x, 0.2f, 0});
    Frames(3);
    EXPECT_EQ(r->MyState(), State::Finish) << gate->name();
    EXPECT_NE(RunnerPlaying(), "Lose") << gate->name();
    EXPECT_EQ(ai->state(), AICtrl::AIState::Finish) << gate->name();
    EXPECT_NE(Playing(ai), "Lose") << gate->name();
    EXPECT_EQ(gate->name(), "lose");
    if (gate == early) {
      // A fresh pair for the second gate.
      r = SpawnRunner({20, 1});
      ai = SpawnRival({21, 1});
      Seconds(1.2f);
    }
  }
}

TEST_F(RivalRace, ARunnerAloneAtTheFinishWinsWhicheverSideHearsTheContactFirst) {
  LongFloor();
  GameObject* early = Gate(5, "Finish early");
  StickmanCtrl* first = SpawnRunner({0, 1});
  Seconds(1.2f);
  first->transform()->SetPosition({5, 0.2f, 0});
  Frames(3);
  EXPECT_EQ(first->MyState(), State::Finish);
  EXPECT_NE(RunnerPlaying(), "Lose");
  EXPECT_EQ(early->name(), "lose");

  StickmanCtrl* second = SpawnRunner({20, 1});
  GameObject* late = Gate(25, "Finish late");
  Seconds(1.2f);
  second->transform()->SetPosition({25, 0.2f, 0});
  Frames(3);
  EXPECT_EQ(second->MyState(), State::Finish);
  EXPECT_NE(RunnerPlaying(), "Lose");
  EXPECT_EQ(late->name(), "lose");
}
