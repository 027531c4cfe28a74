// The hazards with the runner: the saw pair swings the arm on the runner's
// side and folds it back, spinning and shuttling saws keep their rates and
// turn at the track's ends, a falling saw is held to its top speed, the spike
// field keeps its beat from level start, an explosive crate blasts once (the
// runner thrown and killed, loose bodies within reach pushed), a fan's wind
// pushes only while it runs, and springs and clouds launch only a runner
// that arrives the right way.
#include <gtest/gtest.h>

#include "game/level/CloudPushCtrl.h"
#include "game/level/FallingSaw.h"
#include "game/level/FanCtrl.h"
#include "game/level/LoopingSaw.h"
#include "game/level/SawRotate.h"
#include "game/level/SawTrapCtrl.h"
#include "game/level/SpikeCtrl.h"
#include "game/level/SpingCtrl.h"
#include "game/level/TNTCtrl.h"
#include "platform/runtime/physics/AreaEffector2D.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
// A fan and a cloud drawn by a skeleton with the animations they play.
constexpr const char* kPropFigure = R"({"type": "SkeletonData", "name": "props", "bones": [{"name": "root"}],
  "animations": {"On": {"duration": 0.5}, "Off": {"duration": 0.5},
                 "action": {"duration": 0.4}, "idle": {"duration": 1.0}}})";

// Adds one parsed skeleton to the runner fixture for the fan and cloud tests. The animations are
// handed a raw pointer to it, so props has to stay alive for as long as a test ticks the world.
class Hazards : public RunnerTest {
 protected:
  Hazards() {
    std::string error;
    std::vector<std::string> warnings;
    props = SkeletonData::Parse(kPropFigure, "props.json", error, warnings);
    // A fatal ASSERT cannot be used in a constructor, so a parse failure is recorded here and the
    // test body still runs, with props null.
    EXPECT_TRUE(props) << error;
  }
  SkeletonAnimation* Props(GameObject* on) {
    auto* skel = on->AddComponent<SkeletonAnimation>();
    skel->SetSkeletonData(props.get());
    return skel;
  }
  // Reads track 0. With no entry there it returns an empty string, so a comparison with an
  // animation name fails instead of dereferencing null.
  std::string PlayingOn(SkeletonAnimation* skel) const {
    auto e = skel->animationState()->GetCurrent(0);
    return e ? e->animationName() : std::string();
  }
  // A loose dynamic crate with no gravity, so only a push moves it.
  Rigidbody2D* LooseBox(Vector2 at) {
    GameObject* go = Block("Loose", at, {0.5f, 0.5f}, "Untagged", 0);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    return rb;
  }
  // The collider that the spring and cloud tests pass to the trigger handlers by hand, which lets
  // them stage a touch without moving the runner.
  Collider2D* BodyOf(StickmanCtrl* r) { return r->GetComponent<BoxCollider2D>(); }
  std::unique_ptr<SkeletonData> props;
};
}  // namespace

TEST_F(Hazards, TheSawPairSwingsTheArmOnTheRunnersSideAndFoldsItBack) {
  // The trap stands at x 0. A runner left of it gets the right arm, swung to +180; one at or right
  // of the centre gets the left arm, swung to -180. The row at 0 pins down which side the tie
  // belongs to.
  struct Case {
    float runnerX;
    bool rightArm;
    float angle;
  } cases[] = {{-1.0f, true, 180.0f}, {1.0f, false, -180.0f}, {0.0f, false, -180.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runnerX);
    GameObject* trap = Trigger("SawTrap", "Untagged", {0, 1}, {4, 2});
    auto* saws = trap->AddComponent<SawTrapCtrl>();
    GameObject* left = GameObject::Create("Left", trap->transform());
    GameObject* right = GameObject::Create("Right", trap->transform());
    Set(saws, "_sawLeft", left->transform());
    Set(saws, "_sawRight", right->transform());
    GameObject* body = Trigger("Walker", "Player", {c.runnerX, 1}, {0.3f, 1});
    // Called directly, so the swing is already under way when the first tick below runs.
    saws->OnTriggerEnter2D(body->GetComponent<BoxCollider2D>());
    Transform* moving = c.rightArm ? right->transform() : left->transform();
    Transform* still = c.rightArm ? left->transform() : right->transform();
    Seconds(0.1f);
    Frames(1);
    // DeltaAngle wraps around the circle, so an arm reported at 180 also matches an expected -180.
    EXPECT_NEAR(Mathf::DeltaAngle(moving->localEulerAngles().z, c.angle), 0, 0.5f) << "out in 0.1 s";
    EXPECT_NEAR(Mathf::DeltaAngle(still->localEulerAngles().z, 0), 0, 1e-3) << "the other arm rests";
    // About 2.07 s after the touch: past the 0.1 s swing and still inside the 2 s hold, which ends
    // at 2.1 s. The next wait reaches about 2.47 s, past the fold that ends at 2.4 s.
    Seconds(1.95f);
    EXPECT_NEAR(Mathf::DeltaAngle(moving->localEulerAngles().z, c.angle), 0, 0.5f) << "held for 2 s";
    Seconds(0.4f);
    EXPECT_NEAR(Mathf::DeltaAngle(moving->localEulerAngles().z, 0), 0, 0.5f) << "back after 0.3 s more";
    // The next case builds its trap and walker in the same place, so this pair is destroyed and a
    // frame run before it starts.
    Object::Destroy(trap);
    Object::Destroy(body);
    Frames(1);
  }
}

TEST_F(Hazards, SpinningAndShuttlingSawsKeepTheirRatesAndTurnAtTheEnds) {
  GameObject* spinner = GameObject::Create("Spinner");
  auto* spin = spinner->AddComponent<SawRotate>();
  Set(spin, "_saw", spinner->transform());
  // The sign gives the direction: -90 is a quarter turn clockwise per second.
  SetValue(spin, "_speed", Value::MakeFloat(-90));

  // Carriages placed beyond each end, and one inside, on a track of radius 2.
  struct Case {
    bool vertical;
    float placed;
    float speedAfterFirstFrame;
  } cases[] = {{false, 2.5f, -3}, {false, -2.5f, 3}, {true, 2.5f, -3}, {true, 0.0f, 3}};
  // Filled in the order of cases, so the same index finds a carriage and its expected values.
  std::vector<std::pair<Transform*, LoopingSaw*>> shuttles;
  for (const Case& c : cases) {
    GameObject* track = GameObject::Create("Track");
    GameObject* mover = GameObject::Create("Mover", track->transform());
    mover->transform()->SetLocalPosition(c.vertical ? Vector3(0, c.placed, 0) : Vector3(c.placed, 0, 0));
    // The mover's one child, which the blade check below relies on when it takes GetChild(0).
    GameObject* blade = GameObject::Create("Blade", mover->transform());
    auto* saw = track->AddComponent<LoopingSaw>();
    Set(saw, "_saw", blade->transform());
    Set(saw, "_mover", mover->transform());
    SetValue(saw, "_radius", Value::MakeFloat(2));
    SetValue(saw, "_isVertical", Value::MakeBool(c.vertical));
    SetValue(saw, "_speed", Value::MakeFloat(3));
    shuttles.push_back({mover->transform(), saw});
  }
  for (auto& s : shuttles) EXPECT_EQ(s.second->currentSpeed(), 0) << "no speed until it runs";
  Frames(1);
  for (size_t i = 0; i < shuttles.size(); ++i)
    EXPECT_EQ(shuttles[i].second->currentSpeed(), cases[i].speedAfterFirstFrame)
        << i << ": beyond +radius it turns back at once; below -radius it keeps going up or right";
  // With the single frame above this makes 61 frames, hence the 61/60 s in the angles: -90 * 61/60
  // = -91.5 degrees for the spinner and about -101.7 for the blade.
  Seconds(1.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(spinner->transform()->localEulerAngles().z, -90 * (61.0f / 60)), 0, 0.1f)
      << "negative speed: clockwise";
  const float blade = shuttles[0].first->GetChild(0)->localEulerAngles().z;
  EXPECT_NEAR(Mathf::DeltaAngle(blade, -100 * (61.0f / 60)), 0, 0.1f) << "the blade turns clockwise at 100 deg/s";
  // Over a long run every carriage stays on its track, give or take a frame.
  for (int f = 0; f < 600; ++f) {
    // The loop covers 600 frames, about 10 s. At 3 units a second that is some 30 units of travel
    // on a track 4 long, so each carriage turns at both ends several times.
    Frames(1);
    for (size_t i = 0; i < shuttles.size(); ++i) {
      const Vector3 p = shuttles[i].first->localPosition();
      const float along = cases[i].vertical ? p.y : p.x;
      if (f > 30) {
        // A carriage turns once it is found past the end, so it may overshoot by one frame's
        // travel: 3 / 60 = 0.05, giving a limit of 2.05 plus rounding. Those placed at 2.5 need
        // about 0.17 s to get back inside, long over by now.
        ASSERT_LE(std::abs(along), 2 + 3 * kFrame + 1e-3f) << i;
      }
    }
  }
}

TEST_F(Hazards, AFallingSawIsHeldToTenUnitsASecond) {
  // Beyond 10 up or down the saw loses its sideways speed and keeps the sign of its fall: (3, -12)
  // becomes (0, -10) and (-2, 14) becomes (0, 10). Below the limit (3, -9) is left whole, sideways
  // part included.
  struct Case {
    Vector2 velocity, expected;
  } cases[] = {{{3, -12}, {0, -10}}, {{3, -9}, {3, -9}}, {{-2, 14}, {0, 10}}};
  for (const Case& c : cases) {
    GameObject* go = Block("Saw", {0, 5}, {0.5f, 0.5f}, "TrapBox", 0);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<FallingSaw>();
    Frames(1);
    // Set after a first frame has let the new body and saw start, so the next frame is the one
    // measured. With gravity off, nothing but the saw should change the value.
    rb->SetVelocity(c.velocity);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4) << c.velocity.x << "," << c.velocity.y;
    Object::Destroy(go);
    Frames(1);
  }
}

TEST_F(Hazards, TheSpikeFieldIsLethalForThreeSecondsFromTheStartThenSafeForFour) {
  GameObject* field = Trigger("Spikes", "TrapBox", {0, 0.3f}, {2, 0.6f});
  GameObject* fxGo = GameObject::Create("Fx", field->transform());
  auto* fx = fxGo->AddComponent<ParticleSystem>();
  fx->SetPlayOnAwake(false);
  auto* spikes = field->AddComponent<SpikeCtrl>();
  Set(spikes, "_fx", fx);
  auto* box = field->GetComponent<BoxCollider2D>();
  // Switched off beforehand, so finding it on after one frame proves that the spikes did it. The
  // effect is kept from playing by itself for the same reason.
  box->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(box->enabled()) << "lethal from the first frame";
  EXPECT_TRUE(fx->isPlaying());
  // The checks straddle each change, counted from the start: on at about 2.9 s, off at 3.1 s,
  // still off at 6.9 s and on again at 7.1 s, around the changes at 3 s and 7 s.
  Seconds(2.9f);
  EXPECT_TRUE(box->enabled());
  Seconds(0.2f);
  EXPECT_FALSE(box->enabled()) << "safe after 3 s";
  // Stopped by hand, so that isPlaying at the end shows a fresh start and not the first burst
  // still running.
  fx->Stop(true);
  Seconds(3.8f);
  EXPECT_FALSE(box->enabled());
  Seconds(0.2f);
  EXPECT_TRUE(box->enabled()) << "lethal again after 4 s";
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(Hazards, ACrateBlastsOnceKillsTheRunnerAndPushesLooseBodiesWithinReach) {
  LandedRunner({-3, 1});
  GameObject* crate = Block("TNT", {0, 0.4f}, {0.8f, 0.8f}, "TNT", kGround);
  auto* drawn = crate->AddComponent<SpriteRenderer>();
  GameObject* fxGo = GameObject::Create("Blast", crate->transform());
  auto* blast = fxGo->AddComponent<ParticleSystem>();
  blast->SetPlayOnAwake(false);
  auto* tnt = crate->AddComponent<TNTCtrl>();
  // About 1.5 units from the crate's centre, with the other box about 5.6 away. The blast's reach
  // has to fall between the two for this test to hold.
  Rigidbody2D* near = LooseBox({1.0f, 1.5f});
  Rigidbody2D* far = LooseBox({5.0f, 3.0f});
  runner->OnControllMove(1);
  // Gives up after 120 frames, so a runner that never gets there fails the ASSERT below instead of
  // hanging the test.
  for (int i = 0; i < 120 && !tnt->spent(); ++i) Frames(1);
  ASSERT_TRUE(tnt->spent()) << "the runner ran into the crate";
  Frames(1);
  EXPECT_EQ(runner->MyState(), State::Dead);
  EXPECT_LT(Velocity().x, 0) << "thrown back the way it came";
  EXPECT_GT(Velocity().y, 0);
  // The crate is not destroyed by its blast. Its picture and collider are switched off while the
  // object stays, so the effect below it can still play.
  EXPECT_FALSE(drawn->enabled());
  EXPECT_FALSE(crate->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(blast->isPlaying());
  EXPECT_GT(near->velocity().x, 0) << "a body within reach is thrown outward";
  EXPECT_GT(near->velocity().y, 0);
  EXPECT_EQ(far->velocity(), Vector2(0, 0)) << "one beyond reach is not";

  // Back at the start after the respawn, a second run finds no crate.
  Seconds(3.5f);
  ASSERT_NE(runner->MyState(), State::Dead);
  // Nothing slows or pulls this box in the test, so an unchanged velocity after the second run
  // means it was not pushed again.
  const Vector2 nearAfter = near->velocity();
  runner->OnControllMove(1);
  Seconds(1.5f);
  EXPECT_GT(Position().x, 1.0f) << "it runs on where the crate was";
  EXPECT_NE(runner->MyState(), State::Dead);
  EXPECT_EQ(near->velocity(), nearAfter) << "no second blast";
}

TEST_F(Hazards, AFanPushesOnlyWhileItRuns) {
  for (bool openAtStart : {false, true}) {
    SCOPED_TRACE(openAtStart);
    // Built as one batch, so FanCtrl finds its fields, _isOpen among them, already set when it
    // starts.
    world->BeginBuild();
    GameObject* fan = GameObject::Create("Fan");
    SkeletonAnimation* skel = Props(GameObject::Create("Drawing", fan->transform()));
    GameObject* wind = Trigger("Wind", "Untagged", {0, 3}, {2, 6});
    wind->transform()->SetParent(fan->transform(), true);
    auto* zone = wind->AddComponent<AreaEffector2D>();
    // 90 degrees points the wind straight up, which is why the leaf is judged by its y velocity.
    zone->SetForceAngle(90);
    zone->SetForceMagnitude(10);
    auto* stream = GameObject::Create("Stream", fan->transform())->AddComponent<ParticleSystem>();
    stream->SetPlayOnAwake(false);
    stream->SetLooping(true);
    auto* ctrl = fan->AddComponent<FanCtrl>();
    SetValue(ctrl, "_isOpen", Value::MakeBool(openAtStart));
    Set(ctrl, "_skelFan", skel);
    Set(ctrl, "_fxWin", stream);
    Set(ctrl, "_boxWind", wind);
    world->EndBuild();
    // Placed inside the wind zone, which spans x -1 to 1 and y 0 to 6.
    Rigidbody2D* leaf = LooseBox({0, 2});
    Frames(1);
    EXPECT_EQ(PlayingOn(skel), openAtStart ? "On" : "Off");
    EXPECT_EQ(wind->activeSelf(), openAtStart);
    EXPECT_EQ(stream->isEmitting(), openAtStart);
    Seconds(0.5f);
    EXPECT_EQ(leaf->velocity().y > 0.5f, openAtStart) << "pushed up only while open";

    // In the second pass the fan is already open, so this also covers opening an open fan.
    ctrl->OnOpen();
    leaf->transform()->SetPosition({0, 2, 0});
    leaf->SetVelocity({0, 0});
    Seconds(0.5f);
    EXPECT_EQ(PlayingOn(skel), "On");
    EXPECT_TRUE(stream->isEmitting());
    EXPECT_GT(leaf->velocity().y, 0.5f);
    ctrl->OnStop();
    // Put back at rest in the same spot, so any speed at the end would come from this phase.
    // Without gravity, an exact zero shows that the wind is really gone.
    leaf->transform()->SetPosition({0, 2, 0});
    leaf->SetVelocity({0, 0});
    Seconds(0.5f);
    EXPECT_EQ(PlayingOn(skel), "Off");
    EXPECT_FALSE(wind->activeSelf());
    EXPECT_FALSE(stream->isEmitting());
    EXPECT_EQ(leaf->velocity(), Vector2(0, 0));
    Object::Destroy(fan);
    Object::Destroy(leaf->gameObject());
    Frames(1);
  }
}

TEST_F(Hazards, ASpringLaunchesOnlyARunnerThatDropsOntoIt) {
  LandedRunner({0, 1});
  // Springs off to the side (only heights are compared), below the runner's
  // feet, level with them and above.
  struct Case {
    float springBelow;
    bool launched;
  } cases[] = {{0.2f, true}, {0.0f, false}, {-0.3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.springBelow);
    // A positive springBelow puts the spring under the feet: 0.2 gives feet minus 0.2, and -0.3
    // gives 0.3 above them. The level case shows that the spring must be strictly lower.
    GameObject* spring = Trigger("Spring", "Untagged", {10, Position().y - c.springBelow}, {1, 0.4f});
    auto* ctrl = spring->AddComponent<SpingCtrl>();
    SetValue(ctrl, "_xForce", Value::MakeFloat(1.5f));
    Frames(1);
    ctrl->OnTriggerEnter2D(BodyOf(runner));
    Frames(1);
    EXPECT_EQ(runner->MyState() == State::Fly, c.launched);
    EXPECT_EQ(Velocity().y > 5, c.launched);
    Object::Destroy(spring);
    // Time for a launched runner to come down again, since the next case measures its spring from
    // the runner's current height.
    Seconds(2.5f);
  }
  // A body tagged "Player" without the runner's controller is not launched.
  GameObject* spring = Trigger("Spring", "Untagged", {10, -0.2f}, {1, 0.4f});
  auto* ctrl = spring->AddComponent<SpingCtrl>();
  GameObject* rival = Trigger("Rival", "Player", {14, 1}, {0.3f, 1});
  Frames(1);
  ctrl->OnTriggerEnter2D(rival->GetComponent<BoxCollider2D>());
  // There is no launch to observe here, so the stored _player is what shows that the handler ran
  // and accepted the tag.
  EXPECT_EQ(TypeRegistry::Global().GetField(ctrl, "_player").object, rival) << "remembered, not launched";
}

TEST_F(Hazards, ACloudLaunchesARunnerStillInsideAfterAThirdOfASecond) {
  LandedRunner({0, 1});
    // Off to the side: the test says when the runner is inside.
  GameObject* cloud = Trigger("Cloud", "Untagged", {10, 0.5f}, {2, 1});
  SkeletonAnimation* skel = Props(cloud);
  auto* ctrl = cloud->AddComponent<CloudPushCtrl>();
  Set(ctrl, "_skelCloud", skel);
  SetValue(ctrl, "_pushForce", Value::MakeFloat(1.6f));
  Frames(1);

  // Through it in under 0.3 s: no launch.
  ctrl->OnTriggerEnter2D(BodyOf(runner));
  EXPECT_EQ(PlayingOn(skel), "action");
  Seconds(0.1f);
  ctrl->OnTriggerExit2D(BodyOf(runner));
  // Half a second after entering: past the 0.3 s at which a launch would come and past the 0.4 s
  // length of "action", so both checks below are due.
  Seconds(0.4f);
  EXPECT_NE(runner->MyState(), State::Fly);
  EXPECT_EQ(PlayingOn(skel), "idle") << "the cloud idles after its action";

  // In and staying: launched 0.3 s later, not before.
  ctrl->OnTriggerEnter2D(BodyOf(runner));
  // 0.25 s is short of the 0.3 s wait; the next step takes it to 0.35 s, just beyond.
  Seconds(0.25f);
  EXPECT_NE(runner->MyState(), State::Fly);
  Seconds(0.1f);
  EXPECT_EQ(runner->MyState(), State::Fly);
  EXPECT_GT(Velocity().y, 5);
}

// Whichever side of the bump the physics tells first, the crate blows and the
// runner dies: a crate made before the runner hears of the contact first.
TEST_F(Hazards, ACrateMadeBeforeTheRunnerStillKillsIt) {
  Floor();
  floorMade = true;
  // This crate has no ParticleSystem child, so the blast also has to work with no effect to play.
  GameObject* crate = Block("TNT", {0, 0.4f}, {0.8f, 0.8f}, "TNT", kGround);
  crate->AddComponent<SpriteRenderer>();
  auto* tnt = crate->AddComponent<TNTCtrl>();
  LandedRunner({-3, 1});
  runner->OnControllMove(1);
  for (int i = 0; i < 120 && !tnt->spent(); ++i) Frames(1);
  ASSERT_TRUE(tnt->spent());
  Frames(1);
  EXPECT_EQ(runner->MyState(), State::Dead);
  EXPECT_FALSE(crate->GetComponent<BoxCollider2D>()->enabled());
}
