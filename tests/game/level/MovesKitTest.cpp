// The level objects of the runner's moves (content/prefabs/Kit/Moves), met by
// a probe laid out like the runner prefab: its front and head sensors read
// each object as the kind it is meant to be; a walk into the dash tunnel
// starts a slide that finds the roof all the way through and ends clear of
// it; a jump under the candle shelf grabs the candle and the pull-up lands on
// the shelf without a false take-off; the monkey bars carry a hanging runner
// to their far end; and the climb up the climbable wall ends on its top.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "game/GameTypes.h"
#include "game/flow/Enums.h"
#include "game/player/GroundCheck.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"
#include "tests/engine/services/LogCapture.h"

void RegisterPhysicsComponents();
void RegisterRenderComponents();

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroundMask = 256;
constexpr int kSensorLayer = 13;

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

// A runner stand-in: the body and the sensors where the prefab has them,
// with the sensors' events written down.
struct Probe {
  GameObject* go = nullptr;
  Rigidbody2D* rb = nullptr;
  BoxCollider2D* box = nullptr;
  Transform* figure = nullptr;
  WallJump* front = nullptr;
  TopCheck* head = nullptr;
  GroundCheck* feet = nullptr;
  Transform* stop = nullptr;
  std::vector<std::string> events;
  GameObject* grabbed = nullptr;
  int lands = 0, exits = 0;

  Vector3 Feet() const { return go->transform()->position(); }
  float Facing() const { return figure->right().x >= 0 ? 1.0f : -1.0f; }
  Vector2 FrontAt() const { return {front->transform()->position().x, front->transform()->position().y}; }
};

class MovesKitTest : public ::testing::Test {
 protected:
  MovesKitTest() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterGameTypes();
    settings.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    previous = ProjectSettings::Current();
    ProjectSettings::SetCurrent(settings);
    layout = ReadRunnerLayout();
    world = std::make_unique<World>();
    world->ResetActiveScene("Kit");
    physics = std::make_unique<PhysicsSystem>(*world, settings);
    slippery.SetFriction(0);  // the runner's body material
  }
  ~MovesKitTest() override {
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

  enum Parts { kFront = 1, kHead = 2, kFeet = 4, kBody = 8, kAll = 15 };
  // Feet at `at`. Kinematic probes move only by their velocity.
  Probe MakeProbe(Vector2 at, bool right, bool kinematic, int parts) {
    Probe p;
    world->BeginBuild();
    p.go = GameObject::Create("Probe");
    p.go->transform()->SetPosition({at.x, at.y, 0});
    p.rb = p.go->AddComponent<Rigidbody2D>();
    p.rb->SetGravityScale(kinematic ? 0 : layout.gravityScale);
    p.rb->SetFreezeRotation(true);
    if (kinematic) p.rb->SetBodyType(RigidbodyType2D::Kinematic);
    if (parts & kBody) {
      p.box = p.go->AddComponent<BoxCollider2D>();
      p.box->SetSize(layout.bodySize);
      p.box->SetOffset(layout.bodyOffset);
      p.box->SetSharedMaterial(&slippery);
    }
    p.figure = GameObject::Create("Figure", p.go->transform())->transform();
    if (!right) p.figure->SetLocalEulerAngles({0, 180, 0});
    if (parts & kFront) p.front = Sensor<WallJump>("WallCheck", p.figure, layout.front, layout.frontRadius);
    if (parts & kHead) p.head = Sensor<TopCheck>("TopCheck", p.go->transform(), layout.head, layout.headRadius);
    if (parts & kFeet) p.feet = Sensor<GroundCheck>("GroundCheck", p.go->transform(), layout.feet, layout.feetRadius);
    p.stop = GameObject::Create("StopWall", p.figure)->transform();
    p.stop->SetLocalPosition({layout.stop.x, layout.stop.y, 0});
    world->EndBuild();
    return p;
  }
  template <class S>
  S* Sensor(const char* name, Transform* parent, Vector2 local, float radius) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(kSensorLayer);
    go->transform()->SetLocalPosition({local.x, local.y, 0});
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(true);
    return go->AddComponent<S>();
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
    if (p.feet) p.feet->OnSetEvent([self] { ++self->lands; }, [self] { ++self->exits; });
  }
  // The runner's move start: held still, out of physics' way.
  static void Hold(Probe& p) {
    p.rb->SetVelocity({0, 0});
    p.rb->SetBodyType(RigidbodyType2D::Kinematic);
    if (p.box) p.box->SetEnabled(false);
    if (p.feet) p.feet->gameObject()->SetActive(false);
  }
  static void Release(Probe& p) {
    if (p.feet) p.feet->gameObject()->SetActive(true);
    if (p.box) p.box->SetEnabled(true);
    p.rb->SetBodyType(RigidbodyType2D::Dynamic);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kFrame);
  }
  // Runs frames until the probe has an event (or `seconds` pass), keeping a
  // walk going at `walk` units per second.
  bool RunUntilEvent(Probe& p, float seconds, float walk = 0) {
    for (int i = 0; i < std::lround(seconds / kFrame) && p.events.empty(); ++i) {
      if (walk != 0) p.rb->SetVelocity({walk, p.rb->velocity().y});
      world->Tick(kFrame);
    }
    return !p.events.empty();
  }

  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  ProjectSettings settings;
  ProjectSettings previous;
  RunnerLayout layout;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsSystem> physics;
  PhysicsMaterial2D slippery;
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
    Probe p = MakeProbe(c.sensor - offset, true, true, c.head ? kHead : kFront);
    Listen(p);
    p.rb->SetVelocity(c.velocity);
    Frames(static_cast<int>(std::lround(c.seconds / kFrame)));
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
    Fresh(right ? "right" : "left");
    Floor();
    Place("Kit/Moves/DashTunnel", {0, 0});
    const float dir = right ? 1.0f : -1.0f;
    Probe p = MakeProbe({-5 * dir, 0}, right, false, kAll);
    Listen(p);
    Frames(30);  // settle on the floor
    p.events.clear();
    ASSERT_TRUE(RunUntilEvent(p, 2, 5.25f * dir));
    ASSERT_EQ(p.events, std::vector<std::string>{"Dash"});
    EXPECT_NEAR(std::fabs(p.rb->velocity().x), 5.25f, 0.01f) << "the body has not hit the tunnel before the slide";

    // The slide: on while the roof is above the stop point, then back to physics.
    Hold(p);
    p.front->gameObject()->SetActive(false);
    int frames = 0;
    bool roof = true;
    while (roof && frames < 200) {
      const Vector3 s = p.stop->position();
      roof = Physics2D::OverlapPoint({s.x, s.y + 1}, kGroundMask) != nullptr;
      if (frames == 0) {
        EXPECT_TRUE(roof) << "the roof is found from the first frame";
      }
      p.go->transform()->Translate({dir * 10 * kFrame, 0, 0});
      Frames(1);
      ++frames;
    }
    EXPECT_GT(frames, 20) << "it slid the whole way";
    const Vector3 out = p.Feet();
    EXPECT_GT(out.x * dir, 2.1f - 0.3f) << "out of the mouth";
    const Vector2 centre{out.x + layout.bodyOffset.x, out.y + layout.bodyOffset.y + 0.02f};
    EXPECT_EQ(Physics2D::OverlapBox(centre, layout.bodySize - Vector2(0.02f, 0.04f), 0, kGroundMask), nullptr)
        << "the body comes out clear of the roof";
    Release(p);
    p.front->gameObject()->SetActive(true);
    p.rb->SetVelocity({0, 0});
    Frames(30);
    EXPECT_NEAR(p.Feet().y, 0.0f, 0.02f) << "standing on the floor";
    EXPECT_NEAR(p.Feet().x, out.x, 0.02f);
    EXPECT_TRUE(p.events.size() == 1) << "no new event at the exit";
  }
}

TEST_F(MovesKitTest, AJumpUnderTheCandleShelfGrabsTheCandleAndPullsUpOntoTheShelf) {
  struct Case {
    float x;     // where it jumps, from the candle
    float jump;  // take-off speed, units per second
  };
  const Case cases[] = {{0, 12}, {-0.6f, 12}, {0.6f, 12}, {0, 9.5f}};
  const float shelfTop = 3;
  for (Case c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", jump " + std::to_string(c.jump));
    Fresh("candle");
    Floor();
    Place("Kit/Moves/Candle", {0, shelfTop});
    Probe p = MakeProbe({c.x, 0}, true, false, kAll);
    Listen(p);
    Frames(30);
    p.events.clear();
    p.rb->SetVelocity({0, c.jump});
    ASSERT_TRUE(RunUntilEvent(p, 1));
    ASSERT_EQ(p.events, std::vector<std::string>{"head Candle"});
    Hold(p);
    p.front->gameObject()->SetActive(false);
    Frames(30);  // hanging
    // The pull-up: back in physics and 1.8 higher in one step.
    Release(p);
    p.front->gameObject()->SetActive(true);
    p.go->transform()->Translate({0, 1.8f, 0});
    const float after = p.Feet().y;
    EXPECT_GE(after, shelfTop - 0.01f) << "not sunk into the shelf";
    EXPECT_LE(after, shelfTop + 0.3f) << "a short drop at most";
    p.lands = p.exits = 0;
    Frames(60);
    EXPECT_NEAR(p.Feet().y, shelfTop, 0.02f) << "standing on the shelf";
    EXPECT_EQ(p.lands, 1);
    EXPECT_EQ(p.exits, 0) << "no take-off reported while it stands there";
    EXPECT_TRUE(p.feet->OnGround());
  }
}

TEST_F(MovesKitTest, MonkeyBarsCarryAHangingRunnerToTheirFarEnd) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "going right" : "going left");
    const float dir = right ? 1.0f : -1.0f;
    Fresh("bars");
    Floor();
    Place("Kit/Moves/MonkeyWall", {0, 3});
    Probe p = MakeProbe({-2.5f * dir, 0}, right, false, kAll);
    Listen(p);
    Frames(30);
    p.events.clear();
    p.rb->SetVelocity({0, 12});
    ASSERT_TRUE(RunUntilEvent(p, 1));
    ASSERT_EQ(p.events, std::vector<std::string>{"Monkey"});
    Hold(p);
    p.front->gameObject()->SetActive(false);
    // Hand over hand while there is a bar within 0.5 of the point one ahead.
    int steps = 0;
    while (steps < 20) {
      const Vector2 ahead = p.FrontAt() + Vector2(p.Facing(), 0);
      if (!Physics2D::OverlapCircle(ahead, 0.5f, kGroundMask)) break;
      p.go->transform()->Translate({dir, 0, 0});
      Frames(30);
      ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(p.Feet().x, 2.5f * dir, 0.01f) << "at the far end of the 6-unit bars";
    EXPECT_GT(p.Feet().y, 0.5f) << "still hanging, well above the floor";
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
    Probe p = MakeProbe({start, 0}, true, false, kAll);
    Listen(p);
    Frames(30);
    p.events.clear();
    ASSERT_TRUE(RunUntilEvent(p, 2, 5.25f));
    ASSERT_EQ(p.events, std::vector<std::string>{"Climb"});
    Hold(p);
    // Up at 3 units per second while the front sensor touches the wall.
    int frames = 0;
    while (Physics2D::OverlapCircle(p.FrontAt(), 0.1f, kGroundMask) && frames < 300) {
      p.go->transform()->Translate({0, 3 * kFrame, 0});
      Frames(1);
      ++frames;
    }
    EXPECT_GT(p.FrontAt().y, top);
    EXPECT_LT(p.FrontAt().y, top + 0.2f);
    // Off the top: up and slightly forward (720 along (0, 1) + 0.06 ahead).
    p.rb->SetBodyType(RigidbodyType2D::Dynamic);
    p.rb->AddForce(glm::normalize(Vector2(0.06f, 1)) * 720.0f);
    Frames(18);  // 0.3 s before the body and feet come back
    Release(p);
    p.lands = 0;
    Vector3 landed{0, 0, 0};
    for (int f = 0; f < 120 && p.lands == 0; ++f) {
      Frames(1);
      landed = p.Feet();
    }
    ASSERT_EQ(p.lands, 1);
    EXPECT_NEAR(landed.y, top, 0.1f);
    EXPECT_GT(landed.x, face);
    EXPECT_LT(landed.x, face + 1);
  }
}
