// Bodies: force modes, body types, transforms pushed to and written back
// from the simulation, carrying by a parent, layers and the time scale.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Bodies = PhysicsScene;

// Pushes its body in FixedUpdate, once.
class Pusher : public Behaviour {
 public:
  Rigidbody2D* body = nullptr;
  Vector2 force{0, 0};
  ForceMode2D mode = ForceMode2D::Force;
  bool relative = false;
  // Counts the FixedUpdate calls and doubles as the guard: the push goes out while it is still 0,
  // so later steps add nothing.
  int fixedUpdates = 0;
  void FixedUpdate() override {
    if (fixedUpdates++ > 0) return;
    if (relative) body->AddRelativeForce(force, mode);
    else body->AddForce(force, mode);
  }
};

// One row of the rule table: a push on a body of the given mass and rotation, and the velocity it
// must leave behind.
struct ForceCase {
  const char* name;
  float mass;
  Vector2 force;
  ForceMode2D mode;
  float turnDegrees;  // the body's rotation about z
  bool relative;
  // The body starts at rest without gravity, so the change is also the velocity expected after the
  // step: force × 0.02 ÷ mass for Force, force ÷ mass for Impulse.
  Vector2 velocityChange;
};

// PhysicsScene already derives from ::testing::Test, so only the parameter interface is mixed in.
class ForceModes : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheRule) {
  const ForceCase& c = GetParam();
  BoxCollider2D* box = Box("Runner", {0, 0}, {1, 1});
  box->transform()->SetEulerAngles({0, 0, c.turnDegrees});
  Rigidbody2D* rb = Body(box, 0.0f);
  rb->SetMass(c.mass);
  auto* pusher = box->gameObject()->AddComponent<Pusher>();
  pusher->body = rb;
  pusher->force = c.force;
  pusher->mode = c.mode;
  pusher->relative = c.relative;
  // The pusher must be filled in by now: this tick runs its FixedUpdate, which dereferences body.
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, c.velocityChange.x, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, c.velocityChange.y, 1e-4f);
  // The pusher stays silent from here on. If the simulation kept the force, JumpForce would climb
  // from 12 to 36 in these two steps.
  Steps(2);
  EXPECT_NEAR(rb->velocity().y, c.velocityChange.y, 1e-4f) << "a force lasts one step";
}

// The name of a row becomes part of its test's name, so googletest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(
        // The jump: 600 × 0.02 ÷ 1.
        ForceCase{"JumpForce", 1, {0, 600}, ForceMode2D::Force, 0, false, {0, 12}},
        ForceCase{"HeavierBody", 2, {0, 600}, ForceMode2D::Force, 0, false, {0, 6}},
        ForceCase{"Impulse", 2, {6, 0}, ForceMode2D::Impulse, 0, false, {3, 0}},
        // The pendulum push: (50, 0) in the body's own axes, turned 90°.
        ForceCase{"RelativeForce", 1, {50, 0}, ForceMode2D::Force, 90, true, {0, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The three bodies stand 5 apart, so none touches another and one step shows each setting alone.
TEST_F(Bodies, GravityAndDragFollowTheBodySettings) {
  BoxCollider2D* a = Box("Falling", {0, 0}, {1, 1});
  Rigidbody2D* falling = Body(a, 1.0f);
  BoxCollider2D* b = Box("Floating", {5, 0}, {1, 1});
  Rigidbody2D* floating = Body(b, 0.0f);
  BoxCollider2D* c = Box("Damped", {10, 0}, {1, 1});
  Rigidbody2D* damped = Body(c, 0.0f);
  damped->SetDrag(5);
  damped->SetVelocity({10, 0});
  Steps(1);
  EXPECT_NEAR(falling->velocity().y, -9.81f * kStep, 1e-4f);
  EXPECT_EQ(floating->velocity(), Vector2(0, 0));
  // Drag divides the velocity: 10 ÷ (1 + 0.02 × 5) ≈ 9.09. Subtracting 10% would give 9, which the
  // tolerance tells apart.
  EXPECT_NEAR(damped->velocity().x, 10.0f / (1.0f + kStep * 5), 1e-3f);
  EXPECT_LT(a->transform()->position().y, 0.0f) << "written back to the transform";
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

TEST_F(Bodies, SwitchingToKinematicKeepsTheBodyInPlace) {
  Box("Ground", {0, 0}, {10, 1}, kGround);
  BoxCollider2D* box = Box("Runner", {0, 1.2f}, {0.5f, 1});
  Rigidbody2D* rb = Body(box);
  // The ground's top is at 0.5 and the box is 1 high, so its centre comes to rest at 1.0. It has
  // 0.2 to fall, and 40 steps are 0.8 s.
  Steps(40);
  Vector3 resting = box->transform()->position();
  ASSERT_NEAR(resting.y, 1.0f, 0.02f);

  // Leftover velocity is cleared before the switch, so it cannot be what moves the body later.
  rb->SetVelocity({0, 0});
  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  // Well above the ground, so a fall would show: a dynamic body would drop about 0.8 in the 20
  // steps (0.4 s).
  box->transform()->SetPosition({0, 3, 0});  // a move holds it in the air
  Steps(20);
  EXPECT_NEAR(box->transform()->position().y, 3.0f, 1e-5f) << "no gravity on a kinematic body";
  rb->AddForce({0, 600});
  Steps(1);
  EXPECT_NEAR(box->transform()->position().y, 3.0f, 1e-5f) << "nor forces";
  EXPECT_NEAR(rb->position().y, 3.0f, 1e-5f);

  // This also shows that the push of 600 was not saved up while the body was kinematic; it would
  // throw the box upwards now.
  rb->SetIsKinematic(false);
  Steps(1);
  EXPECT_LT(box->transform()->position().y, 3.0f) << "dynamic again, it falls";
}

TEST_F(Bodies, ABodyOnAPlatformMovedByItsTransformRidesAlong) {
  BoxCollider2D* platform = Box("platform", {0, 0}, {4, 0.5f}, kGround);
  // Placed at its resting height: the platform's top is at 0.25 and half the runner is 0.5. The
  // steps that follow only let the contact settle.
  BoxCollider2D* runnerBox = Box("Runner", {0, 0.75f}, {0.5f, 1});
  Rigidbody2D* runner = Body(runnerBox);
  Steps(30);
  ASSERT_NEAR(runnerBox->transform()->position().y, 0.75f, 0.02f);

  // Landing makes the runner a child of the platform; the platform's path
  // then moves it frame by frame, like a tween.
  runnerBox->transform()->SetParent(platform->transform(), true);
  Vector3 start = runnerBox->transform()->position();
  // 50 frames of (0.03, 0.01) add up to (1.5, 0.5), which the runner must cover as well without
  // any push of its own.
  for (int i = 0; i < 50; ++i) {
    platform->transform()->SetPosition(platform->transform()->position() + Vector3(0.03f, 0.01f, 0));
    Steps(1);
  }
  Vector3 end = runnerBox->transform()->position();
  EXPECT_NEAR(end.x - start.x, 1.5f, 0.02f);
  EXPECT_NEAR(end.y - start.y, 0.5f, 0.02f) << "still standing on it";
  EXPECT_NEAR(runner->position().x, end.x, 1e-4f) << "the body went with its transform";
  // Both started at x = 0, so a runner that neither slips nor is carried twice keeps a local x of
  // 0.
  EXPECT_NEAR(runnerBox->transform()->localPosition().x, 0.0f, 0.02f);
}

TEST_F(Bodies, ABodyCarriedByItsParentKeepsItsVelocity) {
  // The lift has neither collider nor body, so only the transform hierarchy can carry the rider.
  GameObject* lift = GameObject::Create("Lift");
  BoxCollider2D* rider = Box("Rider", {0, 0}, {0.5f, 0.5f}, 0, false, lift->transform());
  Rigidbody2D* rb = Body(rider, 0.0f);
  rb->SetVelocity({1, 0});
  Steps(1);
  float x = rider->transform()->position().x;

  // A jump of 2 within one step would be 100 units per second if it were read as motion. The rider
  // must take the offset, add its own 0.02 in x, and keep the velocity (1, 0).
  lift->transform()->SetPosition({0, 2, 0});
  Steps(1);
  EXPECT_NEAR(rider->transform()->position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(rider->transform()->position().x, x + 1.0f * kStep, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

TEST_F(Bodies, TurningIsWrittenBackAndAMirroredFigureStaysMirrored) {
  BoxCollider2D* box = Box("Saw", {0, 0}, {1, 1});
  // Half a turn about y points the right axis to -x and leaves up alone. Writing back only a z
  // angle would lose this, so the checks below look at both axes.
  box->transform()->SetEulerAngles({0, 180, 0});
  Rigidbody2D* rb = Body(box, 0.0f);
  // Without angular drag the spin stays at 90 degrees per second, so 50 steps of 0.02 s make
  // exactly a quarter turn.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  Steps(50);  // one second
  EXPECT_NEAR(rb->rotation(), 90.0f, 0.1f);
  Vector3 up = box->transform()->up();
  EXPECT_NEAR(up.x, -1.0f, 1e-3f) << "turned a quarter counter-clockwise";
  // Unmirrored, the right axis would now point up; mirrored, it points down.
  EXPECT_NEAR(box->transform()->right().x, 0.0f, 1e-3f);
  EXPECT_NEAR(box->transform()->right().y, -1.0f, 1e-3f);

  rb->SetFreezeRotation(true);
  // With the old spin cleared, the torque is the one thing left that could turn the body.
  rb->SetAngularVelocity(0);
  rb->AddTorque(100);
  Steps(5);
  EXPECT_NEAR(rb->rotation(), 90.0f, 0.1f);
}

TEST_F(Bodies, FrozenAxesAndMovePositionHoldTheirRules) {
  BoxCollider2D* a = Box("Cart", {0, 0}, {1, 1});
  Rigidbody2D* cart = Body(a, 1.0f);
  // Gravity still acts on the cart, so y stays at 0 only if the constraint holds, while x covers 2
  // × 10 × 0.02 = 0.4.
  cart->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
  cart->SetVelocity({2, 0});
  Steps(10);
  EXPECT_NEAR(a->transform()->position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(a->transform()->position().x, 2 * 10 * kStep, 1e-3f);

  BoxCollider2D* b = Box("Lift", {5, 0}, {1, 1});
  Rigidbody2D* lift = Body(b, 0.0f);
  lift->SetIsKinematic(true);
  lift->MovePosition({5, 1});
  Steps(1);
  EXPECT_NEAR(b->transform()->position().y, 1.0f, 1e-4f);
  // Covering 1 unit in one step takes a speed of 50. If that speed outlived the step, the next one
  // would carry the lift on to y = 2.
  EXPECT_EQ(lift->velocity(), Vector2(0, 0));
  Steps(1);
  EXPECT_NEAR(b->transform()->position().y, 1.0f, 1e-4f) << "one move, one step";
}

TEST_F(Bodies, TimeScaleZeroFreezesTheSimulation) {
  BoxCollider2D* box = Box("Crate", {0, 5}, {1, 1});
  Rigidbody2D* rb = Body(box);
  // The crate has to be moving before the freeze, or an unchanged velocity would prove nothing.
  Steps(5);
  float y = box->transform()->position().y;
  Vector2 v = rb->velocity();
  int64_t steps = physics->stepCount();

  Time::SetTimeScale(0);
  Steps(30);
  // Compared exactly, without a tolerance: the frames still tick, but not one physics step may run
  // in them.
  EXPECT_EQ(box->transform()->position().y, y);
  EXPECT_EQ(rb->velocity(), v);
  EXPECT_EQ(physics->stepCount(), steps);

  Time::SetTimeScale(1);
  Steps(1);
  EXPECT_LT(box->transform()->position().y, y);
}

// The physics system receives its settings when the fixture is constructed, so a changed layer
// matrix has to go in through the base constructor.
class MatrixScene : public PhysicsScene {
 protected:
  // Static because it runs before the base class exists.
  static ProjectSettings Matrix() {
    ProjectSettings s = TestSettings();
    // The pair is cleared in both rows, bit 8 of row 9 and bit 9 of row 8, to keep the matrix
    // symmetric.
    s.collides[9] &= ~(1u << kGround);
    s.collides[kGround] &= ~(1u << 9);
    return s;
  }
  MatrixScene() : PhysicsScene(Matrix()) {}
};

TEST_F(MatrixScene, LayersCollideAsTheMatrixSays) {
  Box("Ground", {0, 0}, {20, 1}, kGround);
  BoxCollider2D* ghost = Box("Ghost", {0, 1}, {0.5f, 0.5f}, 9);
  BoxCollider2D* crate = Box("Crate", {3, 1}, {0.5f, 0.5f}, 0);
  BoxCollider2D* later = Box("Later", {6, 1}, {0.5f, 0.5f}, 0);
  Body(ghost);
  Body(crate);
  Body(later);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, kGround));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, kGround));

  Physics2D::IgnoreLayerCollision(11, kGround);
  later->gameObject()->SetLayer(11);  // a layer change counts from the next step
  // 40 steps are 0.8 s, a free fall of about 3 units from y = 1, well past -1. A box that lands
  // stops at 0.5 + 0.25 = 0.75.
  Steps(40);
  EXPECT_LT(ghost->transform()->position().y, -1.0f) << "layer 9 falls through the ground";
  EXPECT_NEAR(crate->transform()->position().y, 0.75f, 0.02f) << "layer 0 lands on it";
  EXPECT_LT(later->transform()->position().y, -1.0f) << "ignored at run time";

  Physics2D::IgnoreLayerCollision(11, kGround, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(11, kGround));
}

TEST_F(Bodies, BadSettingsAreReportedAndReplaced) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns.
  int sink = Debug::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  BoxCollider2D* box = Box("Crate", {0, 0}, {1, 1});
  Rigidbody2D* rb = Body(box, 0.0f);
  rb->SetMass(0);
  rb->SetDrag(-1);
  GameObject* rail = GameObject::Create("Rail");
  // A single point makes no edge, which is the third setting to be reported.
  rail->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}});
  Steps(1);
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);

  EXPECT_FLOAT_EQ(rb->mass(), 0.0001f);
  EXPECT_EQ(rb->drag(), 0.0f);
  // An assertion that stops the test, because the lines below index the three warnings in the
  // order the settings were made.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Rigidbody2D on 'Crate': mass"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("drag"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("EdgeCollider2D on 'Rail'"), std::string::npos) << warnings[2];
  // 1 ÷ 0.0001 is a change of 10000, far above the bound. No step runs in between, so the impulse
  // has to show in the velocity at once.
  rb->AddForce({1, 0}, ForceMode2D::Impulse);
  EXPECT_GT(rb->velocity().x, 100.0f) << "the smallest mass still moves";
}

// A box dropped on the ground settles and falls asleep: its transform holds
// the body's last position, also from the step in which it fell asleep. While
// it sleeps and nothing else moves, a transform moved by hand is still
// pushed to its body, and a changed layer still counts.
TEST_F(Bodies, ASleepingBodyKeepsItsTransformInStepAndStillHearsTheHand) {
  Box("Ground", {0, -0.5f}, {40, 1}, kGround);
  BoxCollider2D* box = Box("Crate", {0, 0.6f}, {0.5f, 0.5f});
  Rigidbody2D* rb = Body(box);
  int steps = 0;
  // The cap of 1000 steps, 20 s, ends the loop if the crate never comes to rest; the assertion
  // after it then reports that.
  while (!rb->IsSleeping() && steps < 1000) {
    Steps(1);
    ++steps;
    const Vector3 at = box->transform()->position();
    // Checked after every step and exactly, so the step in which the body falls asleep is covered
    // too.
    ASSERT_EQ(Vector2(at.x, at.y), rb->position()) << "step " << steps;
  }
  ASSERT_TRUE(rb->IsSleeping()) << "the crate never settled";
  EXPECT_NEAR(rb->position().y, 0.25f, 0.03f);
  Steps(10);  // asleep, nothing moving anywhere

  // Still above the ground, which reaches from x = -20 to 20, so the crate can land and sleep a
  // second time.
  box->transform()->SetPosition({5, 2, 0});
  Steps(1);
  EXPECT_NEAR(rb->position().x, 5.0f, 1e-4f);
  EXPECT_LT(rb->position().y, 2.0f) << "pushed there, awake, falling";
  // The counter carries on from the first loop, which leaves at least 2000 steps for this landing.
  while (!rb->IsSleeping() && steps < 3000) {
    Steps(1);
    ++steps;
  }
  ASSERT_TRUE(rb->IsSleeping());
  Steps(10);

  // The sleeping crate moves to a layer that does not meet the ground: it
  // wakes and falls through.
  physics->IgnoreLayerCollision(3, kGround, true);
  box->gameObject()->SetLayer(3);
  // 30 steps are 0.6 s, a fall of about 1.8 from the resting height 0.25, enough to pass -1.
  Steps(30);
  EXPECT_LT(rb->position().y, -1.0f);
}

}  // namespace
}  // namespace physics_test
