// The runner's state machine and movement: the state rule and the writes that
// bypass it, the creation and reset, move input (the dead zone, the ramp, the
// facing, iron and ice), jumping and air control, landing, the idle fidget,
// launches and knock-backs.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
// Extends the shared runner fixture with two helpers: one makes a random draw predictable, the
// other waits for the feet sensor rather than for a fixed time.
class StickmanState : public RunnerTest {
 protected:
  // A seed whose first draw from 1 to 3 is n.
  static uint64_t SeedDrawing(int n) {
    // The search reseeds the global generator and uses up a draw on each try, the matching one
    // included. The caller must therefore seed again with the returned value, right before the
    // code whose draw it wants to fix.
    for (uint64_t s = 1; s < 1000; ++s) {
      Random::InitState(s);
      if (Random::Range(1, 3) == n) return s;
    }
    // This failure does not stop the test, so the caller carries on with seed 1.
    ADD_FAILURE() << "no seed draws " << n;
    return 1;
  }
  // Frames until the runner is on the ground again (at most `limit`).
  void UntilGrounded(int limit = 200) {
    // A runner already on the ground gets no frame at all, so after a jump the tests first run a
    // few frames to let it lift off. Reaching the limit is not reported here; callers that depend
    // on the landing check the state themselves.
    for (int i = 0; i < limit && !feet->OnGround(); ++i) Frames(1);
  }
};
}  // namespace

TEST_F(StickmanState, CreatedHiddenAndHangingUntilGrownThenLandsInIdle) {
  Floor();
  MakeRunner({2, 1});
  // The same pair, Jump with Idle before it, is what a later reset leaves behind.
  EXPECT_EQ(runner->MyState(), State::Jump);
  EXPECT_EQ(runner->PrevState(), State::Idle);
  EXPECT_EQ(runner->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_TRUE(runner->Body()->isKinematic());
  EXPECT_FLOAT_EQ(Position().x, 2);

  // Growth is caught in the middle: at 0.4 s the scale is past one half but the body is still
  // kinematic, and by 0.6 s the scale is exactly 1 and the body falls.
  Seconds(0.4f);
  EXPECT_NEAR(Position().y, 1, 1e-4) << "no gravity while growing";
  EXPECT_TRUE(runner->Body()->isKinematic());
  EXPECT_GT(runner->transform()->localScale().x, 0.5f);

  Seconds(0.2f);
  EXPECT_EQ(runner->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(runner->Body()->isKinematic());

  UntilGrounded();
  Frames(2);
  EXPECT_EQ(runner->MyState(), State::Idle);
  // Only the prefix is compared, so any landing animation whose name starts with "Land" will do.
  EXPECT_EQ(Playing().substr(0, 4), "Land");
  Seconds(0.5f);
  EXPECT_EQ(Playing(), "Idle1");
  EXPECT_TRUE(PlayingLoop());
}

TEST_F(StickmanState, TheStateRuleIgnoresTheSameStateAndNeverLeavesFinish) {
  LandedRunner();
  const State before = runner->PrevState();
  runner->SetMyState(State::Idle);
  EXPECT_EQ(runner->PrevState(), before) << "the same state changes nothing";

  // Passing through StandDanger gives PrevState a value other than Idle, so the checks after
  // Finish can tell an untouched PrevState from one rewritten by a refused change.
  runner->SetMyState(State::StandDanger);
  EXPECT_EQ(runner->PrevState(), State::Idle);
  EXPECT_EQ(Playing(), "Unbalance");

  runner->SetMyState(State::Finish);
  EXPECT_EQ(runner->PrevState(), State::StandDanger);
  EXPECT_EQ(Playing().substr(0, 3), "Win");
  for (State s : {State::Idle, State::Move, State::Jump, State::Dead, State::WallJump, State::Fly, State::Push}) {
    runner->SetMyState(s);
    EXPECT_EQ(runner->MyState(), State::Finish);
  }
  EXPECT_EQ(runner->PrevState(), State::StandDanger);
  // Only the reset leads out of Finish.
  runner->OnReset();
  EXPECT_EQ(runner->MyState(), State::Jump);
  EXPECT_EQ(runner->PrevState(), State::Idle);
}

// OnBeHit and OnDead set the state without going through SetMyState, so neither PrevState nor the
// entry animation follows.
TEST_F(StickmanState, DirectWritesKeepThePreviousStateAndSkipEntryActions) {
  LandedRunner();
  // The detour leaves PrevState at StandDanger while the runner is in Idle. A change to Dead
  // through the rule would overwrite it with Idle, so the value shows which way was taken.
  runner->SetMyState(State::StandDanger);
  runner->SetMyState(State::Idle);
  ASSERT_EQ(runner->PrevState(), State::StandDanger);

  runner->OnBeHit();
  EXPECT_EQ(runner->MyState(), State::Dead);
  EXPECT_EQ(runner->PrevState(), State::StandDanger);
  EXPECT_EQ(Playing(), "Lose") << "not the Dead entry's \"Fall Die\"";

  runner->OnDead();
  EXPECT_EQ(runner->MyState(), State::Finish);
  EXPECT_EQ(runner->PrevState(), State::StandDanger);
  EXPECT_EQ(Playing(), "Lose") << "not the Finish entry's win";
}

TEST_F(StickmanState, InputOfATenthOrLessIsNoInput) {
  LandedRunner();
  // The limit itself counts as no input, in both directions; 0.11 is the first value tried that
  // moves the runner. Ten frames per value give a ramp time to show if one had started.
  for (float axis : {0.1f, -0.1f, 0.05f, 0.0f}) {
    runner->OnControllMove(axis);
    Frames(10);
    EXPECT_EQ(runner->MyState(), State::Idle) << axis;
    EXPECT_FLOAT_EQ(Velocity().x, 0) << axis;
    EXPECT_FLOAT_EQ(runner->AxisMove(), 0) << axis;
  }
  runner->OnControllMove(0.11f);
  Frames(1);
  EXPECT_EQ(runner->MyState(), State::Move);
  EXPECT_EQ(Playing(), "Run");
}

TEST_F(StickmanState, MoveRampsAtFiveUnitsPerSecondAndTurnsAtOnce) {
  LandedRunner();
  runner->OnControllMove(1);
  Frames(1);
  EXPECT_NEAR(runner->AxisMove(), 5 * kFrame, 1e-5);
  // Horizontal speed is the ramped axis times 5.25. With a frame of 1/60 s the axis is 5 / 60 =
  // 0.083 after the first frame, which gives about 0.44 units per second.
  EXPECT_NEAR(Velocity().x, 5 * kFrame * 5.25f, 1e-3);
  EXPECT_NEAR(Facing(), 1, 1e-4);
  Frames(12);
  EXPECT_FLOAT_EQ(runner->AxisMove(), 1);
  EXPECT_NEAR(Velocity().x, 5.25f, 1e-3);

  // Turning ramps from 1 down to -1 at the same rate, 1/12 a frame: 1 + 11 frames bring the axis
  // to 0 and 12 more to -1. Only the facing skips the ramp.
  runner->OnControllMove(-1);
  Frames(1);
  EXPECT_NEAR(Facing(), -1, 1e-4) << "the facing flips at once";
  EXPECT_GT(runner->AxisMove(), 0) << "the speed passes through 0";
  Frames(11);
  EXPECT_NEAR(runner->AxisMove(), 0, 1e-4);
  Frames(12);
  EXPECT_FLOAT_EQ(runner->AxisMove(), -1);
  EXPECT_NEAR(Velocity().x, -5.25f, 1e-3);
}

TEST_F(StickmanState, IronAndIceSlowTheRunAndPickItsAnimation) {
  struct Case {
    const char* ground;
    float speed;
    const char* animation;
  };
  // The surfaces scale the full speed: 5.25 × 0.3 = 1.575 on iron and 5.25 × 0.8 = 4.2 on ice.
  // Iron and ice each bring their own run animation.
  for (Case c : {Case{"Ground", 5.25f, "Run"}, Case{"Ground iron", 5.25f * 0.3f, "Careful_walk"},
                 Case{"Ground ice", 5.25f * 0.8f, "Run_ice"}}) {
    world->ResetActiveScene("Case");
    floorMade = false;
    Floor(c.ground);
    floorMade = true;
    LandedRunner();
    EXPECT_EQ(runner->IsIronBars(), std::string(c.ground).find("iron") != std::string::npos);
    EXPECT_EQ(runner->IsSlippery(), std::string(c.ground).find("ice") != std::string::npos);
    runner->OnControllMove(1);
    // Twenty frames are more than the 12 the ramp needs, so the speed compared is the final one.
    Frames(20);
    EXPECT_NEAR(Velocity().x, c.speed, 1e-3) << c.ground;
    EXPECT_EQ(Playing(), c.animation) << c.ground;
  }
}

// The wobble on ice is only an animation: the state is Idle from the landing on, unlike at an
// edge, where the state itself becomes StandDanger.
TEST_F(StickmanState, LandingOnIceWobblesInsteadOfLanding) {
  Floor("ice block");
  floorMade = true;
  MakeRunner();
  // Long enough to grow and fall, yet short enough that the wobble is still playing; the further
  // second below outlasts it.
  Seconds(1.2f);
  ASSERT_EQ(runner->MyState(), State::Idle);
  EXPECT_EQ(Playing(), "Unbalance");
  Seconds(1.0f);
  EXPECT_EQ(Playing(), "Idle1");
  EXPECT_TRUE(PlayingLoop());
}

TEST_F(StickmanState, JumpsOnlyFromTheGroundThroughTheControls) {
  LandedRunner();
  runner->OnClickJump();
  EXPECT_EQ(runner->MyState(), State::Jump);
  // The force acts over one physics step of 0.02 s: 600 × 0.02 / 1 = 12. The bound of 10 leaves
  // room for the gravity of the steps run so far.
  Frames(2);
  EXPECT_GT(Velocity().y, 10) << "600 on a mass of 1 adds 12 units per second";
  Frames(8);
  ASSERT_FALSE(feet->OnGround());
  const float vy = Velocity().y;
  runner->OnClickJump();
  Frames(2);
  EXPECT_LT(Velocity().y, vy) << "no second jump in the air";

  UntilGrounded();
  Frames(5);
  ASSERT_EQ(runner->MyState(), State::Idle);
  for (KeyCode key : {KeyCode::W, KeyCode::Space}) {
    Press(key);
    EXPECT_EQ(runner->MyState(), State::Jump) << KeyCodeName(key);
    Frames(2);
    EXPECT_GT(Velocity().y, 10);
    // Without these frames the wait could end at once, with the feet sensor still touching the
    // ground, and the next key would be pressed too early.
    Frames(5);
    UntilGrounded();
    Frames(5);
  }
}

TEST_F(StickmanState, ReleasingInTheAirDropsStraightDown) {
  LandedRunner();
  runner->OnControllMove(1);
  Frames(20);
  runner->OnClickJump();
  Frames(6);
  ASSERT_FALSE(feet->OnGround());
  EXPECT_EQ(runner->MyState(), State::Move) << "steering in the air is Move";
  EXPECT_NE(Playing(), "Run") << "without the run animation";

  // Letting go does not ramp down: the horizontal velocity is 0 before another frame runs, and x
  // then holds for the rest of the fall.
  runner->OnStop();
  EXPECT_FLOAT_EQ(Velocity().x, 0);
  const float x = Position().x;
  Frames(10);
  EXPECT_NEAR(Position().x, x, 1e-4);
}

TEST_F(StickmanState, HoldingADirectionThroughALandingRunsOnTheNextFrame) {
  LandedRunner();
  runner->OnControllMove(1);
  Frames(5);
  runner->OnClickJump();
  Frames(3);
  int guard = 0;
  // The ground is tested again after each frame because that frame may be the landing itself,
  // where Move is no longer proof of steering in the air. The guard ends the loop if the runner
  // never lands.
  while (!feet->OnGround() && guard++ < 200) {
    Frames(1);
    if (!feet->OnGround()) {
      EXPECT_EQ(runner->MyState(), State::Move);
    }
  }
  // The landing step set Idle with a landing animation; the frame's update
  // has already turned it into Move with "Run".
  EXPECT_EQ(runner->PrevState(), State::Idle);
  EXPECT_EQ(runner->MyState(), State::Move);
  EXPECT_EQ(Playing(), "Run");
}

// The jump force and the state change are separate: the force is applied, while the state rule
// refuses to leave Finish.
TEST_F(StickmanState, AJumpInFinishHopsAndStaysFinish) {
  LandedRunner();
  runner->SetMyState(State::Finish);
  runner->OnClickJump();
  Frames(2);
  EXPECT_GT(Velocity().y, 10);
  EXPECT_EQ(runner->MyState(), State::Finish);
}

TEST_F(StickmanState, TheJumpButtonDoesNotCheckForDeath) {
  LandedRunner();
  runner->SetMyState(State::Dead);
  runner->OnClickJump();
  EXPECT_EQ(runner->MyState(), State::Jump);
  Frames(2);
  EXPECT_GT(Velocity().y, 10);
}

// Dead is not final for the state rule as Finish is, so the Idle that OnStop asks for on the
// ground is accepted.
TEST_F(StickmanState, ReleasingTheMoveControlWhileDeadOnTheGroundMakesIdle) {
  LandedRunner();
  runner->SetMyState(State::Dead);
  runner->OnStop();
  EXPECT_EQ(runner->MyState(), State::Idle);
}

TEST_F(StickmanState, StoppingOnAnEdgeWobblesThenStands) {
  // The floor ends at x = 0: the feet (at the centre) still stand, the stand
  // sensor 0.12 ahead is over the void.
  Block("Ground", {-5, -0.5f}, {10, 1});
  MakeRunner({0, 1});
  UntilGrounded();
  Frames(2);
  EXPECT_EQ(runner->MyState(), State::StandDanger) << "landing on the edge wobbles too";
  // The wobble ends by time, not by moving away: the runner is Idle again though it still stands
  // on the edge. Only the OnStop that follows looks at the edge anew.
  Seconds(1.05f);
  ASSERT_EQ(runner->MyState(), State::Idle);
  runner->OnStop();
  EXPECT_EQ(runner->MyState(), State::StandDanger);
  EXPECT_EQ(Playing(), "Unbalance");
  Seconds(1.05f);
  EXPECT_EQ(runner->MyState(), State::Idle);
}

TEST_F(StickmanState, TheIdleFidgetComesEveryFourSecondsOfIdle) {
  LandedRunner();
  Seconds(0.5f);
  ASSERT_EQ(Playing(), "Idle1");
  // Landed about 0.6 s ago: the fidget is due 4 s after entering Idle.
  const float idleFor = runner->TimeIdle();
  // Waiting relative to TimeIdle stops at 3.95 s of idling however long the landing took; after
  // 0.6 s, for example, 3.35 s remain. The next 0.1 s then crosses the 4 s mark.
  Seconds(3.95f - idleFor);
  EXPECT_EQ(Playing(), "Idle1");
  // The track entries are compared rather than the names, because the fidget may be "Idle1" too,
  // the same name as the loop it replaces.
  auto looping = runner->Figure()->animationState()->GetCurrent(0);
  Seconds(0.1f);
  auto fidget = runner->Figure()->animationState()->GetCurrent(0);
  EXPECT_NE(fidget, looping) << "a fidget started";
  EXPECT_FALSE(fidget->loop());
  EXPECT_TRUE(Playing() == "Idle1" || Playing() == "Idle2");

  // Leaving and re-entering Idle starts the count again.
  Seconds(2.0f);
  // Setting Idle while in Idle would be ignored and leave the count running, so the state has to
  // change in between.
  runner->SetMyState(State::StandDanger);
  runner->SetMyState(State::Idle);
  EXPECT_FLOAT_EQ(runner->TimeIdle(), 0);
  Seconds(3.9f);
  EXPECT_LT(runner->TimeIdle(), 4);
  EXPECT_GT(runner->TimeIdle(), 3.8f);
}

TEST_F(StickmanState, EnteringJumpKeepsAPlayingJump1WhenJump2IsDrawn) {
  LandedRunner();
  runner->SetMyState(State::Move);  // on the ground: the run loop and "Run"
  runner->Figure()->animationState()->SetAnimation(0, "Jump1", false);
  auto jump1 = runner->Figure()->animationState()->GetCurrent(0);
  // "Jump1" is started again after the change to Idle, so that the entry remembered is the one on
  // the track when the jump begins.
  runner->SetMyState(State::Idle);
  runner->Figure()->animationState()->SetAnimation(0, "Jump1", false);
  jump1 = runner->Figure()->animationState()->GetCurrent(0);

  // Seeding directly before the jump makes its draw the first one: 2 stands for "Jump2", and 3,
  // further down, for "Jump3".
  Random::InitState(SeedDrawing(2));
  runner->OnClickJump();
  EXPECT_EQ(runner->MyState(), State::Jump);
  EXPECT_EQ(runner->Figure()->animationState()->GetCurrent(0), jump1) << "nothing else of the entry happens";

  // The reset puts the runner back at the respawn point, and 1.5 s let it grow and land, so that
  // the second jump starts from the ground again.
  runner->OnReset();  // Jump again, through the entry actions
  Seconds(1.5f);
  runner->Figure()->animationState()->SetAnimation(0, "Jump1", false);
  runner->SetMyState(State::Idle);
  runner->Figure()->animationState()->SetAnimation(0, "Jump1", false);
  Random::InitState(SeedDrawing(3));
  runner->OnClickJump();
  EXPECT_EQ(Playing(), "Jump3");
}

TEST_F(StickmanState, UnderACeilingTheJumpIsAlwaysJump1) {
  Block("Roof", {0, 6}, {4, 0.5f});
  LandedRunner();
  // Repeating guards against luck: if the draw among three jumps were still free, "Jump1" six
  // times running would come up about once in 3^6 = 729 runs.
  for (int i = 0; i < 6; ++i) {
    runner->SetMyState(State::Idle);
    runner->SetMyState(State::Jump);
    EXPECT_EQ(Playing(), "Jump1");
  }
}

TEST_F(StickmanState, SpringLaunchZeroesTheVelocityAndIsIgnoredWhileFlying) {
  LandedRunner();
  // The argument scales a base force of 600, so 1.5 gives 900. The velocity reads 0 right after
  // the call because the force only acts in the next physics step.
  runner->OnSpringPush(1.5f);
  EXPECT_EQ(runner->MyState(), State::Fly);
  EXPECT_TRUE(runner->IsFly());
  EXPECT_EQ(Velocity(), Vector2(0, 0));
  Frames(2);
  // 900 on a mass of 1 over one step: 18 units per second, less gravity.
  EXPECT_NEAR(Velocity().y, 18 - 3 * 9.81f * 0.02f, 0.6f);

  // A second spring within 0.2 s: the velocity is zeroed, no force is added.
  Seconds(0.1f);
  runner->OnSpringPush(1.5f);
  EXPECT_EQ(Velocity(), Vector2(0, 0));
  Frames(2);
  EXPECT_LT(Velocity().y, 0.1f);

  EXPECT_EQ(runner->MyState(), State::Fly);
  // About 0.27 s have passed since the first launch but only 0.13 s since the second. Had the
  // second one restarted the 0.2 s timer, the runner would still be in Fly.
  Seconds(0.1f);
  EXPECT_EQ(runner->MyState(), State::Jump) << "the first fly timer ended it";
}

TEST_F(StickmanState, ALaunchedRunnerRisesInJump4AndFallsInFall3) {
  LandedRunner();
  runner->OnSpringPush(1.0f);
  Frames(3);
  EXPECT_EQ(Playing(), "Jump4");
  while (Velocity().y > 0) Frames(1);
  // The extra frame lets the runner's update see the downward velocity and change the animation.
  Frames(1);
  EXPECT_EQ(Playing(), "Fall3");
  UntilGrounded();
  Frames(2);
  EXPECT_FALSE(runner->IsFly());
}

TEST_F(StickmanState, HeldInputTurnsAFlightIntoMove) {
  LandedRunner();
  runner->OnControllMove(1);
  Frames(5);
  runner->OnSpringPush(1.0f);
  Frames(1);
  EXPECT_EQ(runner->MyState(), State::Move);
  // No longer in Fly: a second launch pushes again.
  runner->OnSpringPush(1.0f);
  Frames(2);
  EXPECT_GT(Velocity().y, 10);
}

TEST_F(StickmanState, KnockBacksAreIgnoredEntirelyInFlyAndPush) {
  LandedRunner();
  runner->OnOtherPushMe(State::Push, {0, 600});
  EXPECT_EQ(runner->MyState(), State::Push);
  runner->OnOtherPushMe(State::Fly, {0, 5000});
  EXPECT_EQ(runner->MyState(), State::Push);
  // The first force gives 600 × 0.02 = 12 units per second. The refused one would have added 5000
  // × 0.02 = 100, so the bound of 13 tells them apart clearly.
  Frames(2);
  EXPECT_LT(Velocity().y, 13) << "only the first force";
  // The push timer ends in Idle with the velocity cleared.
  Seconds(0.12f);
  EXPECT_EQ(runner->MyState(), State::Idle);
}

TEST_F(StickmanState, ResetPutsTheRunnerAndTheCameraAtTheRespawnPoint) {
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  LandedRunner();
  runner->OnControllMove(1);
  Frames(30);
  // The respawn point is moved after the runner was created, so the reset must read its current
  // position and not one remembered from the start.
  door->transform()->SetPosition({7, 3, 0});
  runner->OnReset();
  EXPECT_EQ(Position(), Vector3(7, 3, 0));
  // The camera takes x and y from the respawn point but sits at z = -10, in front of the scene.
  EXPECT_EQ(cam->transform()->position(), Vector3(7, 3, -10));
  EXPECT_EQ(Velocity(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 0);
  EXPECT_TRUE(front->gameObject()->activeSelf());
}

TEST_F(StickmanState, ResetsDressTheDefaultFigureAnewEachTime) {
  LandedRunner();
  ASSERT_TRUE(runner->IsDefaulSkin());
  std::set<std::string> skins;
  std::set<std::tuple<float, float, float>> tints;
  // Forty resets make every look very likely to appear: a tint with a share of about 15 % is
  // missed by all of them in 0.8475^40, roughly one run in 750.
  for (int i = 0; i < 40; ++i) {
    runner->OnReset();
    skins.insert(runner->Figure()->skeleton()->skinName());
    const Color c = runner->Figure()->color();
    tints.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(skins, (std::set<std::string>{"Skin1", "Skin2"}));
  EXPECT_EQ(tints.size(), 5u) << "orange and four tints";
}

TEST_F(StickmanState, TheSelectedHeroIsWornFromCreation) {
  // The choice has to be stored before the runner is made, because it is dressed during creation.
  PlayerPrefs::SetInt("hero-selected", 5);
  LandedRunner();
  EXPECT_FALSE(runner->IsDefaulSkin());
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin7");
  runner->OnReset();
  EXPECT_EQ(runner->Figure()->skeleton()->skinName(), "Skin7") << "no random figure over a hero";
}
