// Contact messages: triggers and collisions, who receives them, their order,
// and exits delivered at once when a collider goes away.
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Contacts = PhysicsScene;

// The ways a touching collider can go away. The first two act within the call, the third only when
// the world flushes its destroys, so the test handles it apart.
enum class SwitchOff { DisableCollider, DeactivateObject, DestroyObject };

class SensorSwitchedOff : public Contacts, public ::testing::WithParamInterface<SwitchOff> {};

// The sensor spans 0.4 to 0.6 in height and the ground's top is at 0.5, so they overlap, while the
// runner's own box ends at 1.5 and touches nothing. Every message counted here is therefore the
// sensor's.
TEST_P(SensorSwitchedOff, OtherSideAndBodyGetTheExitBeforeTheCallReturns) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1}, kGround);
  // A hovering runner whose feet sensor reaches into the ground's top.
  BoxCollider2D* runnerBox = Box("Runner", {0, 2}, {0.5f, 1});
  Body(runnerBox, 0.0f);
  BoxCollider2D* sensor = Box("Feet", {0, 0.5f}, {0.4f, 0.2f}, 0, true, runnerBox->transform());
  Log(ground, "ground");
  Log(runnerBox, "runner");
  // The first step brings the enter and the second the stay, which is why exactly one stay is
  // expected.
  Steps(2);
  ASSERT_EQ(Count("ground:enter:Feet"), 1);
  ASSERT_EQ(Count("runner:enter:Ground"), 1);
  ASSERT_EQ(Count("ground:stay:Feet"), 1) << "a stay in every step after the enter";

  // Emptied right before the switch. No step runs until the exits have been checked, so they can
  // only have come from inside the call or the flush.
  journal.clear();
  switch (GetParam()) {
    case SwitchOff::DisableCollider: sensor->SetEnabled(false); break;
    case SwitchOff::DeactivateObject: sensor->gameObject()->SetActive(false); break;
    case SwitchOff::DestroyObject:
      Object::Destroy(sensor->gameObject());
      EXPECT_TRUE(journal.empty()) << "destroying waits for the end of the frame";
      world.FlushDestroys();
      break;
  }
  EXPECT_EQ(Count("ground:exit:Feet"), 1);
  EXPECT_EQ(Count("runner:exit:Ground"), 1) << "the body's object hears its collider's exits";
  // The point lies within the place the sensor held and on the ground's top edge, so a sensor
  // shape left behind would make it two.
  EXPECT_EQ(physics->OverlapPoint({0, 0.5f}, Physics2D::AllLayers, true).size(), 1u) << "only the ground is left there";

  journal.clear();
  Steps(3);
  EXPECT_TRUE(journal.empty()) << "nothing more once it is gone";

  // A destroyed sensor can't come back and its pointer must not be used again, so this part is for
  // the other two ways.
  if (GetParam() != SwitchOff::DestroyObject) {
    if (GetParam() == SwitchOff::DisableCollider) sensor->SetEnabled(true);
    else sensor->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("ground:enter:Feet"), 1) << "switched on again, it enters again";
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, SensorSwitchedOff,
                         ::testing::Values(SwitchOff::DisableCollider, SwitchOff::DeactivateObject,
                                           SwitchOff::DestroyObject));

// Touches are counted per collider, not per piece. Several segments overlap the zone at the same
// time and leave it at different moments, but the zone must hear one enter, one stay a step and
// one exit.
TEST_F(Contacts, TriggerEntersOnceStaysEachStepAndExitsOnceForAColliderOfSeveralPieces) {
  BoxCollider2D* zone = Box("Zone", {0, 0}, {2, 2}, 0, true);
  Log(zone, "zone");
  // An edge of four segments, three of which pass through the zone.
  GameObject* rail = GameObject::Create("Rail");
  rail->transform()->SetPosition({-4, 0, 0});
  auto* edge = rail->AddComponent<EdgeCollider2D>();
  // Relative to an object at x = -4, so the corners lie at -4, -0.5, 0, 0.5 and 4 in the world.
  // The zone spans -1 to 1.
  edge->SetPoints({{0, 0}, {3.5f, 0.1f}, {4, -0.1f}, {4.5f, 0.1f}, {8, 0}});
  Rigidbody2D* body = Body(edge, 0.0f);
  Steps(2);
  EXPECT_EQ(Count("zone:enter:Rail"), 1);
  EXPECT_EQ(Count("zone:stay:Rail"), 1);

  // At 20 units a second the rail rises 0.4 a step. Its lowest corner is at -0.1 and the zone ends
  // at 1, so three steps take it out and ten leave room to spare.
  body->SetVelocity({0, 20});  // out of the zone in a few steps
  Steps(10);
  EXPECT_EQ(Count("zone:enter:Rail"), 1);
  EXPECT_EQ(Count("zone:exit:Rail"), 1);
  int stays = Count("zone:stay:Rail");
  // One stay came before the move, and at least one more must come while the rail is on its way
  // out.
  EXPECT_GE(stays, 2);
  Steps(3);
  EXPECT_EQ(Count("zone:stay:Rail"), stays) << "no stay after the exit";
}

// Both sides get the same contact told from their own view: `collider` is the partner,
// `otherCollider` the receiver's own, and the normal and relative velocity change sign.
TEST_F(Contacts, CollisionIsSeenFromEachSide) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1}, kGround);
  BoxCollider2D* crate = Box("Crate", {0, 1.0f}, {1, 1});
  Rigidbody2D* body = Body(crate);
  // The crate starts with its underside exactly at the ground's top. The push makes a clear hit
  // and gives the relative velocity a known direction.
  body->SetVelocity({0, -3});
  ContactLog* groundLog = Log(ground, "ground");
  ContactLog* crateLog = Log(crate, "crate");
  Steps(10);
  ASSERT_EQ(Count("crate:hit:Ground"), 1);
  ASSERT_EQ(Count("ground:hit:Crate"), 1);

  const Collision2D& seenByCrate = crateLog->lastEnter;
  EXPECT_EQ(seenByCrate.collider, ground);
  EXPECT_EQ(seenByCrate.otherCollider, crate);
  EXPECT_EQ(seenByCrate.rigidbody, nullptr) << "the ground has no body";
  EXPECT_EQ(seenByCrate.otherRigidbody, body);
  EXPECT_EQ(seenByCrate.gameObject, ground->gameObject());
  ASSERT_GE(seenByCrate.contactCount(), 1);
  EXPECT_NEAR(seenByCrate.GetContact(0).normal.y, 1.0f, 1e-4f) << "from the ground towards the crate";
  EXPECT_NEAR(seenByCrate.GetContact(0).point.y, 0.5f, 0.05f);
  // The partner's velocity minus the receiver's: 0 - (-3) is about 3 upwards for the crate, and
  // about -3 for the ground.
  EXPECT_GT(seenByCrate.relativeVelocity.y, 2.0f) << "the ground comes up at the falling crate";

  const Collision2D& seenByGround = groundLog->lastEnter;
  EXPECT_EQ(seenByGround.collider, crate);
  EXPECT_EQ(seenByGround.rigidbody, body);
  EXPECT_EQ(seenByGround.gameObject, crate->gameObject());
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_LT(seenByGround.relativeVelocity.y, -2.0f);

  body->SetPosition({0, 5});
  body->SetVelocity({0, 0});
  // Without gravity and speed the crate hangs at 5 and can't land again, so each side must count
  // exactly one exit.
  body->SetGravityScale(0);
  Steps(2);
  EXPECT_EQ(Count("crate:unhit:Ground"), 1);
  EXPECT_EQ(Count("ground:unhit:Crate"), 1);
}

// The runner has a body but no collider; the child has the collider but no body. A hit on the
// child must reach both objects.
TEST_F(Contacts, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1}, kGround);
  GameObject* runner = GameObject::Create("Runner");
  runner->transform()->SetPosition({0, 1.2f, 0});
  Rigidbody2D* body = Body(runner->transform());
  BoxCollider2D* feet = Box("Feet", {0, 0.9f}, {0.5f, 0.5f}, 0, false, runner->transform());
  Log(feet, "feet")->SetEnabled(false);  // disabled behaviours still hear contacts
  ContactLog* runnerLog = Log(runner->transform(), "runner");
  // The feet end at 0.65 and the ground's top is at 0.5, so thirty steps, 0.6 seconds, are plenty
  // for the short drop.
  Steps(30);
  EXPECT_EQ(Count("feet:hit:Ground"), 1);
  EXPECT_EQ(Count("runner:hit:Ground"), 1);
  EXPECT_EQ(runnerLog->lastEnter.otherCollider, feet);
  EXPECT_EQ(feet->attachedRigidbody(), body);

  // The ground sees the runner: Collision2D names the body's object, the
  // collider stays the child's.
  ContactLog* groundLog = Log(ground, "ground");
  // The ground's log was added after the landing and has no enter yet. Lifting the body and
  // letting it fall again makes a new one; the drop of about 2 units takes some 32 steps of the
  // 60.
  body->SetPosition({0, 3});
  Steps(60);
  EXPECT_EQ(groundLog->lastEnter.gameObject, runner);
  EXPECT_EQ(groundLog->lastEnter.transform, runner->transform());
  EXPECT_EQ(groundLog->lastEnter.collider, feet);
}

// All three boxes lie in the zone and apart from each other, so their enters are due in the same
// step. The handler then takes away the partners whose messages are still waiting.
TEST_F(Contacts, MessagesToleratePartnersSwitchedOffOrDestroyedInsideAMessage) {
  BoxCollider2D* zone = Box("Zone", {0, 0}, {4, 4}, 0, true);
  ContactLog* zoneLog = Log(zone, "zone");
  BoxCollider2D* a = Box("A", {-1, 0}, {0.5f, 0.5f});
  BoxCollider2D* b = Box("B", {1, 0}, {0.5f, 0.5f});
  BoxCollider2D* c = Box("C", {0, 1}, {0.5f, 0.5f});
  Body(a, 0);
  Body(b, 0);
  Body(c, 0);
  // The first enter switches every other one off and destroys one of them.
  bool done = false;
  // `done` keeps the handler to the first enter. The object it destroys is never the one being
  // reported: c, or b when c came first.
  zoneLog->onTriggerEnter = [&](Collider2D* first) {
    if (done) return;
    done = true;
    for (BoxCollider2D* other : {a, b, c})
      if (other != first) other->gameObject()->SetActive(false);
    Object::Destroy(c == first ? b->gameObject() : c->gameObject());
  };
  Steps(3);
  // Which box is told first isn't settled by the test, so the three counts are added up.
  int enters = Count("zone:enter:A") + Count("zone:enter:B") + Count("zone:enter:C");
  EXPECT_EQ(enters, 1) << "the others left before they could be told they came";
  int exits = Count("zone:exit:A") + Count("zone:exit:B") + Count("zone:exit:C");
  EXPECT_EQ(exits, 0) << "an exit only follows an enter that was told";
}

// The sensor reaches from 0.35 to 0.65 and the wall begins at 0.5. The runner's own box ends at
// 0.25, so only the sensor touches the wall.
TEST_F(Contacts, SwitchingToKinematicAndBackKeepsATouchingTriggerWithoutExitOrEnter) {
  Box("Wall", {1, 0}, {1, 4}, kGround);
  BoxCollider2D* runnerBox = Box("Runner", {0, 0}, {0.5f, 1});
  Rigidbody2D* runner = Body(runnerBox, 0.0f);
  BoxCollider2D* front = Box("Front", {0.5f, 0}, {0.3f, 0.3f}, 0, true, runnerBox->transform());
  Log(front, "front");
  Steps(2);
  ASSERT_EQ(Count("front:enter:Wall"), 1);

  journal.clear();
  runner->SetVelocity({0, 0});
  runner->SetIsKinematic(true);
  Steps(5);
  EXPECT_EQ(Count("front:exit:Wall"), 0);
  EXPECT_EQ(Count("front:enter:Wall"), 0);
  // Five steps and five stays: the change of body type must not cost a single step of contact.
  EXPECT_EQ(Count("front:stay:Wall"), 5) << "a kinematic body's trigger still meets a static wall";

  runner->SetIsKinematic(false);
  Steps(2);
  EXPECT_EQ(Count("front:exit:Wall") + Count("front:enter:Wall"), 0);

  runner->SetIsKinematic(true);
  // Moving the runner takes its child along, so the sensor lands at -4.5, far from the wall. The
  // journal hasn't been cleared since the first switch, so the one exit is the only one over all
  // the changes.
  runner->transform()->SetPosition({-5, 0, 0});
  Steps(1);
  EXPECT_EQ(Count("front:exit:Wall"), 1) << "a kinematic body that leaves still exits";
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A collider can pass from static to a body, back again, or from no body to a parent's. Its shape
// has to move over each time without the partner hearing an exit or a second enter.
TEST_F(Contacts, CollidersMovingBetweenBodiesKeepTheirTouchesQuiet) {
  // The ball spans 0.3 to 0.7 and the sensor 0.35 to 0.65, well inside it. The runner's box ends
  // at 0.1, so the ball meets the sensor alone.
  BoxCollider2D* ballBox = Box("Ball", {0.5f, 0}, {0.4f, 0.4f});
  Body(ballBox, 0.0f);
  BoxCollider2D* runnerBox = Box("Runner", {0, 0}, {0.2f, 0.2f});
  BoxCollider2D* sensor = Box("Sensor", {0.5f, 0}, {0.3f, 0.3f}, 0, true, runnerBox->transform());
  Log(ballBox, "ball");
  Steps(1);
  ASSERT_EQ(Count("ball:enter:Sensor"), 1) << "a static trigger meets a dynamic body";

  // The runner gets its body: the sensor moves onto it, still touching.
  journal.clear();
  Rigidbody2D* runner = Body(runnerBox, 0.0f);
  // The sensor belongs to the new body at once, before any step has run.
  EXPECT_EQ(sensor->attachedRigidbody(), runner);
  Steps(2);
  EXPECT_EQ(Count("ball:exit:Sensor") + Count("ball:enter:Sensor"), 0);

  // The body goes again: the sensor is a static shape once more.
  Object::Destroy(runner);
  world.FlushDestroys();
  EXPECT_EQ(sensor->attachedRigidbody(), nullptr);
  Steps(3);
  EXPECT_EQ(Count("ball:exit:Sensor") + Count("ball:enter:Sensor"), 0) << "it never stopped touching";
  // Two steps with the body and three without it, with one stay in each since the journal was
  // cleared.
  EXPECT_EQ(Count("ball:stay:Sensor"), 5);

  // Reparented under another body, a static collider joins it.
  BoxCollider2D* hat = Box("Hat", {5, 0}, {0.5f, 0.5f});
  BoxCollider2D* head = Box("Head", {5, -1}, {0.5f, 0.5f});
  Rigidbody2D* headBody = Body(head, 1.0f);
  // Keeps the hat's place in the world. A gap of 0.5 separates it from the head, so it isn't
  // resting on anything and can only move as part of the head's body.
  hat->transform()->SetParent(head->transform(), true);
  Steps(10);
  EXPECT_EQ(hat->attachedRigidbody(), headBody);
  // Ten steps are 0.2 seconds, in which the body falls about 0.2.
  EXPECT_LT(hat->transform()->position().y, -0.1f) << "it falls with the body";
  // Asks the simulation at the transform's new place, which shows that the shape and the transform
  // moved together.
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(hat->transform()->position())), hat);
}

// Colliders that go with their scene take their touches along silently, unlike one that is
// switched off. The journal belongs to the fixture and outlives the scene, so a late message would
// still be caught.
TEST_F(Contacts, UnloadingTheSceneSendsNoMessages) {
  BoxCollider2D* zone = Box("Zone", {0, 0}, {2, 2}, 0, true);
  BoxCollider2D* crate = Box("Crate", {0, 0}, {0.5f, 0.5f});
  Body(crate, 0.0f);
  Log(zone, "zone");
  Log(crate, "crate");
  Steps(1);
  ASSERT_EQ(Count("zone:enter:Crate"), 1);
  journal.clear();
  // Everything made above goes with the old scene, so zone and crate must not be used after this
  // call.
  world.ResetActiveScene("Next");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

  // The next scene works as usual.
  BoxCollider2D* zone2 = Box("Zone2", {0, 0}, {2, 2}, 0, true);
  Log(zone2, "zone2");
  Body(Box("Crate2", {0, 0}, {0.5f, 0.5f}), 0.0f);
  Steps(1);
  EXPECT_EQ(Count("zone2:enter:Crate2"), 1);
  // Shows that the silence ended with the unloading: an ordinary switch-off again delivers its
  // exit inside the call, with no step needed.
  zone2->SetEnabled(false);
  EXPECT_EQ(Count("zone2:exit:Crate2"), 1);
}

}  // namespace
}  // namespace physics_test
