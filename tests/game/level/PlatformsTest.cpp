// The moving and reactive platforms with the runner: path lifts start toward
// A from where they stand, arrive within their tolerance, wait, pause frozen
// and resume where they stopped, pause with their linked lifts, and turn on a
// circle at their rate with the deck upright; the runner rides a deck and is
// set free when the contact ends; the runner's front sensor pauses a real
// animated lift for 1.5 s and a real path lift with its linked lift for 1.3 s;
// the cart drives, coasts and resets; crumbling ground falls once per
// contact; teleport gates send the runner both ways without bouncing back.
#include <gtest/gtest.h>

#include "game/level/AddChildPlatform.h"
#include "game/level/BoatCtrl.h"
#include "game/level/CoastedRollerCtrl.h"
#include "game/level/Elevator.h"
#include "game/level/ElevatorCtrl.h"
#include "game/level/FallGround.h"
#include "game/level/TeleportCtrl.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
// A lift that climbs 4 units over 2 s for ever, a crumbling block's short
// "fall" and a boat's "nhun".
constexpr const char* kControllers = R"({"type": "AnimatorController",
  "parameters": [{"name": "fall", "type": "trigger"}, {"name": "nhun", "type": "trigger"}],
  "states": [{"name": "run", "clip": "climb"}, {"name": "fall", "clip": "short"}, {"name": "nhun", "clip": "short"}],
  "transitions": [
    {"from": "any", "to": "fall", "conditions": [{"trigger": "fall"}]},
    {"from": "any", "to": "nhun", "conditions": [{"trigger": "nhun"}]},
    {"from": "fall", "to": "run", "hasExitTime": true, "exitTime": 1},
    {"from": "nhun", "to": "run", "hasExitTime": true, "exitTime": 1}],
  "clips": {
    "climb": {"loop": true, "length": 2, "curves": [{"path": "", "property": "position",
      "keys": [{"time": 0, "value": [6, 0]}, {"time": 2, "value": [6, 4]}]}]},
    "short": {"loop": false, "length": 0.05, "curves": []}}})";

class Platforms : public RunnerTest {
 protected:
  Platforms() {
    std::string error;
    std::vector<std::string> warnings;
    controllers = AnimatorController::Parse(kControllers, "platforms.json", error, warnings);
    EXPECT_TRUE(controllers) << error;
  }
  struct Lift {
    ElevatorCtrl* ctrl;
    Transform* hub;   // the moving part
    Transform* deck;  // the platform on it
    GameObject* track;
  };
  // A path lift laid out as levels lay it out: the moving part at `at`, its
  // deck (named with "platform", tagged Ground, carrying an AddChildPlatform),
  // the two points and the track drawing.
  Lift PathLift(ElevatorCtrl::Direction kind, Vector2 at, Vector2 a, Vector2 b, float speed, float wait,
                float radius = 0) {
    world->BeginBuild();
    GameObject* root = GameObject::Create("Lift");
    root->AddComponent<LineRenderer>();
    GameObject* hub = GameObject::Create("Mover", root->transform());
    hub->transform()->SetPosition({at.x, at.y, 0});
    GameObject* deck = GameObject::Create("Deck platform", hub->transform());
    deck->SetTag("Ground");
    deck->SetLayer(kGround);
    deck->AddComponent<BoxCollider2D>()->SetSize({2, 0.4f});
    auto* carry = deck->AddComponent<AddChildPlatform>();
    GameObject::Create("PointA", root->transform())->transform()->SetPosition({a.x, a.y, 0});
    GameObject::Create("PointB", root->transform())->transform()->SetPosition({b.x, b.y, 0});
    GameObject* track = GameObject::Create("Track", root->transform());
    auto* ctrl = root->AddComponent<ElevatorCtrl>();
    SetValue(ctrl, "_direct", Value::MakeInt(static_cast<int>(kind)));
    SetValue(ctrl, "_speed", Value::MakeFloat(speed));
    SetValue(ctrl, "_timeDelay", Value::MakeFloat(wait));
    SetValue(ctrl, "_radius", Value::MakeFloat(radius));
    Set(carry, "_ctrl", ctrl);
    world->EndBuild();
    return {ctrl, hub->transform(), deck->transform(), track};
  }
  std::unique_ptr<AnimatorController> controllers;
};
}  // namespace

TEST_F(Platforms, APathLiftStartsTowardAArrivesWithinItsToleranceWaitsAndTurnsBack) {
  struct Case {
    ElevatorCtrl::Direction kind;
    Vector2 a, b;
    float arrivedShort;  // how far short of A it stops
  } cases[] = {{ElevatorCtrl::Direction::Vertical, {0, 5}, {0, -3}, 1.0f},
               {ElevatorCtrl::Direction::Horizontal, {5, 0}, {-3, 0}, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Lift lift = PathLift(c.kind, {0, 0}, c.a, c.b, 2, 1);
    Frames(1);
    EXPECT_TRUE(lift.ctrl->isTargetA());
    Seconds(1.0f);
    const Vector2 moved = Vector2(lift.hub->position());
    EXPECT_NEAR(glm::length(moved), 2 + 2 * kFrame, 1e-3) << "2 units a second toward A";
    EXPECT_GT(glm::dot(moved, c.a), 0);
    Seconds(1.5f);
    EXPECT_NEAR(glm::length(Vector2(lift.hub->position()) - c.a), c.arrivedShort, 2 * kFrame + 1e-3)
        << "stops once within its tolerance";
    EXPECT_GT(lift.ctrl->countDelay(), 0) << "and counts its wait";
    EXPECT_TRUE(lift.ctrl->isTargetA());
    Seconds(1.0f);
    EXPECT_FALSE(lift.ctrl->isTargetA()) << "after 1 s it heads for B";
    Object::Destroy(lift.ctrl->gameObject());
    Frames(1);
  }
  // With no wait it turns back on the first frame it counts as arrived.
  Lift quick = PathLift(ElevatorCtrl::Direction::Horizontal, {4.99f, 0}, {5, 0}, {-3, 0}, 2, 0);
  Frames(2);
  EXPECT_FALSE(quick.ctrl->isTargetA());
}

TEST_F(Platforms, APauseFreezesMovingAndWaitingAndLinkedLiftsPauseTogether) {
  Lift main = PathLift(ElevatorCtrl::Direction::Horizontal, {4.5f, 0}, {5, 0}, {-3, 0}, 2, 2);
  Lift linked = PathLift(ElevatorCtrl::Direction::Vertical, {10, 0}, {10, 6}, {10, -2}, 2, 1);
  Lift other = PathLift(ElevatorCtrl::Direction::Vertical, {20, 0}, {20, 6}, {20, -2}, 2, 1);
  std::string why;
  ASSERT_TRUE(TypeRegistry::Global().SetField(main.ctrl, "_nearElevator",
                                              Value::MakeList({Value::MakeObject(linked.ctrl)}), why))
      << why;
  Seconds(1.0f);  // main arrives at A and waits
  const float waited = main.ctrl->countDelay();
  ASSERT_GT(waited, 0);
  main.ctrl->OnSetDelay(true);
  const Vector3 linkedAt = linked.hub->position();
  const Vector3 otherAt = other.hub->position();
  Seconds(3.0f);
  EXPECT_TRUE(linked.ctrl->hasDelay()) << "linked lifts pause with it";
  EXPECT_FALSE(other.ctrl->hasDelay());
  EXPECT_EQ(main.ctrl->countDelay(), waited) << "the wait is frozen";
  EXPECT_TRUE(main.ctrl->isTargetA());
  EXPECT_EQ(linked.hub->position(), linkedAt);
  EXPECT_NE(other.hub->position(), otherAt);
  main.ctrl->OnSetDelay(false);
  Frames(1);
  EXPECT_NEAR(main.ctrl->countDelay(), waited + kFrame, 1e-4) << "and resumes where it stopped";
  EXPECT_NE(linked.hub->position(), linkedAt);
  // OnDelayToo pauses the lift alone.
  main.ctrl->OnDelayToo(true);
  EXPECT_TRUE(main.ctrl->hasDelay());
  EXPECT_FALSE(linked.ctrl->hasDelay());
}

TEST_F(Platforms, ACircleLiftTurnsAtItsRateWithItsDeckUprightAndDrawsItsOrbit) {
  Lift lift = PathLift(ElevatorCtrl::Direction::Circle, {0, 0}, {0, -3}, {0, 3}, 90, 1, 2.5f);
  const LineRenderer* orbit = lift.ctrl->GetComponent<LineRenderer>();
  ASSERT_EQ(orbit->positionCount(), 100);
  for (int i : {0, 25, 60}) EXPECT_NEAR(glm::length(orbit->GetPosition(i)), 2.5f, 1e-4);
  EXPECT_FALSE(lift.track->activeSelf()) << "no straight track";
  EXPECT_NEAR(lift.deck->localPosition().x, 2.5f, 1e-5);
  Frames(1);
  Seconds(1.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(lift.hub->localEulerAngles().z, 90 * (61.0f / 60)), 0, 0.01f) << "90 deg/s";
  EXPECT_NEAR(lift.deck->position().x, 2.5f * std::cos(glm::radians(91.5f)), 1e-3);
  EXPECT_NEAR(lift.deck->position().y, 2.5f * std::sin(glm::radians(91.5f)), 1e-3);
  EXPECT_NEAR(Mathf::DeltaAngle(lift.deck->eulerAngles().z, 0), 0, 0.01f) << "the deck stays level";
  Seconds(4.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(lift.hub->localEulerAngles().z, 90 * (301.0f / 60)), 0, 0.01f)
      << "it never stops: point A is away from the hub";

  // A straight lift clears the orbit and shows its track.
  SetValue(lift.ctrl, "_direct", Value::MakeInt(0));
  lift.ctrl->OnValidate();
  EXPECT_EQ(orbit->positionCount(), 0);
  EXPECT_TRUE(lift.track->activeSelf());
  EXPECT_EQ(lift.deck->localPosition(), Vector3(0, 0, 0));
}

TEST_F(Platforms, TheRunnerRidesADeckAndIsSetFreeWhenTheContactEnds) {
  LandedRunner({-8, 1});
  Lift lift = PathLift(ElevatorCtrl::Direction::Horizontal, {-3, 1.2f}, {6, 1.2f}, {-3, 1.2f}, 2, 0.5f);
  // Onto the deck with a run and a jump.
  runner->OnControllMove(1);
  for (int i = 0; i < 120 && Position().x < -4.5f; ++i) Frames(1);
  runner->OnClickJump();
  for (int i = 0; i < 120 && runner->transform()->parent() == nullptr; ++i) Frames(1);
  ASSERT_EQ(runner->transform()->parent(), lift.deck) << "a child of the deck it landed on";
  runner->OnStop();
  Seconds(0.5f);
  const float onDeck = Position().x - lift.deck->position().x;
  Seconds(1.0f);
  EXPECT_NEAR(Position().x - lift.deck->position().x, onDeck, 0.05f) << "it rides along";
  EXPECT_GT(lift.deck->position().x, -1.0f);
  // Off the end: the contact ends and it is set free.
  runner->OnControllMove(1);
  for (int i = 0; i < 240 && runner->transform()->parent() != nullptr; ++i) Frames(1);
  EXPECT_EQ(runner->transform()->parent(), nullptr);
}

TEST_F(Platforms, TheFrontSensorPausesAnAnimatedLiftAndAPathLiftWithItsLinkedLift) {
  LandedRunner({0, 1});
  // An animated lift, its side in the runner's way.
  GameObject* container = Block("Container", {6, 0}, {1, 3});
  auto* anim = container->AddComponent<Animator>();
  anim->SetController(controllers.get());
  auto* elevator = container->AddComponent<Elevator>();
  Set(elevator, "_animElevator", anim);
  Frames(1);
  runner->OnControllMove(1);
  for (int i = 0; i < 120 && anim->enabled(); ++i) Frames(1);
  ASSERT_FALSE(anim->enabled()) << "the bump froze it";
  runner->OnStop();
  const Vector3 frozenAt = container->transform()->position();
  Seconds(1.45f);
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(container->transform()->position(), frozenAt) << "frozen where it was";
  Seconds(0.1f);
  EXPECT_TRUE(anim->enabled()) << "running again after 1.5 s";
  Object::Destroy(container);
  Frames(2);

  // A path lift's deck with a linked lift, beside the runner.
  Lift lift = PathLift(ElevatorCtrl::Direction::Vertical, {Position().x + 2.0f, 1.0f}, {Position().x + 2, 8},
                       {Position().x + 2, 1}, 1, 0);
  Lift linked = PathLift(ElevatorCtrl::Direction::Vertical, {30, 0}, {30, 8}, {30, 0}, 1, 0);
  std::string why;
  ASSERT_TRUE(TypeRegistry::Global().SetField(lift.ctrl, "_nearElevator",
                                              Value::MakeList({Value::MakeObject(linked.ctrl)}), why));
  runner->OnControllMove(1);
  for (int i = 0; i < 120 && !lift.ctrl->hasDelay(); ++i) Frames(1);
  ASSERT_TRUE(lift.ctrl->hasDelay()) << "the bump paused it";
  EXPECT_TRUE(linked.ctrl->hasDelay()) << "and its linked lift";
  runner->OnStop();
  Seconds(1.25f);
  EXPECT_TRUE(lift.ctrl->hasDelay());
  EXPECT_TRUE(linked.ctrl->hasDelay());
  Seconds(0.1f);
  EXPECT_FALSE(lift.ctrl->hasDelay()) << "resumed after 1.3 s";
  EXPECT_FALSE(linked.ctrl->hasDelay());
}

TEST_F(Platforms, TheCartDrivesCoastsAndGoesBackUprightToItsStart) {
  Floor();
  GameObject* cart = Block("Cart", {0, 0.5f}, {1.5f, 0.6f}, "Ground", kGround);
  auto* rb = cart->AddComponent<Rigidbody2D>();
  auto* ctrl = cart->AddComponent<CoastedRollerCtrl>();
  Set(ctrl, "rb", rb);
  const Vector3 start(0, 0.5f, 0);  // where the level placed it
  Seconds(0.5f);
  ctrl->OnMoveRight();
  Seconds(1.0f);
  EXPECT_GT(rb->velocity().x, 1.0f);
  ctrl->OnMoveLeft();
  Seconds(2.0f);
  EXPECT_LT(rb->velocity().x, -1.0f);
  ctrl->OnStop();
  Frames(1);
  const float sliding = rb->velocity().x;
  Frames(3);
  EXPECT_LT(rb->velocity().x, 0) << "it coasts on its momentum";
  EXPECT_GE(rb->velocity().x, sliding) << "no longer driven";
  cart->transform()->SetEulerAngles({0, 0, 30});
  ctrl->OnReset();
  EXPECT_FALSE(ctrl->move);
  EXPECT_EQ(rb->velocity(), Vector2(0, 0));
  EXPECT_NEAR(cart->transform()->position().x, start.x, 1e-4);
  EXPECT_NEAR(cart->transform()->position().y, start.y, 1e-4);
  EXPECT_NEAR(Mathf::DeltaAngle(cart->transform()->eulerAngles().z, 0), 0, 1e-3);
  Seconds(0.5f);
  EXPECT_NEAR(cart->transform()->position().x, start.x, 0.01f) << "at rest, settled back on the floor";
}

TEST_F(Platforms, CrumblingGroundFallsOncePerContactAndTheBoatBobs) {
  LandedRunner({0, 1});
  GameObject* ground = Trigger("Crumble", "Untagged", {10, 1}, {2, 1});
  auto* anim = ground->AddComponent<Animator>();
  anim->SetController(controllers.get());
  auto* crumble = ground->AddComponent<FallGround>();
  Collider2D* body = runner->GetComponent<BoxCollider2D>();
  Frames(1);
  int falls = 0;
  std::string was = anim->currentStateName();
  auto count = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (anim->currentStateName() == "fall" && was != "fall") ++falls;
      was = anim->currentStateName();
    }
  };
  crumble->OnTriggerEnter2D(body);
  count(6);
  crumble->OnTriggerEnter2D(body);  // in again within 0.25 s
  count(6);
  EXPECT_EQ(falls, 0) << "nothing falls before 0.25 s";
  count(6);
  EXPECT_EQ(falls, 1);
  count(30);
  EXPECT_EQ(falls, 2) << "each entry schedules its own fall";

  GameObject* boat = Trigger("Boat", "Untagged", {14, 1}, {2, 1});
  auto* boatAnim = boat->AddComponent<Animator>();
  boatAnim->SetController(controllers.get());
  auto* bob = boat->AddComponent<BoatCtrl>();
  Frames(1);
  bob->OnTriggerEnter2D(body);
  Frames(1);
  EXPECT_EQ(boatAnim->currentStateName(), "nhun");
}

TEST_F(Platforms, TeleportGatesSendTheRunnerBothWaysWithoutBouncingBack) {
  LandedRunner({-6, 1});
  auto gate = [&](const char* name, float x, float appearX) {
    GameObject* go = Trigger(name, "Untagged", {x, 1}, {0.8f, 2});
    GameObject* appear = GameObject::Create("Appear", go->transform());
    appear->transform()->SetPosition({appearX, 0.2f, 0});
    auto* port = go->AddComponent<TeleportCtrl>();
    Set(port, "AppearPoint", appear->transform());
    return port;
  };
  TeleportCtrl* a = gate("GateA", -2, -3.5f);
  TeleportCtrl* b = gate("GateB", 10, 11.5f);
  Set(a, "OtherPort", b);
  Set(b, "OtherPort", a);
  runner->OnControllMove(1);
  for (int i = 0; i < 120 && Position().x < 5; ++i) Frames(1);
  EXPECT_NEAR(Position().x, 11.5f, 0.3f) << "through A, out at B's appear point";
  Seconds(0.5f);
  EXPECT_GT(Position().x, 12) << "and runs on: no bounce back";
  // Back the other way: in at B, out at A's appear point.
  runner->OnControllMove(-1);
  for (int i = 0; i < 240 && Position().x > 5; ++i) Frames(1);
  EXPECT_NEAR(Position().x, -3.5f, 0.3f);
  Seconds(0.3f);
  EXPECT_LT(Position().x, -4);
}

// The front sensor picks the lift by name and class: a "Container" with an
// animated lift freezes that lift, anything else named "platform" with a
// carrying deck pauses the deck's path lift, and a name without its class
// (or a class without its name) pauses nothing.
TEST_F(Platforms, TheFrontSensorPicksTheLiftByNameAndClass) {
  Lift path = PathLift(ElevatorCtrl::Direction::Vertical, {30, 0}, {30, 8}, {30, 0}, 1, 0);
  struct Case {
    const char* name;
    bool elevator, childPlatform;
    bool frozen, paused;
  } cases[] = {{"Container", true, false, true, false},         {"Container platform", true, true, true, false},
               {"Container platform", false, true, false, true}, {"platform", false, true, false, true},
               {"Container", false, true, false, false},         {"platform", true, false, false, false}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + (c.elevator ? " +Elevator" : "") + (c.childPlatform ? " +AddChildPlatform" : "");
    SCOPED_TRACE(what);
    // A fresh runner for each case, walking into the block.
    if (runner) Object::Destroy(runner->gameObject());
    LandedRunner({-3, 1});
    GameObject* side = Block(c.name, {2.5f, 1.5f}, {1, 3});
    Animator* anim = nullptr;
    if (c.elevator) {
      anim = side->AddComponent<Animator>();  // no clip: the block stays put
      Set(side->AddComponent<Elevator>(), "_animElevator", anim);
    }
    if (c.childPlatform) Set(side->AddComponent<AddChildPlatform>(), "_ctrl", path.ctrl);
    runner->OnControllMove(1);
    Seconds(1.2f);
    EXPECT_EQ(anim && !anim->enabled(), c.frozen);
    EXPECT_EQ(path.ctrl->hasDelay(), c.paused);
    Seconds(1.6f);  // every pause is over
    ASSERT_FALSE(path.ctrl->hasDelay());
    if (anim) {
      ASSERT_TRUE(anim->enabled());
    }
    Object::Destroy(side);
  }
}
