// Hinge joints (pendulums, motors, limits) and force zones (fans).
#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Joints = PhysicsScene;

// Only x and y count: a transform position has a z, and the pivots it is measured from are points
// in the plane.
float Distance(Vector3 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(Joints, APendulumSwingsOnAWorldPivotAtItsLength) {
  // The weight hangs 2 to the right of its pivot and swings down and back.
  BoxCollider2D* weight = Box("pendulum", {2, 0}, {0.4f, 0.4f});
  // Gravity scale stays at the default 1 here, since gravity is what drives the swing.
  Body(weight);
  auto* hinge = weight->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-2, 0});
  // With no connected body the other end is a point in the world: position (2, 0) plus anchor (-2,
  // 0) gives (0, 0).
  EXPECT_EQ(hinge->connectedAnchor(), Vector2(0, 0)) << "worked out from the anchor";
  // Both start at the weight's own starting coordinates, so the minimums record only real
  // movement.
  float lowest = 0, leftmost = 2;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    Vector3 p = weight->transform()->position();
    // Checked after each of the 150 steps (3 seconds), because a joint that stretches mid-swing
    // could be back at its length by the end. The assert stops at the first bad step.
    ASSERT_NEAR(Distance(p, {0, 0}), 2.0f, 0.02f) << "step " << i;
    lowest = std::min(lowest, p.y);
    leftmost = std::min(leftmost, p.x);
  }
  EXPECT_NEAR(lowest, -2.0f, 0.05f);
  // A swing without losses would climb back to x -2; the margin leaves room for what the solver
  // loses.
  EXPECT_LT(leftmost, -1.5f) << "it swung through to the other side";
}

TEST_F(Joints, LimitsHoldTheAngleAndAMotorTurnsAtItsSpeed) {
  BoxCollider2D* flap = Box("Flap", {1, 0}, {2, 0.2f});
  Body(flap);
  auto* hinge = flap->gameObject()->AddComponent<HingeJoint2D>();
  // The flap is 2 wide and centred on x 1, so this anchor puts the pivot on its left edge, at the
  // world origin. Its weight then turns it clockwise, which counts as negative, towards -30 and
  // not 30.
  hinge->SetAnchor({-1, 0});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-30, 30});
  Steps(100);
  EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.0f) << "hangs on its lower limit";

  BoxCollider2D* wheel = Box("Wheel", {10, 0}, {1, 1});
  // No gravity, so the motor alone accounts for the turning.
  Rigidbody2D* rb = Body(wheel, 0.0f);
  auto* motor = wheel->gameObject()->AddComponent<HingeJoint2D>();
  motor->SetUseMotor(true);
  motor->SetMotor({90, 1000});
  Steps(50);
  EXPECT_NEAR(motor->jointSpeed(), 90.0f, 0.5f);
  // 50 steps of 0.02 are one second, so 90 degrees per second gives a quarter turn. The 3 degrees
  // of slack cover the time the wheel takes to get up to speed.
  EXPECT_NEAR(rb->rotation(), 90.0f, 3.0f);
}

TEST_F(Joints, AJointToAnotherBodyFollowsItAndEndsWithIt) {
  BoxCollider2D* pivot = Box("Pivot", {0, 0}, {0.2f, 0.2f});
  Rigidbody2D* pivotBody = Body(pivot, 0.0f);
  // A kinematic body is not moved by the joint's pull, so the pivot stays where its transform puts
  // it and the weight has to do all the following.
  pivotBody->SetIsKinematic(true);
  BoxCollider2D* weight = Box("Weight", {0, -1}, {0.2f, 0.2f});
  Body(weight);
  auto* hinge = weight->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(pivotBody);
  // Lets the joint settle with the weight hanging 1 below the pivot before the pivot jumps.
  Steps(5);
  pivot->transform()->SetPosition({3, 0, 0});
  Steps(60);
  // Only the length is checked, as the weight may still be swinging around the new pivot.
  EXPECT_NEAR(Distance(weight->transform()->position(), {3, 0}), 1.0f, 0.05f) << "pulled along by the joint";

  pivot->gameObject()->SetActive(false);
  Steps(30);
  // While held, the weight could get no lower than y -1, one length below a pivot at y 0. Passing
  // -2 therefore proves that it is falling freely.
  EXPECT_LT(weight->transform()->position().y, -2.0f) << "nothing holds it once the other body is gone";
  EXPECT_EQ(hinge->jointAngle(), 0.0f);
}

TEST_F(Joints, AHingeWithoutABodyReportsAndHoldsNothing) {
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  // That happens ahead of the asserts, because a failed assert leaves the function at once.
  int sink = Debug::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  GameObject* go = GameObject::Create("Rope");
  auto* hinge = go->AddComponent<HingeJoint2D>();
  Steps(1);
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("HingeJoint2D on 'Rope'"), std::string::npos) << warnings[0];
  EXPECT_EQ(hinge->attachedRigidbody(), nullptr);
}

using ForceZones = PhysicsScene;

TEST_F(ForceZones, PushEachBodyInsideOnceAndStopWhenSwitchedOff) {
  // The last argument makes the zone a trigger, so bodies can be inside it without being pushed
  // out by contact.
  BoxCollider2D* wind = Box("BoxWind", {0, 0}, {4, 4}, 0, true);
  auto* fan = wind->gameObject()->AddComponent<AreaEffector2D>();
  fan->SetForceMagnitude(50);
  fan->SetForceAngle(90);

  BoxCollider2D* leaf = Box("Leaf", {0, 0}, {0.5f, 0.5f});
  Rigidbody2D* leafBody = Body(leaf, 0.0f);
  // A body with two colliders in the zone is pushed like any other.
  BoxCollider2D* twin = Box("Twin", {1, 0}, {0.5f, 0.5f});
  Rigidbody2D* twinBody = Body(twin, 0.0f);
  // A push given per collider instead of per body would leave the twin with twice the leaf's
  // speed.
  twin->gameObject()->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  BoxCollider2D* outside = Box("Outside", {10, 0}, {0.5f, 0.5f});
  Rigidbody2D* outsideBody = Body(outside, 0.0f);

  Steps(1);  // the step that finds them inside
  Steps(5);
  // Each push adds 50 × 0.02 = 1 to the speed, so five give 5; the step that finds the bodies adds
  // none. They drift only about 0.3 meanwhile, well within the zone's half height of 2.
  float expected = 5 * 50 * kStep;  // five pushes of 50 on a mass of 1
  EXPECT_NEAR(leafBody->velocity().y, expected, 1e-3f);
  EXPECT_NEAR(twinBody->velocity().y, expected, 1e-3f);
  EXPECT_NEAR(leafBody->velocity().x, 0.0f, 1e-5f);
  EXPECT_EQ(outsideBody->velocity(), Vector2(0, 0));

  wind->gameObject()->SetActive(false);  // the fan stops
  Steps(3);
  // With no gravity on the leaf, its speed has to stay exactly where the last push left it.
  EXPECT_NEAR(leafBody->velocity().y, expected, 1e-3f);
}

TEST_F(ForceZones, TurnWithTheirObjectAndFilterByMask) {
  BoxCollider2D* wind = Box("BoxWind", {0, 0}, {4, 4}, 0, true);
  wind->transform()->SetEulerAngles({0, 0, 90});
  auto* fan = wind->gameObject()->AddComponent<AreaEffector2D>();
  fan->SetForceMagnitude(50);
  fan->SetUseColliderMask(true);
  // The mask has one bit per layer: 1 << 3 lets in layer 3, the pushed box, and leaves out layer
  // 4.
  fan->SetColliderMask(1 << 3);
  BoxCollider2D* pushed = Box("Pushed", {0, 0}, {0.5f, 0.5f}, 3);
  BoxCollider2D* ignored = Box("Ignored", {1, 0}, {0.5f, 0.5f}, 4);
  Rigidbody2D* a = Body(pushed, 0.0f);
  Rigidbody2D* b = Body(ignored, 0.0f);
  // One step to find the bodies and two pushes give a speed of about 2, clear of the limit of 1
  // below.
  Steps(3);
  EXPECT_GT(a->velocity().y, 1.0f) << "angle 0 relative to an object turned 90°: up";
  EXPECT_EQ(b->velocity(), Vector2(0, 0));
}

}  // namespace
}  // namespace physics_test
