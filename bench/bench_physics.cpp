// The cost of one game frame with physics (World::Tick with behaviours, a
// routine, the physics step, contacts; no rendering) next to the same bodies
// in a bare Box2D world stepped alone. Boxes stand in a row on a ground;
// every other one is kicked up now and then, so some sleep while others fly,
// land and report collisions. The counter `vs_box2d` is frame time ÷ bare
// step time; the goal is 1.3 or less at 1,000 bodies, 1.25 at 5,000.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kKickPeriod = 100;  // steps between two kicks of one box
constexpr float kKick = 5.0f;     // upward impulse on a unit mass
constexpr float kBoxSize = 0.5f;
constexpr float kSpacing = 1.0f;

bool Kicks(int index, int64_t step) { return index % 2 == 0 && (step + index) % kKickPeriod == 0; }
float ColumnX(int index) { return static_cast<float>(index) * kSpacing; }
float GroundWidth(int n) { return static_cast<float>(n) * kSpacing + 4.0f; }

// A crate that is kicked on its schedule and counts its landings.
class Crate : public Behaviour {
 public:
  int index = 0;
  int landings = 0;
  Rigidbody2D* body = nullptr;
  int64_t* step = nullptr;
  void Awake() override { body = GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override {
    if (Kicks(index, *step)) body->AddForce({0, kKick}, ForceMode2D::Impulse);
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (c.gameObject->CompareTag("Ground")) ++landings;
  }
};

// Counts the steps for the crates and runs a routine, like a level's timers.
class Clock : public Behaviour {
 public:
  int64_t step = 0;
  int ticks = 0;
  void Start() override { StartCoroutine(IETick()); }
  void FixedUpdate() override { ++step; }
  Routine IETick() {
    for (;;) {
      ++ticks;
      co_await WaitForSeconds(0.25f);
    }
  }
};

struct GameScene {
  World world;
  std::unique_ptr<PhysicsSystem> physics;
  Clock* clock = nullptr;

  explicit GameScene(int n) {
    Debug::SetQuiet(true);
    world.ResetActiveScene("Bench");
    ProjectSettings settings;
    settings.layers[8] = "Ground";
    physics = std::make_unique<PhysicsSystem>(world, settings);
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(8);
    ground->transform()->SetPosition({GroundWidth(n) * 0.5f - 2.0f, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({GroundWidth(n), 1});
    clock = GameObject::Create("Clock")->AddComponent<Clock>();
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Crate");
      go->transform()->SetPosition({ColumnX(i), kBoxSize * 0.5f + 0.02f, 0});
      go->AddComponent<BoxCollider2D>()->SetSize({kBoxSize, kBoxSize});
      go->AddComponent<Rigidbody2D>();
      Crate* crate = go->AddComponent<Crate>();
      crate->index = i;
      crate->step = &clock->step;
    }
  }
  ~GameScene() {
    physics.reset();
    Debug::SetQuiet(false);
  }
  void Frame() { world.Tick(kStep); }
};

// The same bodies and kicks with nothing but Box2D.
struct BareScene {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> boxes;
  int64_t step = 0;

  explicit BareScene(int n) {
    b2BodyDef gd;
    gd.position.Set(GroundWidth(n) * 0.5f - 2.0f, -0.5f);
    b2PolygonShape gs;
    gs.SetAsBox(GroundWidth(n) * 0.5f, 0.5f);
    world.CreateBody(&gd)->CreateFixture(&gs, 0.0f);
    b2PolygonShape bs;
    bs.SetAsBox(kBoxSize * 0.5f, kBoxSize * 0.5f);
    for (int i = 0; i < n; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(ColumnX(i), kBoxSize * 0.5f + 0.02f);
      bd.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&bd);
      b2FixtureDef fd;
      fd.shape = &bs;
      fd.density = 1.0f / (kBoxSize * kBoxSize);  // unit mass, like the game's default
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
      boxes.push_back(b);
    }
  }
  void Step() {
    ++step;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (Kicks(static_cast<int>(i), step)) boxes[i]->ApplyLinearImpulseToCenter(b2Vec2(0.0f, kKick), true);
    world.Step(kStep, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations);
  }
  int Awake() const {
    int awake = 0;
    for (b2Body* b : boxes) awake += b->IsAwake() ? 1 : 0;
    return awake;
  }
};

// Settles both scenes into the steady mix of sleeping and flying boxes.
constexpr int kWarmUpSteps = 3 * kKickPeriod;

void BM_PhysicsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameScene game(n);
  BareScene bare(n);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    game.Frame();
    bare.Step();
  }
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, bareSeconds = 0;
  int awake = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    game.Frame();
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    double frame = std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += frame;
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    awake += bare.Awake();
    state.SetIterationTime(frame);
  }
  double iterations = static_cast<double>(state.iterations());
  state.counters["box2d_us"] = bareSeconds / iterations * 1e6;
  state.counters["vs_box2d"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0;
  state.counters["awake"] = awake / iterations;
}
BENCHMARK(BM_PhysicsFrame)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reference alone, without a game frame sharing its caches.
void BM_BareBox2DStep(benchmark::State& state) {
  BareScene bare(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) bare.Step();
  for (auto _ : state) bare.Step();
}
BENCHMARK(BM_BareBox2DStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
