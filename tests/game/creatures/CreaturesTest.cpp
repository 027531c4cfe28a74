// The level creatures with the real runner: a piglin walks up to the runner
// in sight and swings at 1 unit (not at 1.01), its club strikes the runner
// down and it forgets it until it comes into sight again, and it leaves a
// runner that is down or through the finish alone; butterflies scatter once,
// to points of their own, and are gone; the chicken jockey strolls between
// its stops facing its way, its offer reading the right way round; a tap on
// it, seen through its camera, fires its event. The shipped prefabs do the
// same as the levels place them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "game/creatures/ButterflyCtrl.h"
#include "game/creatures/ChickenClick.h"
#include "game/creatures/ChickenJockyCtrl.h"
#include "game/creatures/PiglinChecker.h"
#include "game/creatures/PiglinCtrl.h"
#include "platform/runtime/render/Camera.h"
#include "platform/text.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"
#include "tests/game/services/AdsTestSupport.h"
#include "engine/scene/AssetDatabase.h"

using namespace runner_test;

namespace {
// Reads a whole file from the content folder into a string. A file that cannot be opened gives an
// empty string and no error here, so a wrong path first shows when the text is parsed.
std::string CreatureContent(const std::string& path) {
  std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/" + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture owns the parsed animator and skeletons, while the components built by the tests get
// only raw pointers to them. GoogleTest makes a new fixture for each test, so the content is
// parsed again each time and no state passes between tests.
class CreaturesTest : public RunnerTest {
 protected:
  CreaturesTest() {
    // EXPECT is used because a constructor cannot return early through ASSERT. After a failed
    // parse the test body therefore still runs, with a null asset. Warnings are collected but not
    // checked.
    std::string error;
    std::vector<std::string> warnings;
    piglinAnimator =
        AnimatorController::Parse(CreatureContent("animators/piglin.json"), "piglin.json", error, warnings);
    EXPECT_TRUE(piglinAnimator) << error;
    butterflyFigure =
        SkeletonData::Parse(CreatureContent("skeletons/butterfly.json"), "butterfly.json", error, warnings);
    EXPECT_TRUE(butterflyFigure) << error;
    jockeyFigure = SkeletonData::Parse(CreatureContent("skeletons/jockey.json"), "jockey.json", error, warnings);
    EXPECT_TRUE(jockeyFigure) << error;
  }

  // A piglin standing at `x` on the floor, with the shipped animator and a
  // sight zone 9 wide, as content/prefabs/Creatures/Piglin.json has them.
  PiglinCtrl* Piglin(float x) {
    world->BeginBuild();
    GameObject* go = GameObject::Create("Piglin");
    go->transform()->SetPosition({x, 0, 0});
    // The member points at the animator of the piglin built last, so a second call redirects every
    // later check on it.
    anim = go->AddComponent<Animator>();
    anim->SetController(piglinAnimator.get());
    auto* ctrl = go->AddComponent<PiglinCtrl>();
    GameObject* sight = GameObject::Create("Sight", go->transform());
    sight->SetLayer(11);
    auto* box = sight->AddComponent<BoxCollider2D>();
    // Centred on the piglin, the zone reaches 4.5 units to either side and from -0.1 to 2.9 in
    // height.
    box->SetSize({9, 3});
    box->SetOffset({0, 1.4f});
    box->SetIsTrigger(true);
    // The checker sits on the child that has the trigger and reports to the controller on the
    // parent, so it needs this link before the build ends.
    Set(sight->AddComponent<PiglinChecker>(), "_ctrl", ctrl);
    world->EndBuild();
    return ctrl;
  }

  std::unique_ptr<AnimatorController> piglinAnimator;
  std::unique_ptr<SkeletonData> butterflyFigure;
  std::unique_ptr<SkeletonData> jockeyFigure;
  Animator* anim = nullptr;
};
}  // namespace

TEST_F(CreaturesTest, APiglinSwingsFromOneUnitAwayAndWalksUpFromFurther) {
  struct Case {
    float dx;  // piglin x minus runner x
    bool walks;
    float facing;  // Euler angle about the up axis
  };
  // The four cases straddle the reach of 1 unit on both sides of the runner, so the comparison's
  // edge and the facing are both covered.
  for (const Case c : {Case{1.0f, false, 0}, Case{1.01f, true, 0}, Case{-1.0f, false, 180}, Case{-1.01f, true, 180}}) {
    SCOPED_TRACE(c.dx);
    LandedRunner();
    const float rx = Position().x;
    PiglinCtrl* piglin = Piglin(rx + c.dx);
    const float start = piglin->transform()->position().x;
    // The loop stops at the first frame that finds the runner, so a walking piglin has taken
    // exactly one step: 3 / 60 = 0.05 units. Running further frames here would break the distance
    // check below.
    for (int i = 0; i < 10 && !piglin->player(); ++i) Frames(1);
    ASSERT_EQ(piglin->player(), runner->transform()) << "the runner is in sight";
    const float moved = piglin->transform()->position().x - start;
    EXPECT_NEAR(piglin->transform()->eulerAngles().y, c.facing, 0.01f);
    if (c.walks) {
      EXPECT_NEAR(moved, (c.dx > 0 ? -3.0f : 3.0f) / 60.0f, 1e-4f) << "3 units a second toward the runner";
      EXPECT_TRUE(anim->GetBool("move"));
      EXPECT_FALSE(anim->GetBool("attack"));
    } else {
      EXPECT_EQ(moved, 0.0f);
      EXPECT_FALSE(anim->GetBool("move"));
      EXPECT_TRUE(anim->GetBool("attack"));
    }
    // Each case lands its own runner and builds its own piglin, so the old pair has to go first or
    // it would disturb the next measurement.
    Object::Destroy(piglin->gameObject());
    Object::Destroy(runner->gameObject());
    Frames(1);
  }
}

TEST_F(CreaturesTest, TheClubStrikesTheRunnerDownAndThePiglinForgetsItUntilItComesBack) {
  LandedRunner();
  GameObject* far = GameObject::Create("Far door");
  far->transform()->SetPosition({-12, 1, 0});
  Set(runner, "_openDoor", far->transform());
  PiglinCtrl* piglin = Piglin(Position().x + 0.6f);

  // The attack clip lands the club 0.45 s in.
  Seconds(0.3f);
  EXPECT_EQ(runner->MyState(), State::Idle) << "still winding up";
  // This brings the total to 0.55 s, 0.1 s past the strike, while the check before it came 0.15 s
  // ahead of it. A clip whose strike moves outside 0.3 to 0.55 s fails one of the two.
  Seconds(0.25f);
  EXPECT_EQ(runner->MyState(), State::Dead);
  EXPECT_EQ(Playing(), "Lose");
  EXPECT_EQ(piglin->player(), nullptr) << "a strike clears its target";
  Frames(2);
  EXPECT_FALSE(anim->GetBool("attack"));

  // "Lose", then 1 s, then the runner grows at its respawn point.
  Seconds(runner->Figure()->skeletonData()->FindAnimation("Lose")->duration + 1.2f);
  // The wait reads the clip's length from the skeleton and adds 0.2 s to the 1 s pause, so a
  // retimed "Lose" needs no change here. The expected x is that of the door set as _openDoor.
  EXPECT_NEAR(Position().x, -12.0f, 0.01f);
  EXPECT_EQ(piglin->player(), nullptr) << "out of sight";
  Seconds(1.5f);
  // Either state will do: what matters is that the runner has recovered and can be walked back.
  EXPECT_TRUE(runner->MyState() == State::Idle || runner->MyState() == State::Jump);

  // Walking back into sight, it is seen again.
  runner->OnControllMove(1);
  // The cap of 400 frames, about 6.7 s, turns a runner that is never seen into a failed check
  // instead of an endless loop.
  for (int i = 0; i < 400 && !piglin->player(); ++i) Frames(1);
  EXPECT_EQ(piglin->player(), runner->transform());
}

TEST_F(CreaturesTest, AStrikeLeavesARunnerThatIsDownOrFinishedAndStrangersAlone) {
  LandedRunner();
  // At x = 8 the sight zone covers 3.5 to 12.5, so the checker sets no target and the test can
  // hand them over itself.
  PiglinCtrl* piglin = Piglin(8);  // the runner is out of sight
  Frames(1);
  ASSERT_EQ(piglin->player(), nullptr);

  piglin->OnStrike();  // no target
  EXPECT_EQ(runner->MyState(), State::Idle);
  GameObject* stranger = GameObject::Create("Crate");
  // Calling the controller directly bypasses the sight zone, which leaves only the strike's own
  // checks under test.
  piglin->OnSetPlayer(stranger->transform());
  piglin->OnStrike();  // a target without a runner controller
  EXPECT_EQ(runner->MyState(), State::Idle);

  for (State s : {State::Dead, State::Finish}) {
    runner->SetMyState(s);
    // Without this the check after the strike would prove nothing if the state had been refused.
    ASSERT_EQ(runner->MyState(), s);
    piglin->OnSetPlayer(runner->transform());
    piglin->OnStrike();
    EXPECT_EQ(runner->MyState(), s) << "not struck again";
    // A runner already Dead would still be Dead after a second strike, so the state alone cannot
    // show one. The clip can, since a strike plays "Lose".
    EXPECT_NE(Playing(), "Lose");
  }
}

TEST_F(CreaturesTest, ButterfliesScatterOnceAtTwoUnitsASecondAndAreGone) {
  LandedRunner({-3, 1});
  world->BeginBuild();
  GameObject* group = GameObject::Create("Butterflies");
  group->transform()->SetPosition({3, 0, 0});
  auto* zone = group->AddComponent<BoxCollider2D>();
  // Around the group at x = 3 the zone spans 1.5 to 4.5, well clear of the runner landing at -3,
  // so nothing scatters before the idle checks.
  zone->SetSize({3, 3});
  zone->SetOffset({0, 1.2f});
  zone->SetIsTrigger(true);
  auto* ctrl = group->AddComponent<ButterflyCtrl>();
  // A Ref tests false once its object is destroyed, which is how the flight loop below notices
  // that a butterfly is gone.
  std::vector<Ref<GameObject>> flies;
  for (int i = 0; i < 4; ++i) {
    GameObject* fly = GameObject::Create("Butterfly", group->transform());
    fly->transform()->SetLocalPosition({-0.6f + 0.4f * i, 0.5f + 0.3f * i, 0});
    fly->AddComponent<SkeletonAnimation>()->SetSkeletonData(butterflyFigure.get());
    flies.emplace_back(fly);
  }
  world->EndBuild();
  Frames(1);

  ASSERT_EQ(ctrl->butterflies().size(), 4u);
  // Size and facing vary from fly to fly, so they are checked as a range and as a choice of two
  // angles. Both axes must share one scale or the drawing would be stretched.
  for (const Ref<GameObject>& f : flies) {
    const float s = f->transform()->localScale().x;
    EXPECT_GE(s, 0.8f);
    EXPECT_LE(s, 1.2f);
    EXPECT_EQ(f->transform()->localScale().y, s);
    const float yaw = f->transform()->eulerAngles().y;
    EXPECT_TRUE(std::fabs(yaw) < 0.01f || std::fabs(yaw - 180) < 0.01f) << yaw;
    EXPECT_EQ(f->GetComponent<SkeletonAnimation>()->animationName(), "idle");
  }

  runner->OnControllMove(1);
  for (int i = 0; i < 200 && !ctrl->scattered(); ++i) Frames(1);
  ASSERT_TRUE(ctrl->scattered());
  EXPECT_FALSE(zone->enabled()) << "later contacts find the zone off";
  runner->OnControllMove(0);

  // Each flies off to its own point, up to 20 across and 15 above the group,
  // and is gone on arrival; the flight takes the offset's length over 2 units
  // a second.
  std::vector<Vector3> from, last;
  // -1 means still flying; otherwise the entry holds the first frame on which the butterfly was
  // missing.
  std::vector<int> goneAt(flies.size(), -1);
  for (const Ref<GameObject>& f : flies) {
    from.push_back(f->transform()->position());
    EXPECT_EQ(f->GetComponent<SkeletonAnimation>()->animationName(), "fly");
  }
  last = from;
  // The furthest offset, 20 across and 15 up, is 25 long and takes 12.5 s at 2 units a second, so
  // 14 s leaves room to spare.
  for (int frame = 1; frame <= 60 * 14; ++frame) {
    Frames(1);
    for (size_t i = 0; i < flies.size(); ++i) {
      if (goneAt[i] >= 0) continue;
      if (!flies[i]) {
        goneAt[i] = frame;
        continue;
      }
      const Vector3 p = flies[i]->transform()->position();
      const bool right = p.x > from[i].x;
      // On a nearly vertical flight x hardly changes, and its sign says nothing reliable about the
      // heading.
      if (std::fabs(p.x - from[i].x) > 0.01f) {
        EXPECT_NEAR(flies[i]->transform()->eulerAngles().y, right ? 0.0f : 180.0f, 0.01f) << "faces its way";
      }
      last[i] = p;
    }
  }
  for (size_t i = 0; i < flies.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(goneAt[i], 0) << "gone within 14 s (the furthest point is 25 away)";
    // The group stands at (3, 0), so taking 3 from x gives the offset from the group, not from the
    // fly's own start. An offset of (6, 8) is 10 long and must take 5 s. The position is the last
    // one seen before the object went, hence the small tolerances.
    const float dx = last[i].x - 3.0f, dy = last[i].y;
    EXPECT_LE(std::fabs(dx), 20.01f);
    EXPECT_GE(dy, -0.01f);
    EXPECT_LE(dy, 15.01f);
    EXPECT_NEAR(goneAt[i] / 60.0f, std::sqrt(dx * dx + dy * dy) / 2.0f, 0.05f);
  }
}

TEST_F(CreaturesTest, TheJockeyStrollsBetweenStopsBehindTheStartFacingItsWay) {
  Floor();
  world->BeginBuild();
  GameObject* go = GameObject::Create("ChickenJockey");
  go->transform()->SetPosition({0, 0, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  GameObject* drawing = GameObject::Create("Figure", go->transform());
  auto* figure = drawing->AddComponent<SkeletonAnimation>();
  figure->SetSkeletonData(jockeyFigure.get());
  figure->SetLoop(true);
  // Hung under the turning figure, the bubble must still read the right way.
  GameObject* offer = GameObject::Create("Offer", drawing->transform());
  GameObject* icon = GameObject::Create("AdsIcon", offer->transform());
  // Hidden before the build, so finding it active after one frame shows that the controller
  // switched it on.
  icon->SetActive(false);
  GameObject* price = GameObject::Create("Price", offer->transform());
  auto* text = price->AddComponent<TextMesh>();
  auto* jockey = go->AddComponent<ChickenJockyCtrl>();
  Set(jockey, "_skeleton", figure);
  Set(jockey, "_contentAds", offer->transform());
  Set(jockey, "_txtPrice", text);
  Set(jockey, "_icWatchAds", icon);
  world->EndBuild();
  Frames(1);

  EXPECT_EQ(text->text(), "200<sprite=3>");
  EXPECT_TRUE(icon->activeSelf()) << "the offer is shown from the start";
  for (int stop = 0; stop < 3; ++stop) {
    SCOPED_TRACE(stop);
    ASSERT_TRUE(jockey->isMove());
    const float target = jockey->target();
    // The jockey starts at 0 and every stop lies between -7.5 and -2, so the first leg runs left
    // while later ones may go either way.
    EXPECT_GE(target, -7.5f);
    EXPECT_LE(target, -2.0f);
    EXPECT_EQ(figure->animationName(), "Run");
    // 600 frames at 1.5 units a second cover 15 units, twice the longest possible leg of 7.5, so
    // only a jockey that never arrives reaches the cap.
    int frames = 0;
    Frames(1);
    // Two stops may be picked close together, and the jockey then arrives almost at once. Its
    // facing and speed are checked only when enough of the leg is left.
    if (std::fabs(target - go->transform()->position().x) > 0.2f) {
      const bool right = target > go->transform()->position().x;
      EXPECT_NEAR(drawing->transform()->eulerAngles().y, right ? 0.0f : 180.0f, 0.01f);
      // With the figure turned by 180 degrees, an offer that merely followed it would give -1
      // here.
      EXPECT_NEAR(offer->transform()->right().x, 1.0f, 1e-4f) << "the bubble's text reads left to right";
      EXPECT_NEAR(offer->transform()->up().y, 1.0f, 1e-4f);
      EXPECT_NEAR(std::fabs(body->velocity().x), 1.5f, 1e-4f);
    }
    while (jockey->isMove() && frames++ < 600) Frames(1);
    ASSERT_FALSE(jockey->isMove()) << "it arrives";
    EXPECT_LT(std::fabs(go->transform()->position().x - target), 0.1f);
    EXPECT_EQ(body->velocity().x, 0.0f);
    EXPECT_EQ(figure->animationName(), "Idle");
    const float idle = jockey->timeIdle();
    EXPECT_GE(idle, 5.0f);
    EXPECT_LE(idle, 10.0f);
    // Stops 0.1 s short of the idle time; the 0.15 s that follow end 0.05 s past it, and the next
    // round then expects the jockey to be moving.
    Seconds(idle - 0.1f);
    EXPECT_FALSE(jockey->isMove()) << "still idling";
    Seconds(0.15f);
  }
}

TEST_F(CreaturesTest, ATapOnTheJockeyThroughItsCameraFiresItsEventEvenOverAWall) {
  Floor();
  Block("Wall behind", {-4, 2}, {6, 4}, "Ground", kGround);  // the tap lands on both
  world->BeginBuild();
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({-3, 2, -10});
  auto* camera = cam->AddComponent<Camera>();
  // Ten units of height on 720 pixels make 72 pixels a unit, so every point pressed below falls on
  // the screen.
  camera->SetOrthographicSize(5);
  camera->SetPixelSize(1280, 720);
  GameObject* go = GameObject::Create("ChickenJockey");
  go->transform()->SetPosition({-5, 0, 0});
  auto* box = go->AddComponent<BoxCollider2D>();
  // The box covers x from -5.65 to -4.35 and y from 0 to 2.2. The presses at (-5, 1.2) and (-4.6,
  // 2) fall inside, the one at x = -2.5 outside.
  box->SetSize({1.3f, 2.2f});
  box->SetOffset({0, 1.1f});
  box->SetIsTrigger(true);
  auto* tap = go->AddComponent<ChickenClick>();
  Set(tap, "UiCam", camera);
  int taps = 0;
  tap->EvtClick.AddListener([&taps] { ++taps; });
  world->EndBuild();
  // Must equal the camera's pixel size, because the presses are given in that camera's screen
  // coordinates.
  input.SetScreenSize(1280, 720);
  Frames(1);

  // Press and release are queued in separate frames, so the input system sees the pointer held for
  // a frame between them.
  auto press = [&](Vector3 worldPoint) {
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    input.Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, {s.x, s.y}));
    Frames(1);
    input.Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, {s.x, s.y}));
    Frames(1);
  };
  press({-5, 1.2f, 0});
  EXPECT_EQ(taps, 1);
  press({-2.5f, 1.2f, 0});  // the wall only
  EXPECT_EQ(taps, 1);
  Frames(30);
  EXPECT_EQ(taps, 1) << "a held or idle pointer taps nothing more";
  press({-4.6f, 2.0f, 0});
  EXPECT_EQ(taps, 2);
}

// The shipped prefabs, as the levels place them.
class ShippedCreaturesTest : public CreaturesTest {
 protected:
  // The registration has to come before the first prefab is instantiated, since the jockey's price
  // label is a TextMesh created from data.
  ShippedCreaturesTest() { RegisterTextComponents(); }  // the offer's labels
  AssetDatabase shipped{ZK_SOURCE_CONTENT_DIR};
};

TEST_F(ShippedCreaturesTest, TheShippedPiglinClubsARunnerStandingByIt) {
  LandedRunner();
  // 0.8 is within the reach of 1, so the piglin swings without walking and the 0.45 s strike time
  // holds for the prefab too.
  GameObject* go = InstantiatePrefab("Creatures/Piglin", {Position().x + 0.8f, 0, 0});
  ASSERT_NE(go, nullptr);
  auto* figure = go->GetComponentInChildren<SkeletonAnimation>();
  ASSERT_NE(figure, nullptr);
  Seconds(0.3f);
  EXPECT_EQ(figure->animationName(), "Attack") << "the clip shows the swing on the figure";
  EXPECT_EQ(runner->MyState(), State::Idle);
  Seconds(0.25f);
  EXPECT_EQ(runner->MyState(), State::Dead);
}

TEST_F(ShippedCreaturesTest, TheShippedButterfliesScatterFromTheRunner) {
  LandedRunner({-3, 1});
  GameObject* go = InstantiatePrefab("Creatures/Butterflies", {2, 0, 0});
  ASSERT_NE(go, nullptr);
  auto* ctrl = go->GetComponent<ButterflyCtrl>();
  Frames(1);
  EXPECT_EQ(ctrl->butterflies().size(), 4u);
  runner->OnControllMove(1);
  for (int i = 0; i < 200 && !ctrl->scattered(); ++i) Frames(1);
  EXPECT_TRUE(ctrl->scattered());
}

TEST_F(ShippedCreaturesTest, TheShippedJockeysTapOpensItsOffer) {
  AdsAttribution attribution;
  Floor();
  GameObject* go = InstantiatePrefab("Creatures/ChickenJockey", {-5, 0, 0});
  ASSERT_NE(go, nullptr);
  Frames(1);
  auto* price = go->transform()->Find("Offer/Price")->gameObject()->GetComponent<TextMesh>();
  EXPECT_EQ(price->text(), "200<sprite=3>");
  auto* tap = go->GetComponent<ChickenClick>();
  // Exactly one call must be stored in the prefab itself, as this test adds no listener of its
  // own; the event counted below can then only come from that wiring.
  ASSERT_EQ(tap->EvtClick.persistentCallCount(), 1);
  tap->EvtClick.Invoke();  // no advert controller here: only the event is sent
  EXPECT_EQ(attribution.Count("chicken_rider"), 1);
}
