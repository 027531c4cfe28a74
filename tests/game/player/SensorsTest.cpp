// The runner's four sensors on their own: the feet sensor's landing and
// take-off callbacks (twice for one take-off, silent while switched off), the
// stand sensor's ground-only test, the front sensor's kinds of wall and its
// ledge test, and the head sensor's candles and pendulums.
#include <gtest/gtest.h>

#include "game/player/RegisteredCall.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
class SensorTest : public RunnerTest {
 protected:
  // A bare sensor body: a dynamic point that carries the sensor child.
  GameObject* Carrier(Vector2 at, float gravity = 0) {
    GameObject* go = GameObject::Create("Carrier");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(gravity);
    return go;
  }
};

// A little lift registered under a test-only name: what the front sensor and
// RegisteredCall reach by name.
class TestLift : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TestLift>& b) {
    b.Field("Paused", &TestLift::Paused).Operation("OnStop", &TestLift::OnStop);
  }
  void OnStop() { ++stops; Paused = true; }
  bool Paused = false;
  int stops = 0;
};
}  // namespace

TEST_F(SensorTest, FeetRaiseLandingOnceAndTakeOffOnce) {
  Floor();
  GameObject* body = Carrier({0, 1.0f}, 1.0f);
  GroundCheck* g = Sensor<GroundCheck>("Feet", body->transform(), {0, 0}, 0.1f);
  int landed = 0, left = 0;
  g->OnSetEvent([&] { ++landed; }, [&] { ++left; });
  body->AddComponent<CircleCollider2D>()->SetRadius(0.05f);

  Seconds(1.0f);
  EXPECT_TRUE(g->OnGround());
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(left, 0);

  // Lifted clear of the ground by hand: the circle test turns false.
  body->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  body->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  body->transform()->SetPosition({0, 3, 0});
  Frames(3);
  EXPECT_FALSE(g->OnGround());
  EXPECT_EQ(landed, 1);
  // The test turning false, and the remembered ground leaving the trigger:
  // one take-off, two exit callbacks.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(g->CacheGround()->name(), "Ground");
}

TEST_F(SensorTest, FeetCountObstaclesAsGroundButNotOtherLayers) {
  struct Case {
    int layer;
    bool ground;
  };
  for (Case c : {Case{kGround, true}, Case{kObstacle, true}, Case{0, false}, Case{12, false}}) {
    world->ResetActiveScene("Case");
    Block("Under", {0, -0.5f}, {2, 1}, "Untagged", c.layer);
    GameObject* body = Carrier({0, 0.05f});
    GroundCheck* g = Sensor<GroundCheck>("Feet", body->transform(), {0, 0}, 0.1f);
    Frames(3);
    EXPECT_EQ(g->OnGround(), c.ground) << "layer " << c.layer;
  }
}

TEST_F(SensorTest, SettingTheSameValueRaisesNothing) {
  GameObject* body = Carrier({0, 5});
  GroundCheck* g = Sensor<GroundCheck>("Feet", body->transform(), {0, 0}, 0.1f);
  int landed = 0, left = 0;
  g->OnSetEvent([&] { ++landed; }, [&] { ++left; });
  g->SetOnGround(false);
  EXPECT_EQ(left, 0);
  g->SetOnGround(true);
  g->SetOnGround(true);
  EXPECT_EQ(landed, 1);
  // Without callbacks a change is stored and nothing is called.
  g->OnSetEvent({}, {});
  g->SetOnGround(false);
  EXPECT_FALSE(g->OnGround());
}

TEST_F(SensorTest, SwitchedOffFeetKeepTheirStateAndReportOnlyAChange) {
  Floor();
  GameObject* body = Carrier({0, 0.05f});
  GroundCheck* g = Sensor<GroundCheck>("Feet", body->transform(), {0, 0}, 0.1f);
  int landed = 0, left = 0;
  g->OnSetEvent([&] { ++landed; }, [&] { ++left; });
  Frames(3);
  ASSERT_EQ(landed, 1);

  g->gameObject()->SetActive(false);
  body->transform()->SetPosition({0, 4, 0});
  Frames(5);
  EXPECT_TRUE(g->OnGround()) << "no test while off";
  EXPECT_EQ(left, 0);

  // Back on the ground before it is switched on: nothing changed, nothing raised.
  body->transform()->SetPosition({0, 0.05f, 0});
  Frames(2);
  g->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(left, 0);

  // Switched off on the ground, switched on in the air: one take-off.
  g->gameObject()->SetActive(false);
  body->transform()->SetPosition({0, 4, 0});
  Frames(2);
  g->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(g->OnGround());
}

TEST_F(SensorTest, StandSensorFindsOnlyTheGroundLayer) {
  Block("Obstacle", {-2, -0.5f}, {1, 1}, "Untagged", kObstacle);
  Block("Ground", {2, -0.5f}, {1, 1});
  StandCheck* s = Sensor<StandCheck>("Stand", nullptr, {-2, 0.05f}, 0);
  EXPECT_FALSE(s->OnGround());
  s->transform()->SetPosition({2, 0.05f, 0});
  EXPECT_TRUE(s->OnGround());
  s->transform()->SetPosition({2, 0.2f, 0});
  EXPECT_FALSE(s->OnGround()) << "0.2 above the top is beyond the 0.1 circle";
}

TEST_F(SensorTest, FrontSensorTellsTheKindOfWall) {
  struct Case {
    const char* name;
    const char* tag;
    float top;  // world y of the wall's top edge; the sensor sits at y = 1
    int raised;  // WallType, or -1 for none
  };
  const Case cases[] = {
      {"Wall", "Ground", 1.1f, static_cast<int>(WallType::Ground)},   // a ledge just above the sensor
      {"Wall", "Ground", 1.25f, -1},                                  // more than 0.2 above: push against it
      {"ClimbWall (2)", "Ground", 9.0f, static_cast<int>(WallType::Climb)},
      {"MonkeyWall", "Ground", 9.0f, static_cast<int>(WallType::Monkey)},
      {"Candle", "Ground", 1.1f, -1},
      {"pendulum handle", "Ground", 1.1f, -1},
      {"Tunnel", "Dash", 9.0f, static_cast<int>(WallType::Dash)},
      {"Crate", "Untagged", 1.1f, -1},
  };
  for (const Case& c : cases) {
    world->ResetActiveScene("Case");
    // A wall from y = 0 up to c.top, 1 unit to the right.
    Block(c.name, {1.0f, c.top / 2}, {1, c.top}, c.tag, kGround);
    GameObject* body = Carrier({0, 1});
    WallJump* w = Sensor<WallJump>("Front", body->transform(), {0, 0}, 0.12f);
    std::vector<WallType> got;
    w->OnSetEvent([&](WallType t) { got.push_back(t); });
    Frames(2);
    body->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    Frames(10);
    if (c.raised < 0) {
      EXPECT_TRUE(got.empty()) << c.name << " top " << c.top;
    } else {
      ASSERT_EQ(got.size(), 1u) << c.name << " top " << c.top;
      EXPECT_EQ(static_cast<int>(got[0]), c.raised) << c.name;
    }
  }
}

TEST_F(SensorTest, LedgeTopCountsTheColliderOffsetAndHeight) {
  GameObject* wall = Block("Wall", {0, 2}, {1, 2});
  auto* box = wall->GetComponent<BoxCollider2D>();
  box->SetOffset({0, 0.5f});
  EXPECT_FLOAT_EQ(WallJump::TopOf(box), 2 + 0.5f + 1);
  // Not a box: the top of its world box, no crash.
  GameObject* round = GameObject::Create("Round");
  round->transform()->SetPosition({0, 1, 0});
  auto* circle = round->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);
  EXPECT_NEAR(WallJump::TopOf(circle), 1.5f, 1e-4f);
}

TEST_F(SensorTest, FrontSensorPausesALiftItMeetsByName) {
  TypeRegistry::Global().RegisterModule("sensor-test", [](TypeRegistry& r) { r.RegisterComponent<TestLift>("SensorTestLift"); });
  GameObject* lift = GameObject::Create("Lift");
  auto* l = lift->AddComponent<TestLift>();
  EXPECT_EQ(RegisteredCall::Find(lift, "SensorTestLift"), l);
  EXPECT_EQ(RegisteredCall::Find(lift, "NoSuchClass"), nullptr);
  EXPECT_TRUE(RegisteredCall::Call(l, "OnStop"));
  EXPECT_FALSE(RegisteredCall::Call(l, "OnFly"));
  EXPECT_EQ(l->stops, 1);
  const Value paused = RegisteredCall::Get(l, "Paused");
  EXPECT_TRUE(paused.kind == ValueKind::Bool && paused.boolean);
  EXPECT_TRUE(RegisteredCall::Get(l, "Nothing").isNone());

  // A "platform" without any lift class on it is bumped into without a call.
  Block("platform (3)", {1, 0}, {1, 2});
  GameObject* body = Carrier({0, 0.9f});
  WallJump* w = Sensor<WallJump>("Front", body->transform(), {0, 0}, 0.12f);
  int raised = 0;
  w->OnSetEvent([&](WallType) { ++raised; });
  body->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(10);
  EXPECT_EQ(raised, 1) << "a ledge just below the sensor";
}

TEST_F(SensorTest, HeadSensorGrabsCandlesAndPendulums) {
  struct Case {
    const char* name;
    const char* tag;
    bool candle, pendulum;
  };
  for (Case c : {Case{"Candle (1)", "Ground", true, false}, Case{"pendulum", "Ground", false, true},
                 Case{"Bar", "Ground", false, false}, Case{"Candle", "Untagged", false, false}}) {
    world->ResetActiveScene("Case");
    GameObject* thing = Block(c.name, {0, 2}, {0.5f, 0.5f}, c.tag);
    GameObject* body = Carrier({0, 0});
    TopCheck* t = Sensor<TopCheck>("Head", body->transform(), {0, 0}, 0.12f);
    int candles = 0;
    GameObject* held = nullptr;
    t->OnSetEvent([&](WallType type) { candles += type == WallType::Candle; }, [&](GameObject* g) { held = g; });
    Frames(2);
    body->GetComponent<Rigidbody2D>()->SetVelocity({0, 10});
    Frames(12);
    EXPECT_EQ(candles, c.candle ? 1 : 0) << c.name;
    EXPECT_EQ(held, c.pendulum ? thing : nullptr) << c.name;
  }
}
