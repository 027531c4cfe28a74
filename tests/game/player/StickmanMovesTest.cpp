// The runner's special moves on small levels built in code: the ledge climb's
// two pushes, the wall climb past the top, the monkey bars' steps and jump-off,
// the candle pull-up, the dash, the states in which sensor events are ignored
// or still run, the pendulum grab, push and jump-off, and the InputMgr jump
// that skips the ground check.
//
// Time advances in physics steps (one 0.02 s step per frame), so a force
// added in one frame is exactly the velocity change of the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/player/InputMgr.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
constexpr float kStep = 0.02f;

class StickmanMoves : public RunnerTest {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kStep);
  }
  void StepSeconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }
  // Steps until the body is dynamic again; how many it took, or -1.
  int StepsUntilDynamic(int limit = 100) {
    for (int i = 0; i <= limit; ++i) {
      if (!Kinematic()) return i;
      Steps(1);
    }
    return -1;
  }
  // The force behind the next step's change of velocity, gravity taken out.
  static Vector2 ForceOfNextStep(Rigidbody2D* rb, const std::function<void()>& step) {
    const Vector2 v0 = rb->velocity();
    step();
    const Vector2 dv = rb->velocity() - v0;
    const Vector2 g = rb->bodyType() == RigidbodyType2D::Dynamic ? Physics2D::gravity() * rb->gravityScale()
                                                                  : Vector2{0, 0};
    return (dv / kStep - g) * rb->mass();
  }
  Vector2 ForceOfNextStep() {
    return ForceOfNextStep(runner->Body(), [this] { Steps(1); });
  }
  void FaceLeft() { runner->Figure()->transform()->SetLocalEulerAngles({0, 180, 0}); }
  bool FeetOn() const { return feet->gameObject()->activeSelf(); }
  bool FrontOn() const { return front->gameObject()->activeSelf(); }
  bool HeadOn() const { return top->gameObject()->activeSelf(); }
  bool BoxOn() const { return runner->GetComponent<BoxCollider2D>()->enabled(); }
  bool Kinematic() const { return runner->Body()->bodyType() == RigidbodyType2D::Kinematic; }
  // Puts the runner somewhere else, at rest.
  void Teleport(Vector2 at) {
    runner->transform()->SetPosition({at.x, at.y, 0});
    runner->Body()->SetVelocity({0, 0});
  }
  void ExpectHeldForAMove() {
    EXPECT_EQ(runner->MyState(), State::WallJump);
    EXPECT_TRUE(Kinematic());
    EXPECT_FALSE(BoxOn());
    EXPECT_FALSE(FeetOn());
    EXPECT_FLOAT_EQ(Velocity().x, 0);
    EXPECT_FLOAT_EQ(Velocity().y, 0);
  }
  void ExpectHandedBack() {
    EXPECT_FALSE(Kinematic());
    EXPECT_TRUE(BoxOn());
    EXPECT_TRUE(FeetOn());
    EXPECT_TRUE(FrontOn());
  }
  // Held in the air, as if a jump had brought the runner there.
  void InTheAir(Vector2 at) {
    LandedRunner();
    Teleport(at);
    runner->Body()->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(2);
    EXPECT_FALSE(feet->OnGround());
    runner->Body()->SetBodyType(RigidbodyType2D::Dynamic);
  }
};

void ExpectNear(Vector2 got, Vector2 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

// The climbs' jump-off direction: up, tipped 0.06 towards the facing.
Vector2 UpAndForward(float facing) {
  const float len = std::sqrt(1 + 0.06f * 0.06f);
  return {0.06f * facing / len, 1 / len};
}

// Names the instances of a table of cases by their `name`.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& c) const {
    return c.param.name;
  }
};

// ---------------------------------------------------------------- ledge climb

struct LedgeCase {
  const char* name;
  bool ceiling;
  bool facingLeft;
  Vector2 force;
};

class LedgeClimb : public StickmanMoves, public ::testing::WithParamInterface<LedgeCase> {};

// Started on the floor: the feet sensor is switched off while it stands there
// and is told nothing, so the state stays WallJump through the climb until the
// sensor, back on in the air, reports the take-off.
TEST_P(LedgeClimb, PushesStraightUpUnderACeilingAndUpAndForwardInTheOpen) {
  const LedgeCase& c = GetParam();
  LandedRunner();
  if (c.facingLeft) FaceLeft();
  // The test point is 0.2 ahead of the front sensor and 0.5 above it, about
  // 1.55 over the floor; the ceiling's underside is 1.9 above it.
  if (c.ceiling) Block("Ceiling", {0, 3.95f}, {3, 1});

  runner->OnWallJump(WallType::Ground);
  ExpectHeldForAMove();
  EXPECT_EQ(Playing(), "Climb_up");
  Steps(5);
  EXPECT_EQ(runner->MyState(), State::WallJump) << "a switched-off feet sensor reports no take-off";

  EXPECT_EQ(StepsUntilDynamic(), 20 - 5) << "the push comes 0.4 s after the start";
  ExpectNear(ForceOfNextStep(), c.force, 0.5f, "the push");
  EXPECT_EQ(Playing(), "Jump1");
  EXPECT_FALSE(FeetOn());
  EXPECT_FALSE(BoxOn());

  StepSeconds(0.3f);
  ExpectHandedBack();
  Steps(1);
  EXPECT_EQ(runner->MyState(), State::Jump) << "back on in the air: the take-off";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LedgeClimb,
    ::testing::Values(LedgeCase{"InTheOpen", false, false, UpAndForward(1) * 720.0f},
                      LedgeCase{"InTheOpenFacingLeft", false, true, UpAndForward(-1) * 720.0f},
                      LedgeCase{"UnderACeiling", true, false, {0, 660}},
                      LedgeCase{"UnderACeilingFacingLeft", true, true, {0, 660}}),
    CaseName());

// A ledge met by the front sensor in a jump: the climb gets the runner onto it.
// A step the runner cannot walk up (its top 0.45 over the front sensor) but
// meets near the top in a jump: the climb puts the runner on it. Walking into
// it is no climb.
TEST_F(StickmanMoves, AJumpAtALedgeClimbsOntoItAWalkIntoItDoesNot) {
  LandedRunner({0.5f, 1});
  Block("Ledge", {2.5f, 0.75f}, {3, 1.5f});  // face at x = 1, top at 1.5
  runner->OnControllMove(1);
  Seconds(0.5f);
  EXPECT_EQ(Playing(), "Run") << "against the wall";
  EXPECT_EQ(runner->MyState(), State::Move);

  runner->OnStop();
  Teleport({0.5f, 0});
  Seconds(0.3f);
  runner->OnControllMove(1);
  runner->OnClickJump();
  bool climbed = false;
  for (int i = 0; i < 60 && !climbed; ++i) {
    Frames(1);
    climbed = Playing() == "Climb_up";
  }
  ASSERT_TRUE(climbed) << "the front sensor met the ledge's top edge";
  runner->OnStop();
  for (int i = 0; i < 120 && runner->MyState() != State::Idle; ++i) Frames(1);
  EXPECT_EQ(runner->MyState(), State::Idle);
  EXPECT_NEAR(Position().y, 1.5f, 0.05f) << "standing on the ledge";
  EXPECT_GT(Position().x, 1.0f);
}

// ---------------------------------------------------------------- wall climb

// Walking into a climbable wall: a hang, a climb at 3 units a second while the
// front sensor touches the wall, a pause past the top, the jump-off onto it.
TEST_F(StickmanMoves, TheWallClimbGoesUpTheWallPastItsTopAndOntoIt) {
  LandedRunner({-1, 1});
  Block("ClimbWall", {2.0f, 2.5f}, {1, 5});  // face at x = 1.5, top at 5
  runner->OnControllMove(1);
  for (int i = 0; i < 100 && runner->MyState() != State::WallJump; ++i) Steps(1);
  ASSERT_EQ(runner->MyState(), State::WallJump);
  EXPECT_EQ(runner->Figure()->animationName(), "Climb_idle");
  const float y0 = Position().y;
  StepSeconds(0.3f);
  EXPECT_NEAR(Position().y, y0, 1e-4f) << "hanging first";

  Steps(2);
  EXPECT_EQ(runner->Figure()->animationName(), "Climb_ladder");
  std::vector<float> ys;
  while (runner->Figure()->animationName() == "Climb_ladder" && ys.size() < 200) {
    ys.push_back(Position().y);
    EXPECT_EQ(runner->MyState(), State::WallJump);
    EXPECT_FLOAT_EQ(Velocity().y, 0);
    Steps(1);
  }
  ASSERT_GT(ys.size(), 10u);
  EXPECT_NEAR(ys[5] - ys[4], 3 * kStep, 1e-4f) << "3 units a second";
  // The front sensor (1.05 up) has passed the wall's top at 5.
  EXPECT_GT(Position().y + 1.05f + 0.1f, 5.0f);
  EXPECT_EQ(runner->Figure()->animationName(), "Climb_idle");
  const float yTop = Position().y;
  StepSeconds(0.4f);
  EXPECT_NEAR(Position().y, yTop, 1e-4f) << "a pause at the top";

  // The jump-off lands on the top. (It keeps a little of the forward push: the
  // runner's box has no friction.)
  runner->OnStop();
  for (int i = 0; i < 120 && runner->MyState() != State::Idle; ++i) Steps(1);
  EXPECT_EQ(runner->MyState(), State::Idle);
  EXPECT_NEAR(Position().y, 5.0f, 0.05f) << "standing on top of the wall";
}

// ---------------------------------------------------------------- monkey bars

struct MonkeyCase {
  const char* name;
  bool left;
};

class MonkeyBars : public StickmanMoves, public ::testing::WithParamInterface<MonkeyCase> {};

// Bars 6 long from the runner's hands onwards; a step of one unit every half
// second while a bar lies within 0.5 of the point a unit ahead of the front
// sensor, then a held pose and the jump-off forward.
TEST_P(MonkeyBars, AdvanceOneUnitPerHalfSecondThenJumpOffForward) {
  const float f = GetParam().left ? -1.0f : 1.0f;
  LandedRunner();
  if (GetParam().left) FaceLeft();
  // The front sensor is 1.05 above the feet; the bars' middle 2.4 above the floor.
  Trigger("MonkeyWall", "Ground", {2.0f * f, 2.4f}, {6, 0.5f}, kGround);
  Teleport({0, 1.35f});
  runner->OnWallJump(WallType::Monkey);
  ExpectHeldForAMove();
  EXPECT_FALSE(FrontOn());
  EXPECT_EQ(runner->Figure()->animationName(), "Monkey_climb_idle");
  StepSeconds(0.5f);

  // Bars from -1 to 5 (mirrored when facing left): steps to 1, 2, 3, 4, 5,
  // each reached half a second after the one before.
  EXPECT_EQ(runner->Figure()->animationName(), "Monkey_climb");
  std::vector<int> reached;
  for (int i = 0; i < 200 && runner->Figure()->timeScale() > 0; ++i) {
    Steps(1);
    while (reached.size() < 5 && f * Position().x >= static_cast<float>(reached.size() + 1) - 1e-4f)
      reached.push_back(i);
  }
  ASSERT_EQ(reached.size(), 5u);
  for (size_t n = 1; n < reached.size(); ++n) EXPECT_EQ(reached[n] - reached[n - 1], 25) << "step " << n + 1;
  EXPECT_NEAR(Position().x, 5 * f, 1e-4f) << "no further than the bars";
  EXPECT_NEAR(Position().y, 1.35f, 1e-4f);
  EXPECT_FLOAT_EQ(runner->Figure()->timeScale(), 0.0f) << "no bar ahead: the pose holds";

  EXPECT_EQ(StepsUntilDynamic(), 5) << "0.1 s later, the jump-off";
  EXPECT_FLOAT_EQ(runner->Figure()->timeScale(), 1.0f);
  ExpectNear(ForceOfNextStep(), {216 * f, 360}, 0.5f, "the jump-off");
  EXPECT_EQ(Playing(), "Jump3");
  StepSeconds(0.3f);
  ExpectHandedBack();
}

INSTANTIATE_TEST_SUITE_P(Cases, MonkeyBars,
                         ::testing::Values(MonkeyCase{"FacingRight", false}, MonkeyCase{"FacingLeft", true}),
                         CaseName());

// ---------------------------------------------------------------- candle

TEST_F(StickmanMoves, TheCandlePullUpRisesOnePointEightInOneStepWhenClimbCompletes) {
  InTheAir({0, 3});
  runner->OnWallJump(WallType::Candle);
  ExpectHeldForAMove();
  EXPECT_FALSE(FrontOn());
  EXPECT_EQ(runner->Figure()->animationName(), "Hanging");
  StepSeconds(0.5f);
  Steps(1);
  EXPECT_EQ(Playing(), "Climb");

  float before = Position().y;
  int rises = 0;
  for (int i = 0; i < 80 && runner->MyState() == State::WallJump; ++i) {
    before = Position().y;
    Steps(1);
    if (Position().y != before) ++rises;
  }
  ASSERT_EQ(runner->MyState(), State::Idle);
  EXPECT_EQ(rises, 1);
  EXPECT_NEAR(Position().y - before, 1.8f, 1e-4f);
  ExpectHandedBack();
  EXPECT_EQ(Playing(), "Idle1");
  EXPECT_TRUE(PlayingLoop());
}

// ---------------------------------------------------------------- dash

struct DashCase {
  const char* name;
  bool left;
  bool roof;
};

class Dash : public StickmanMoves, public ::testing::WithParamInterface<DashCase> {};

// A roof from the stop point 4 units on (1 above it): the slide goes the way
// the runner faces at 10 units a second while the roof is still ahead, and at
// least one step when there is none.
TEST_P(Dash, GoesTheWayTheRunnerFacesWhileTheRoofIsAhead) {
  const DashCase& c = GetParam();
  const float f = c.left ? -1.0f : 1.0f;
  LandedRunner();
  if (c.left) FaceLeft();
  // The stop point is 0.3 ahead and 0.6 up: the roof test is at (0.3 f, 1.6).
  if (c.roof) Block("Roof", {2.0f * f, 2.05f}, {4, 1});  // 0 to 4 ahead, from 1.55 up
  runner->OnControllMove(f);
  Steps(1);
  const float x0 = Position().x;

  runner->OnWallJump(WallType::Dash);
  EXPECT_EQ(runner->MyState(), State::WallJump);
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 0) << "the dash stops the move input";
  EXPECT_FALSE(HeadOn());
  EXPECT_FALSE(FrontOn());
  EXPECT_FALSE(BoxOn());
  EXPECT_TRUE(Kinematic());
  EXPECT_EQ(runner->Figure()->animationName(), "Dutch");

  int slides = 0;
  while (runner->MyState() == State::WallJump && slides < 100) {
    Steps(1);
    ++slides;
  }
  ASSERT_EQ(runner->MyState(), State::Idle);
  // The test point starts 0.31 ahead: it finds the roof up to 3.91 and
  // misses it at 4.11, after which the twentieth step still moves.
  const int expected = c.roof ? 20 : 1;
  EXPECT_EQ(slides, expected);
  EXPECT_NEAR(Position().x - x0, f * 10 * kStep * expected, 1e-3f);
  ExpectHandedBack();
  EXPECT_TRUE(HeadOn());
  EXPECT_FLOAT_EQ(Velocity().x, 0);
  EXPECT_EQ(runner->Figure()->animationName(), "Idle1");
}

INSTANTIATE_TEST_SUITE_P(Cases, Dash,
                         ::testing::Values(DashCase{"Right", false, true}, DashCase{"Left", true, true},
                                           DashCase{"NoRoofStillOneStep", false, false}),
                         CaseName());

TEST_F(StickmanMoves, ADashReachedInTheAirIsIgnored) {
  InTheAir({0, 3});
  Frames(1);
  const State before = runner->MyState();
  runner->OnWallJump(WallType::Dash);
  EXPECT_EQ(runner->MyState(), before);
  EXPECT_FALSE(Kinematic());
  EXPECT_TRUE(BoxOn());
  EXPECT_TRUE(FeetOn());
  EXPECT_TRUE(FrontOn());
}

// ---------------------------------------------------------------- states

struct StateCase {
  const char* name;
  State state;
  bool runs;
};

class SensorEventIn : public StickmanMoves, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SensorEventIn, DeadAndPushIgnoreItFinishRunsTheMoveAndKeepsTheState) {
  const StateCase& c = GetParam();
  LandedRunner();
  switch (c.state) {
    case State::Dead: runner->OnBeHit(); break;
    case State::Push: runner->OnOtherPushMe(State::Push, {0, 0}); break;
    default: runner->SetMyState(c.state); break;
  }
  ASSERT_EQ(runner->MyState(), c.state);
  runner->OnWallJump(WallType::Ground);
  EXPECT_EQ(runner->MyState(), c.state);
  EXPECT_EQ(Kinematic(), c.runs);
  EXPECT_EQ(FeetOn(), !c.runs);
  if (!c.runs) return;
  EXPECT_EQ(Playing(), "Climb_up");
  StepSeconds(0.7f);
  ExpectHandedBack();
  EXPECT_EQ(runner->MyState(), State::Finish);
}

INSTANTIATE_TEST_SUITE_P(Cases, SensorEventIn,
                         ::testing::Values(StateCase{"Dead", State::Dead, false},
                                           StateCase{"Push", State::Push, false},
                                           StateCase{"Finish", State::Finish, true}),
                         CaseName());

// No move is cancelled: a death in the middle of a climb still gets the body,
// its box and its feet back when the climb's steps come round.
TEST_F(StickmanMoves, AMoveGoesOnThroughADeathAndASecondEventRunsBesideTheFirst) {
  LandedRunner();
  runner->OnWallJump(WallType::Ground);
  Steps(5);
  runner->OnWallJump(WallType::Ground);  // a second climb, 0.1 s behind the first
  runner->OnBeHit();
  EXPECT_EQ(runner->MyState(), State::Dead);
  EXPECT_EQ(StepsUntilDynamic(), 15);
  const Vector2 first = ForceOfNextStep();
  Steps(4);  // the second climb pushes 0.1 s after the first
  const Vector2 second = ForceOfNextStep();
  ExpectNear(first, UpAndForward(1) * 720.0f, 0.5f, "the first climb's push");
  ExpectNear(second, UpAndForward(1) * 720.0f, 0.5f, "the second climb's push");
  StepSeconds(0.4f);
  EXPECT_TRUE(BoxOn());
  EXPECT_TRUE(FeetOn());
}

// ---------------------------------------------------------------- pendulum

class PendulumGrab : public StickmanMoves {
 protected:
  // A weight of mass 1 hanging 3 below its pivot at (0, 6), at rest.
  GameObject* MakePendulum() {
    world->BeginBuild();
    GameObject* w = GameObject::Create("pendulum");
    w->SetTag("Ground");
    w->SetLayer(kGround);
    w->transform()->SetPosition({0, 3, 0});
    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetMass(1);
    auto* bar = w->AddComponent<BoxCollider2D>();
    bar->SetSize({1.1f, 0.36f});
    bar->SetIsTrigger(true);
    // A trigger alone gives the body no inertia to turn on its hinge.
    GameObject* hub = GameObject::Create("Hub", w->transform());
    hub->SetLayer(2);
    hub->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    w->AddComponent<HingeJoint2D>()->SetAnchor({0, 3});
    world->EndBuild();
    return w;
  }
};

TEST_F(PendulumGrab, HangsFromTheWeightPushesOncePerPressAndJumpsOffAlongTheSwing) {
  InTheAir({0, 3 - 1.75f});
  GameObject* weight = MakePendulum();
  Rigidbody2D* swing = weight->GetComponent<Rigidbody2D>();
  Steps(1);
  const float y0 = Position().y;

  runner->OnPendulum(weight);
  EXPECT_EQ(runner->MyState(), State::WallJump);
  EXPECT_TRUE(runner->IsPendulum());
  EXPECT_TRUE(Kinematic());
  EXPECT_EQ(runner->Figure()->animationName(), "Hanging");
  EXPECT_EQ(runner->transform()->parent(), weight->transform());
  EXPECT_NEAR(Position().y, y0, 1e-4f) << "the world position is kept";
  EXPECT_TRUE(BoxOn());
  EXPECT_TRUE(FeetOn());

  // The first press pushes (50 along the weight's own x, a velocity change of
  // 1 in one step for a mass of 1); holding it, or a second press without a
  // release, does not; a release re-arms it.
  runner->OnControllMove(1);
  Steps(1);
  const float vAfterPush = swing->velocity().x;
  EXPECT_NEAR(vAfterPush, 50 * kStep, 0.05f) << "the first press";
  runner->OnControllMove(1);
  Steps(1);
  EXPECT_LT(swing->velocity().x, vAfterPush + 0.05f) << "no second push while held";
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 0) << "a push is no move input";
  runner->OnStop();
  const float vReleased = swing->velocity().x;
  runner->OnControllMove(1);
  Steps(1);
  EXPECT_NEAR(swing->velocity().x - vReleased, 50 * kStep, 0.1f) << "pressed again after the release";

  // Carried by the swing.
  Steps(5);
  EXPECT_GT(Position().x, 0.1f);
  EXPECT_EQ(runner->MyState(), State::WallJump);

  // The jump lets go: up plus the swing's direction, 0.8 of the jump force.
  const Vector2 v = swing->velocity();
  const Vector2 along = v / std::sqrt(v.x * v.x + v.y * v.y);
  runner->OnClickJump();
  EXPECT_EQ(runner->MyState(), State::Jump);
  EXPECT_FALSE(runner->IsPendulum());
  EXPECT_EQ(runner->transform()->parent(), nullptr);
  EXPECT_FALSE(HeadOn()) << "no grab again before the next landing";
  EXPECT_FALSE(Kinematic());
  EXPECT_FLOAT_EQ(swing->velocity().x, 0);
  EXPECT_FLOAT_EQ(swing->velocity().y, 0);
  ExpectNear(ForceOfNextStep(), (along + Vector2{0, 1}) * 480.0f, 1.0f, "the jump-off");
}

// Dying on a pendulum: the respawn lets go of it, so the runner neither swings
// with the handle nor pushes it with the move control afterwards.
TEST_F(PendulumGrab, TheRespawnLetsGoOfThePendulum) {
  InTheAir({0, 3 - 1.75f});
  GameObject* weight = MakePendulum();
  Rigidbody2D* swing = weight->GetComponent<Rigidbody2D>();
  Steps(1);
  runner->OnPendulum(weight);
  ASSERT_EQ(runner->transform()->parent(), weight->transform());
  weight->transform()->SetEulerAngles({0, 0, 20});  // hanging from a tilted handle
  runner->OnDead();  // pikes
  StepSeconds(2.1f);
  EXPECT_EQ(runner->MyState(), State::Jump) << "respawned";
  EXPECT_FALSE(runner->IsPendulum());
  EXPECT_EQ(runner->transform()->parent(), nullptr);
  EXPECT_NEAR(runner->transform()->eulerAngles().z, 0, 1e-3f) << "upright again";
  EXPECT_EQ(Position(), door->transform()->position());

  swing->SetVelocity({0, 0});
  runner->OnControllMove(1);
  Steps(1);
  EXPECT_NEAR(swing->velocity().x, 0, 0.05f) << "the move control no longer pushes the pendulum";
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 1);
  const Vector3 at = Position();
  weight->transform()->SetEulerAngles({0, 0, -30});
  Steps(1);
  EXPECT_NEAR(Position().y, at.y, 0.1f) << "the swing no longer drags the runner";
}

// ---------------------------------------------------------------- InputMgr

TEST_F(StickmanMoves, TheInputMgrJumpSkipsTheGroundCheckAndItsStopKeepsTheAxis) {
  InTheAir({0, 4});
  GameObject* controls = GameObject::Create("Controls");
  auto* relay = controls->AddComponent<InputMgr>();
  Frames(1);
  ASSERT_FALSE(feet->OnGround());

  ExpectNear(ForceOfNextStep(runner->Body(),
                             [&] {
                               runner->OnClickJump();
                               Steps(1);
                             }),
             {0, 0}, 0.5f, "the controller's jump needs ground");
  ExpectNear(ForceOfNextStep(runner->Body(),
                             [&] {
                               relay->OnJump();
                               Steps(1);
                             }),
             {0, 600}, 0.5f, "InputMgr's jump is the runner's own");
  EXPECT_EQ(runner->MyState(), State::Jump);

  // Stopping through InputMgr halts the runner but a held move goes on.
  runner->OnControllMove(1);
  Steps(3);
  relay->OnUpMove();
  EXPECT_FLOAT_EQ(Velocity().x, 0);
  EXPECT_FLOAT_EQ(runner->MaxAxis(), 1);
  Steps(1);
  EXPECT_GT(Velocity().x, 0);
}
}  // namespace
