// The level objects of the runner's moves (content/prefabs/Kit/Moves): a
// probe laid out like the runner prefab shows that its front and head sensors
// read each object as the kind it is meant to be; then the runner prefab
// itself, driven like a player would, dashes through the tunnel and comes out
// clear of it, grabs the candle from a jump under its shelf and pulls up onto
// the shelf without a false take-off, goes hand over hand to the far end of
// the monkey bars, and climbs the climbable wall onto its top from walk-ins a
// fraction of a step apart. Last, the level kit's cart carries the runner
// prefab out and back on its bed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/Enums.h"
#include "game/player/GroundCheck.h"
#include "game/player/StickmanCtrl.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"


namespace {
constexpr float kMovesKitFrame = 1.0f / 60.0f;
constexpr int kGroundMask = 256;

// Where the runner prefab carries its body and sensors (feet at the origin,
// facing right), read from the prefab so the probe follows it.
struct RunnerLayout {
  Vector2 bodySize{0.24f, 1.5f}, bodyOffset{0, 0.75f};
  float gravityScale = 3;
  Vector2 front, head, feet, stop;
  float frontRadius = 0, headRadius = 0, feetRadius = 0;
};

bool FindNode(const nlohmann::json& node, const std::string& name, Vector2 base, Vector2& at, float& radius) {
  Vector2 here = base;
  if (node.contains("transform") && node["transform"].contains("position")) {
    const auto& p = node["transform"]["position"];
    here += Vector2(p[0].get<float>(), p[1].get<float>());
  }
  if (node.value("name", "") == name) {
    at = here;
    for (const auto& c : node.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "CircleCollider2D") radius = c["fields"].value("radius", 0.5f);
    return true;
  }
  for (const auto& child : node.value("children", nlohmann::json::array()))
    if (FindNode(child, name, here, at, radius)) return true;
  return false;
}

RunnerLayout ReadRunnerLayout() {
  RunnerLayout l;
  std::ifstream file(std::string(ZK_SOURCE_CONTENT_DIR) + "/prefabs/Runner.json");
  const nlohmann::json root = nlohmann::json::parse(file, nullptr, false)["root"];
  EXPECT_TRUE(root.is_object()) << "prefabs/Runner.json";
  if (!root.is_object()) return l;
  for (const auto& c : root.value("components", nlohmann::json::array())) {
    const auto f = c.value("fields", nlohmann::json::object());
    if (c.value("type", "") == "Rigidbody2D") l.gravityScale = f.value("gravityScale", 1.0f);
    if (c.value("type", "") == "BoxCollider2D") {
      if (f.contains("size")) l.bodySize = {f["size"][0].get<float>(), f["size"][1].get<float>()};
      if (f.contains("offset")) l.bodyOffset = {f["offset"][0].get<float>(), f["offset"][1].get<float>()};
    }
  }
  float none = 0;
  EXPECT_TRUE(FindNode(root, "WallCheck", {0, 0}, l.front, l.frontRadius));
  EXPECT_TRUE(FindNode(root, "TopCheck", {0, 0}, l.head, l.headRadius));
  EXPECT_TRUE(FindNode(root, "GroundCheck", {0, 0}, l.feet, l.feetRadius));
  EXPECT_TRUE(FindNode(root, "StopWall", {0, 0}, l.stop, none));
  return l;
}

// The front and head sensors where the runner prefab has them, on a body of
// their own, with their events written down.
struct Probe {
  GameObject* go = nullptr;
  Rigidbody2D* rb = nullptr;
  Transform* figure = nullptr;
  WallJump* front = nullptr;
  TopCheck* head = nullptr;
  std::vector<std::string> events;
  GameObject* grabbed = nullptr;
};

class MovesKitTest : public ::testing::Test {
 protected:
  MovesKitTest() {
    RegisterAllTypes();
    PlayerPrefs::SetStore(nullptr);
    settings.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    previous = ProjectSettings::Current();
    ProjectSettings::SetCurrent(settings);
    layout = ReadRunnerLayout();
    world = std::make_unique<World>();
    world->ResetActiveScene("Kit");
    physics = std::make_unique<PhysicsSystem>(*world, settings);
    tweens = std::make_unique<TweenSystem>(*world);
    animators = std::make_unique<AnimatorSystem>(*world);
    skeletons = std::make_unique<SkeletonSystem>(*world);
  }
  ~MovesKitTest() override {
    skeletons.reset();
    animators.reset();
    tweens.reset();
    physics.reset();
    world.reset();
    ProjectSettings::SetCurrent(previous);
  }

  void Fresh(const std::string& name) {
    world->ResetActiveScene(name);
    Frames(1);
  }
  GameObject* Place(const char* prefab, Vector2 at) {
    GameObject* go = InstantiatePrefab(prefab, {at.x, at.y, 0});
    EXPECT_NE(go, nullptr) << prefab;
    return go;
  }
  // A floor whose top is at y = 0.
  void Floor() {
    GameObject* go = GameObject::Create("Ground");
    go->SetTag("Ground");
    go->SetLayer(8);
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({60, 1});
  }

  enum Parts { kFront = 1, kHead = 2 };
  // A sensor carrier with its feet at `at`, facing right, moved only by its
  // velocity.
  Probe MakeProbe(Vector2 at, int parts) {
    Probe p;
    world->BeginBuild();
    p.go = GameObject::Create("Probe");
    p.go->transform()->SetPosition({at.x, at.y, 0});
    p.rb = p.go->AddComponent<Rigidbody2D>();
    p.rb->SetGravityScale(0);
    p.rb->SetFreezeRotation(true);
    p.rb->SetBodyType(RigidbodyType2D::Kinematic);
    p.figure = GameObject::Create("Figure", p.go->transform())->transform();
    if (parts & kFront) p.front = runner_test::AddSensor<WallJump>("WallCheck", p.figure, layout.front, layout.frontRadius);
    if (parts & kHead) p.head = runner_test::AddSensor<TopCheck>("TopCheck", p.go->transform(), layout.head, layout.headRadius);
    world->EndBuild();
    return p;
  }
  // Wires the probe's sensors to write their events into it.
  static void Listen(Probe& p) {
    Probe* self = &p;
    if (p.front) p.front->OnSetEvent([self](WallType t) { self->events.push_back(ToString(t)); });
    if (p.head)
      p.head->OnSetEvent([self](WallType t) { self->events.push_back("head " + ToString(t)); },
                         [self](GameObject* obj) {
                           self->events.push_back("head pendulum");
                           self->grabbed = obj;
                         });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kMovesKitFrame);
  }
  // The runner prefab with its feet at `at`, facing right or left, grown and
  // standing on the floor.
  StickmanCtrl* PlaceRunner(Vector2 at, bool right) {
    world->BeginBuild();
    GameObject* door = GameObject::Create("Start");
    door->transform()->SetPosition({at.x, at.y + 0.5f, 0});
    GameObject* go = InstantiatePrefab("Runner", {at.x, at.y, 0});
    EXPECT_NE(go, nullptr);
    if (!go) {
      world->EndBuild();
      return nullptr;
    }
    auto* runner = go->GetComponent<StickmanCtrl>();
    const FieldInfo* f = TypeRegistry::Global().FindFor(runner)->FindField("_openDoor");
    std::string why;
    EXPECT_TRUE(f->set(runner, Value::MakeObject(door->transform()), why)) << why;
    world->EndBuild();
    if (!right) runner->Figure()->transform()->SetLocalEulerAngles({0, 180, 0});
    for (int i = 0; i < 120 && runner->MyState() != State::Idle; ++i) Frames(1);
    EXPECT_EQ(runner->MyState(), State::Idle) << "landed after growing";
    return runner;
  }
  static GroundCheck* FeetOf(StickmanCtrl* r) { return r->GetComponentInChildren<GroundCheck>(); }
  static Vector3 FeetAt(StickmanCtrl* r) { return r->transform()->position(); }
  static std::string Anim(StickmanCtrl* r) { return r->Figure()->animationName(); }
  // Frames until `done` holds (at most `seconds`); whether it did.
  template <class F>
  bool Until(float seconds, F done) {
    for (int i = 0; i < std::lround(seconds / kMovesKitFrame); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  ProjectSettings settings;
  ProjectSettings previous;
  RunnerLayout layout;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsSystem> physics;
  std::unique_ptr<TweenSystem> tweens;
  std::unique_ptr<AnimatorSystem> animators;
  std::unique_ptr<SkeletonSystem> skeletons;
};
}  // namespace

TEST_F(MovesKitTest, TheRunnerPrefabCarriesTheSensorsTheKitIsMeasuredFor) {
  // The kit's sizes below assume this layout; a changed runner needs a look
  // at the kit (docs/moves-kit.md).
  EXPECT_NEAR(layout.front.y, 1.05f, 0.05f);
  EXPECT_NEAR(layout.head.y, 1.75f, 0.05f);
  EXPECT_NEAR(layout.bodySize.y + layout.bodyOffset.y - layout.bodySize.y / 2, 1.5f, 0.05f);
  EXPECT_GT(layout.frontRadius, 0);
  EXPECT_GT(layout.headRadius, 0);
}

TEST_F(MovesKitTest, EachObjectIsReadAsItsKindByTheFrontAndHeadSensors) {
  struct Case {
    const char* name;
    const char* prefab;
    Vector2 at;      // where the prefab is placed
    bool head;       // the head sensor (else the front sensor) meets it
    Vector2 sensor;  // where that sensor starts
    Vector2 velocity;
    float seconds;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"ledge, walked into", "Kit/Moves/Ledge", {0, 1}, false, {-3, 1.05f}, {5, 0}, 1, {}},
      {"ledge, reached near its top", "Kit/Moves/Ledge", {0, 1}, false, {-3, 1.9f}, {5, 0}, 1, {"Ground"}},
      {"wall, walked into", "Kit/Moves/Wall", {0, 2}, false, {-3, 1.05f}, {5, 0}, 1, {}},
      {"wall, reached near its top", "Kit/Moves/Wall", {0, 2}, false, {-3, 3.85f}, {5, 0}, 1, {"Ground"}},
      {"climbable wall, low", "Kit/Moves/ClimbWall", {0, 2.5f}, false, {-3, 1.05f}, {5, 0}, 1, {"Climb"}},
      {"climbable wall, high", "Kit/Moves/ClimbWall", {0, 2.5f}, false, {-3, 4.5f}, {5, 0}, 1, {"Climb"}},
      {"monkey bars, jumped up at", "Kit/Moves/MonkeyWall", {0, 3}, false, {0, 0.5f}, {0, 6}, 0.5f, {"Monkey"}},
      {"monkey bars, walked under", "Kit/Moves/MonkeyWall", {0, 3}, false, {-5, 1.05f}, {5, 0}, 2, {}},
      {"candle shelf, walked under", "Kit/Moves/Candle", {0, 3}, false, {-3, 1.05f}, {5, 0}, 1.2f, {}},
      {"candle shelf, reached at its edge", "Kit/Moves/Candle", {0, 3}, false, {-3, 2.9f}, {5, 0}, 1.2f, {"Ground"}},
      {"candle, met by the front sensor", "Kit/Moves/Candle", {0, 3}, false, {-3, 3.4f}, {5, 0}, 1.2f, {}},
      {"dash tunnel, from the left", "Kit/Moves/DashTunnel", {0, 0}, false, {-4, 1.05f}, {5, 0}, 0.5f, {"Dash"}},
      {"dash tunnel, from the right", "Kit/Moves/DashTunnel", {0, 0}, false, {4, 1.05f}, {-5, 0}, 0.5f, {"Dash"}},
      {"pendulum, met by the front sensor", "Kit/Moves/Pendulum", {0, 6}, false, {0, 3}, {0, 0}, 2, {}},
      {"candle, jumped up at", "Kit/Moves/Candle", {0, 3}, true, {0, 1.5f}, {0, 6}, 0.5f, {"head Candle"}},
      {"pendulum, swinging into the head", "Kit/Moves/Pendulum", {0, 6}, true, {0, 3}, {0, 0}, 2, {"head pendulum"}},
      {"ledge, head", "Kit/Moves/Ledge", {0, 1}, true, {0, -0.5f}, {0, 6}, 0.6f, {}},
      {"climbable wall, head", "Kit/Moves/ClimbWall", {0, 2.5f}, true, {0, -0.5f}, {0, 6}, 1.2f, {}},
      {"monkey bars, head", "Kit/Moves/MonkeyWall", {0, 3}, true, {0, 1}, {0, 6}, 0.6f, {}},
      {"dash tunnel roof, head", "Kit/Moves/DashTunnel", {0, 0}, true, {0, 0.5f}, {0, 6}, 0.6f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Fresh(c.name);
    Place(c.prefab, c.at);
    // The sensor on its own, moved by a kinematic body.
    const Vector2 offset = c.head ? layout.head : layout.front;
    Probe p = MakeProbe(c.sensor - offset, c.head ? kHead : kFront);
    Listen(p);
    p.rb->SetVelocity(c.velocity);
    Frames(static_cast<int>(std::lround(c.seconds / kMovesKitFrame)));
    EXPECT_EQ(p.events, c.expected);
    if (p.grabbed) {
      EXPECT_NE(p.grabbed->name().find("pendulum"), std::string::npos);
      EXPECT_NE(p.grabbed->GetComponent<Rigidbody2D>(), nullptr) << "the runner swings the handle's own body";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0) << log.Dump();
  }
}

TEST_F(MovesKitTest, AWalkIntoTheTunnelSlidesUnderTheWholeRoofAndComesOutClear) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "running right" : "running left");
    LogCapture log;
    Fresh(right ? "right" : "left");
    Floor();
    Place("Kit/Moves/DashTunnel", {0, 0});
    const float dir = right ? 1.0f : -1.0f;
    StickmanCtrl* r = PlaceRunner({-5 * dir, 0}, right);
    ASSERT_NE(r, nullptr);
    r->OnControllMove(dir);
    ASSERT_TRUE(Until(2, [&] { return Anim(r) == "Dutch"; })) << "the slide starts at the mouth";
    EXPECT_NEAR(std::fabs(r->Body()->velocity().x), 0, 0.01f) << "held still for the slide";
    const float startX = FeetAt(r).x;
    EXPECT_LT(startX * dir + layout.bodySize.x / 2, -2.1f + 0.6f)
        << "the slide starts before the body reaches the low ceiling 0.6 inside the mouth";

    ASSERT_TRUE(Until(2, [&] { return r->MyState() == State::Idle; }));
    const Vector3 out = FeetAt(r);
    EXPECT_GT(out.x * dir, 2.1f - 0.3f) << "out of the far mouth";
    const Vector2 centre{out.x + layout.bodyOffset.x, out.y + layout.bodyOffset.y + 0.02f};
    EXPECT_EQ(Physics2D::OverlapBox(centre, layout.bodySize - Vector2(0.02f, 0.04f), 0, kGroundMask), nullptr)
        << "the body comes out clear of the roof";
    Frames(30);
    EXPECT_EQ(r->MyState(), State::Idle) << "the dash stopped the run; no second slide";
    EXPECT_NEAR(FeetAt(r).y, 0.0f, 0.02f) << "standing on the floor";
    EXPECT_NEAR(FeetAt(r).x, out.x, 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0) << log.Dump();
  }
}

// The runner jumps straight up from under the candle: the head sensor grabs
// it, and the pull-up puts the runner on the shelf, which the feet then report
// as one landing and no take-off.
TEST_F(MovesKitTest, AJumpUnderTheCandleShelfGrabsTheCandleAndPullsUpOntoTheShelf) {
  const float shelfTop = 3;
  for (float x : {0.0f, -0.6f, 0.6f}) {
    SCOPED_TRACE("jumping at x " + std::to_string(x));
    Fresh("candle");
    Floor();
    Place("Kit/Moves/Candle", {0, shelfTop});
    StickmanCtrl* r = PlaceRunner({x, 0}, true);
    ASSERT_NE(r, nullptr);
    int lands = 0, exits = 0;
    FeetOf(r)->OnSetEvent(
        [&] {
          ++lands;
          r->OnHitGround();
        },
        [&] {
          ++exits;
          r->OnExitGround();
        });
    r->OnClickJump();
    ASSERT_TRUE(Until(1, [&] { return Anim(r) == "Hanging"; })) << "the candle is grabbed";
    EXPECT_EQ(r->MyState(), State::WallJump);

    ASSERT_TRUE(Until(3, [&] { return r->MyState() == State::Idle; })) << "the pull-up ends";
    const float after = FeetAt(r).y;
    EXPECT_GE(after, shelfTop - 0.01f) << "not sunk into the shelf";
    EXPECT_LE(after, shelfTop + 0.3f) << "a short drop at most";
    lands = exits = 0;
    Frames(60);
    EXPECT_NEAR(FeetAt(r).y, shelfTop, 0.02f) << "standing on the shelf";
    EXPECT_EQ(lands, 1);
    EXPECT_EQ(exits, 0) << "no take-off reported while it stands there";
    EXPECT_EQ(r->MyState(), State::Idle);
  }
}

TEST_F(MovesKitTest, MonkeyBarsCarryAHangingRunnerToTheirFarEnd) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "going right" : "going left");
    const float dir = right ? 1.0f : -1.0f;
    Fresh("bars");
    Floor();
    Place("Kit/Moves/MonkeyWall", {0, 3});
    StickmanCtrl* r = PlaceRunner({-2.5f * dir, 0}, right);
    ASSERT_NE(r, nullptr);
    r->OnClickJump();
    ASSERT_TRUE(Until(1, [&] { return Anim(r) == "Monkey_climb_idle"; })) << "the bars are grabbed";
    float farthest = FeetAt(r).x * dir;
    float lowest = FeetAt(r).y;
    ASSERT_TRUE(Until(6, [&] {
      farthest = std::max(farthest, FeetAt(r).x * dir);
      lowest = std::min(lowest, FeetAt(r).y);
      return !r->Body()->isKinematic();
    })) << "the jump-off comes";
    EXPECT_NEAR(farthest, 2.5f, 0.01f) << "at the far end of the 6-unit bars";
    EXPECT_GT(lowest, 0.5f) << "hanging, well above the floor";
    ASSERT_TRUE(Until(2, [&] { return r->MyState() == State::Idle; }));
    EXPECT_GT(FeetAt(r).x * dir, 2.5f) << "jumped off forward";
    EXPECT_NEAR(FeetAt(r).y, 0, 0.02f) << "down on the floor";
  }
}

TEST_F(MovesKitTest, TheClimbUpTheClimbableWallEndsOnItsTop) {
  const float face = -0.5f, top = 5;
  // Walk-ins from starts a fraction of a physics step apart, so the sensor
  // meets the wall at every depth a step can leave it at.
  for (int i = 0; i < 6; ++i) {
    const float start = -3.0f - 0.02f * static_cast<float>(i);
    SCOPED_TRACE("from x " + std::to_string(start));
    Fresh("climb");
    Floor();
    Place("Kit/Moves/ClimbWall", {0, 2.5f});
    StickmanCtrl* r = PlaceRunner({start, 0}, true);
    ASSERT_NE(r, nullptr);
    r->OnControllMove(1);
    ASSERT_TRUE(Until(2, [&] { return Anim(r) == "Climb_ladder"; })) << "the climb starts";
    r->OnStop();  // the player lets go once the runner climbs
    float highestFront = 0;
    ASSERT_TRUE(Until(4, [&] {
      highestFront = std::max(highestFront, r->GetComponentInChildren<WallJump>()->transform()->position().y);
      return Anim(r) != "Climb_ladder";
    }));
    EXPECT_GT(highestFront, top) << "the front sensor passed the top";
    EXPECT_LT(highestFront, top + 0.2f);
    ASSERT_TRUE(Until(3, [&] { return r->MyState() == State::Idle; })) << "it lands";
    EXPECT_NEAR(FeetAt(r).y, top, 0.1f) << "on the top of the wall";
    EXPECT_GT(FeetAt(r).x, face);
    EXPECT_LT(FeetAt(r).x, face + 1);
  }
}

// The kit pendulum hanging at rest over the runner: a jump grabs its handle
// with the head sensor, pushes swing it with the runner on it, and a jump
// lets go; the runner lands and can grab again.
TEST_F(MovesKitTest, AJumpUnderThePendulumGrabsItAPushSwingsItAJumpLetsGo) {
  LogCapture log;
  Floor();
  world->BeginBuild();
  GameObject* pendulum = Place("Kit/Moves/Pendulum", {0, 6});
  ASSERT_NE(pendulum, nullptr);
  Transform* handle = pendulum->transform()->Find("pendulum");
  ASSERT_NE(handle, nullptr);
  handle->SetLocalPosition({0, -3, 0});
  handle->SetLocalEulerAngles({0, 0, 0});
  world->EndBuild();
  StickmanCtrl* r = PlaceRunner({0, 0}, true);
  ASSERT_NE(r, nullptr);
  auto* head = r->GetComponentInChildren<TopCheck>();

  r->OnClickJump();
  ASSERT_TRUE(Until(1, [&] { return r->IsPendulum(); })) << "the head sensor grabs the handle";
  EXPECT_EQ(r->transform()->parent(), handle);
  EXPECT_EQ(Anim(r), "Hanging");
  const Vector3 hangAt = r->transform()->localPosition();

  float farthest = 0;
  for (int push = 0; push < 3; ++push) {
    r->OnControllMove(1);
    Frames(20);
    r->OnStop();
    Frames(20);
  }
  ASSERT_TRUE(Until(3, [&] {
    farthest = std::max(farthest, FeetAt(r).x);
    return farthest > 1.0f;
  })) << "the pushes swing it, the runner with it";
  const Vector3 held = r->transform()->localPosition();
  EXPECT_NEAR(std::hypot(held.x - hangAt.x, held.y - hangAt.y), 0, 1e-3f) << "held where it grabbed";
  EXPECT_EQ(r->MyState(), State::WallJump);

  EXPECT_GT(std::fabs(handle->eulerAngles().z), 5) << "the handle has turned";
  r->OnClickJump();
  EXPECT_FALSE(r->IsPendulum());
  EXPECT_EQ(r->transform()->parent(), nullptr);
  EXPECT_NEAR(r->transform()->eulerAngles().z, 0, 1e-3f) << "it lets go standing upright";
  EXPECT_FALSE(head->gameObject()->activeSelf()) << "no grab before the next landing";
  ASSERT_TRUE(Until(3, [&] { return r->MyState() == State::Idle; })) << "it lands";
  EXPECT_TRUE(head->gameObject()->activeSelf());
  Frames(10);
  EXPECT_NEAR(FeetAt(r).y, 0, 0.05f) << "on the floor";
  EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0) << log.Dump();
}

// The kit's cart with the runner prefab standing on its bed: the rider's
// weight must not pin it to the rail (a cart that only moved empty left the
// runner stranded over the pikes), it carries the runner out and back, and
// the runner stays on the bed all the way.
TEST_F(MovesKitTest, TheCartCarriesTheRunnerOutAndBackOnItsBed) {
  LogCapture log;
  Fresh("cart");
  Floor();
  GameObject* cart = Place("Kit/Cart", {0, -0.2f});
  ASSERT_NE(cart, nullptr);
  // Its shuttle starts once the runner has grown and landed on the bed.
  auto* shuttle = cart->GetComponent<Animator>();
  ASSERT_NE(shuttle, nullptr);
  shuttle->SetEnabled(false);
  StickmanCtrl* r = PlaceRunner({0, 1.2f}, true);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->transform()->parent(), nullptr) << "landed on the bed, riding it";
  shuttle->SetEnabled(true);
  auto onBed = [&] {
    return std::fabs(FeetAt(r).x - cart->transform()->position().x) < 1.0f && FeetAt(r).y > 0.9f;
  };
  float farthest = 0;
  bool stayed = true;
  for (int i = 0; i < 180; ++i) {  // the drive right and its coast
    Frames(1);
    farthest = std::max(farthest, cart->transform()->position().x);
    stayed = stayed && onBed();
  }
  EXPECT_GT(farthest, 5.0f) << "driven right with the rider on board";
  float back = farthest;
  for (int i = 0; i < 180; ++i) {  // the drive back
    Frames(1);
    back = std::min(back, cart->transform()->position().x);
    stayed = stayed && onBed();
  }
  EXPECT_LT(back, 1.0f) << "and back toward its start";
  EXPECT_TRUE(stayed) << "the runner rode on the bed the whole way";
  EXPECT_EQ(log.Count(LogLevel::Error, {}), 0) << log.Dump();
}
