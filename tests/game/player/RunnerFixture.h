// A tiny level built in code for the runner's tests: a world with the
// project's layers, physics, tweens, animators, skeletons and input; ground
// blocks, tagged triggers and a runner assembled like the prefab (body, figure,
// the four sensors, the stop point) on a figure whose animations have known
// lengths; and an analytics service that keeps what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator/AnimatorSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/player/GroundCheck.h"
#include "game/player/StandCheck.h"
#include "game/player/StickmanCtrl.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/analytics.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton.h"

// Sets up a small simulated level and steps it frame by frame for tests. The RunnerTest
// constructor registers the component classes, creates the world and attaches the systems. A test
// then adds level pieces, calls MakeRunner or LandedRunner, and advances time through Frames or
// Seconds. MakeRunner stores the runner and its parts in fixture members, and the read-outs
// dereference them, so a runner has to exist before Playing, Velocity and the like are used.
void RegisterPhysicsComponents();
void RegisterRenderComponents();
void RegisterAnimatorComponents();
void RegisterInputComponents();

namespace runner_test {

constexpr float kFrame = 1.0f / 60.0f;
// Layer numbers go to SetLayer as plain integers, so nothing here checks them against the layers
// in the loaded project settings.
constexpr int kGround = 8;
constexpr int kObstacle = 10;
constexpr int kSensor = 13;

// Animation lengths of the test figure, seconds.
inline constexpr const char* kFigure = R"({
  "type": "SkeletonData", "name": "testrunner",
  "bones": [{"name": "root"}],
  "skins": {"default": {}, "Skin1": {}, "Skin2": {}, "Skin3": {}, "Skin7": {}, "Skin55": {}},
  "mix": {"default": 0},
  "animations": {
    "Idle1": {"duration": 2.0}, "Idle2": {"duration": 2.4}, "Idle3": {"duration": 2.4},
    "Run": {"duration": 0.5}, "Run_ice": {"duration": 0.4}, "Careful_walk": {"duration": 0.6}, "Push": {"duration": 0.8},
    "Jump1": {"duration": 0.55}, "Jump2": {"duration": 0.6}, "Jump3": {"duration": 0.72}, "Jump4": {"duration": 0.4},
    "Fall1": {"duration": 0.6}, "Fall2": {"duration": 0.5}, "Fall3": {"duration": 0.8},
    "Land1": {"duration": 0.4}, "Land2": {"duration": 0.4}, "Land3": {"duration": 0.4},
    "Unbalance": {"duration": 1.0}, "Fall Die": {"duration": 2.5}, "Die": {"duration": 2.5}, "Lose": {"duration": 2.0},
    "Win1": {"duration": 2.0}, "Win2": {"duration": 2.0}, "Win3": {"duration": 2.0},
    "Set_free": {"duration": 1.4}, "Press_button": {"duration": 0.9},
    "Climb_up": {"duration": 0.5}, "Climb_idle": {"duration": 1.0}, "Climb_ladder": {"duration": 0.6},
    "Monkey_climb_idle": {"duration": 1.0}, "Monkey_climb": {"duration": 0.5}, "Hanging": {"duration": 1.2},
    "Climb": {"duration": 1.0}, "Dutch": {"duration": 0.4}
  }
})";

// Keeps every analytics event, in order.
class CapturedAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    // Gives the first text parameter with this name. A number under that name counts as missing
    // too, because isText() has to hold before std::get may read a string.
    std::string Param(const std::string& n) const {
      for (auto& p : parameters)
        if (p.name == n && p.isText()) return std::get<std::string>(p.value);
      return "<missing>";
    }
  };
  // Installs itself as the current service for its lifetime. The destructor sets null instead of
  // restoring an earlier service, so keep one instance alive at a time.
  CapturedAnalytics() { SetCurrent(this); }
  ~CapturedAnalytics() override { SetCurrent(nullptr); }
  // The name is copied because a string_view may not outlive the call.
  void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& p) override {
    events.push_back({std::string(name), p});
  }
  const AnalyticsSettings& settings() const override { return _settings; }
  // Returns copies in logged order, so the result stays valid when later events make the stored
  // vector grow.
  std::vector<Event> Named(const std::string& n) const {
    std::vector<Event> out;
    for (auto& e : events)
      if (e.name == n) out.push_back(e);
    return out;
  }
  std::vector<Event> events;

 private:
  AnalyticsSettings _settings;
};

// A runner sensor: a child on the Sensor layer at `local`, with a trigger
// circle of `radius` (none for 0) and the sensor behaviour S.
template <class S>
S* AddSensor(const char* name, Transform* parent, Vector2 local, float radius) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(kSensor);
  go->transform()->SetLocalPosition({local.x, local.y, 0});
  if (radius > 0) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(true);
  }
  // Added last, so the layer, position and trigger circle are already in place when the behaviour
  // joins the object.
  return go->AddComponent<S>();
}

inline ProjectSettings LoadProjectSettings() {
  ProjectSettings s;
  s.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
  return s;
}

// Runs for each fixture, so several times in one test process; every function called here has to
// tolerate repeated registration.
inline void RegisterEverything() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimatorComponents();
  RegisterInputComponents();
  RegisterSkeletonComponents();
  RegisterGameTypes();
}

class RunnerTest : public ::testing::Test {
 protected:
  // Settings are loaded in the initializer list because the physics system built in the body needs
  // them.
  RunnerTest() : settings(LoadProjectSettings()) {
    RegisterEverything();
    ProjectSettings::SetCurrent(settings);
    // Cleared here and again in the destructor, so a store set by one test does not reach the
    // next.
    PlayerPrefs::SetStore(nullptr);
    world = std::make_unique<World>();
    world->ResetActiveScene("Test");
    // The input system is a plain member and the world only gets its address, so the destructor
    // has to remove it by hand.
    world->AddSystem(&input);
    physics = std::make_unique<PhysicsSystem>(*world, settings);
    tweens = std::make_unique<TweenSystem>(*world);
    animators = std::make_unique<AnimatorSystem>(*world);
    skeletons = std::make_unique<SkeletonSystem>(*world);
    std::string error;
    std::vector<std::string> warnings;
    figure = SkeletonData::Parse(kFigure, "testrunner.json", error, warnings);
    // An ASSERT cannot be used in a constructor because it returns, so a bad figure is reported
    // and setup goes on.
    EXPECT_TRUE(figure) << error;
    slippery = std::make_unique<PhysicsMaterial2D>();
    slippery->SetFriction(0);
  }
  ~RunnerTest() override {
    // The systems were built on *world and must go before it. The world is reset here rather than
    // left to member destruction, which would free `slippery` and `figure` first while components
    // had been given raw pointers to them.
    skeletons.reset();
    animators.reset();
    tweens.reset();
    physics.reset();
    world->RemoveSystem(&input);
    world.reset();
    PlayerPrefs::SetStore(nullptr);
  }

  // ---- level pieces
  GameObject* Block(const std::string& name, Vector2 center, Vector2 size, const char* tag = "Ground",
                    int layer = kGround) {
    // `center` is the middle of the box, so the top edge lies at center.y + size.y / 2: -0.5 + 1 /
    // 2 = 0 for Floor.
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform()->SetPosition({center.x, center.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
  }
  // A floor whose top is at y = 0, from x = -20 to 20.
  GameObject* Floor(const std::string& name = "Ground") { return Block(name, {0, -0.5f}, {40, 1}); }
  GameObject* Trigger(const std::string& name, const char* tag, Vector2 center, Vector2 size, int layer = 0) {
    // The default layer 0 is one that GroundCheck does not count as ground, unlike Block's
    // default.
    GameObject* go = Block(name, center, size, tag, layer);
    go->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    return go;
  }

  // ---- the runner, assembled like content/prefabs/Runner.json
  // `start` is the respawn point the runner hangs at while it grows.
  StickmanCtrl* MakeRunner(Vector2 start = {0, 1}) {
    // New parts and their wiring belong between BeginBuild and EndBuild, so the references are set
    // before the build closes.
    world->BeginBuild();
    door = GameObject::Create("Start");
    door->transform()->SetPosition({start.x, start.y, 0});
    GameObject* go = GameObject::Create("Runner");
    go->SetTag("Player");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(3);
    rb->SetFreezeRotation(true);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({0.24f, 1.5f});
    // Half of the 1.5 height, which puts the bottom of the box at the object's origin;
    // Position().y is therefore the height of the feet.
    box->SetOffset({0, 0.75f});
    box->SetSharedMaterial(slippery.get());
    // The figure is a child that turns with the facing direction. Sensors with a sideways offset
    // hang on it so they turn too, while feet and head sit at x = 0 on the body.
    GameObject* skel = GameObject::Create("Skeleton", go->transform());
    auto* anim = skel->AddComponent<SkeletonAnimation>();
    anim->SetSkeletonData(figure.get());
    // The circle reaches from 0.06 - 0.1 = -0.04 to 0.16, so it dips slightly below the body and
    // touches the floor while the runner stands.
    feet = Sensor<GroundCheck>("GroundCheck", go->transform(), {0, 0.06f}, 0.1f);
    stand = Sensor<StandCheck>("StandCheck", skel->transform(), {0.12f, 0.03f}, 0);
    front = Sensor<WallJump>("WallCheck", skel->transform(), {0.35f, 1.05f}, 0.12f);
    // The circle starts at 1.75 - 0.12 = 1.63, clear of the body's top at 1.5.
    top = Sensor<TopCheck>("TopCheck", go->transform(), {0, 1.75f}, 0.12f);
    GameObject* stop = GameObject::Create("StopWall", skel->transform());
    stop->transform()->SetLocalPosition({0.3f, 0.6f, 0});
    runner = go->AddComponent<StickmanCtrl>();
    Set(runner, "_skeleton", anim);
    Set(runner, "_groundCheck", feet);
    Set(runner, "_standCheck", stand);
    Set(runner, "_wallCheck", front);
    Set(runner, "_topCheck", top);
    Set(runner, "_openDoor", door->transform());
    Set(runner, "_stopWall", stop->transform());
    world->EndBuild();
    return runner;
  }
  template <class S>
  S* Sensor(const char* name, Transform* parent, Vector2 local, float radius) {
    return AddSensor<S>(name, parent, local, radius);
  }
  // Sets a registered field the way scene data does.
  static void Set(Object* target, const char* field, Object* value) {
    const ClassInfo* info = TypeRegistry::Global().FindFor(target);
    // A failed ASSERT leaves only this function; MakeRunner carries on with the field unset and
    // the test marked as failed.
    ASSERT_TRUE(info) << "unregistered class";
    const FieldInfo* f = info->FindField(field);
    ASSERT_TRUE(f) << field;
    std::string why;
    ASSERT_TRUE(f->set(target, Value::MakeObject(value), why)) << field << ": " << why;
  }
  // Takes any Value, so it also serves numbers and flags, where Set handles object references
  // only.
  static void SetValue(Object* target, const char* field, const Value& value) {
    std::string why;
    ASSERT_TRUE(TypeRegistry::Global().SetField(target, field, value, why)) << field << ": " << why;
  }

  // ---- time
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kFrame);
  }
  // Rounds to the nearest whole frame, since truncating could lose one to float error: 1.2 s gives
  // 72 frames. Less than half a frame gives none.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  // A runner made at rest on the floor, grown and landed in Idle.
  StickmanCtrl* LandedRunner(Vector2 start = {0, 1}) {
    // The flag keeps a second runner in the same test from stacking another floor. Only this
    // method sets it, so a direct Floor call goes unnoticed.
    if (!floorMade) Floor();
    floorMade = true;
    StickmanCtrl* r = MakeRunner(start);
    Seconds(1.2f);
    EXPECT_EQ(r->MyState(), State::Idle);
    return r;
  }
  void Press(KeyCode key) {
    input.Queue(InputEvent::Key(key, true));
    Frames(1);
    // The release is queued after the tick, so it waits for the caller's next frame. Run one
    // before pressing the same key again.
    input.Queue(InputEvent::Key(key, false));
  }

  // ---- read-outs
  std::string Playing() const {
    // Reads track 0 only, and gives an empty string when nothing plays there.
    auto e = runner->Figure()->animationState()->GetCurrent(0);
    return e ? e->animationName() : std::string();
  }
  bool PlayingLoop() const {
    auto e = runner->Figure()->animationState()->GetCurrent(0);
    // False means either a one-shot animation or an empty track.
    return e && e->loop();
  }
  Vector2 Velocity() const { return runner->Body()->velocity(); }
  Vector3 Position() const { return runner->transform()->position(); }
  // 1 facing right, -1 facing left.
  float Facing() const { return runner->Figure()->transform()->right().x; }

  ProjectSettings settings;
  InputSystem input;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsSystem> physics;
  std::unique_ptr<TweenSystem> tweens;
  std::unique_ptr<AnimatorSystem> animators;
  std::unique_ptr<SkeletonSystem> skeletons;
  std::unique_ptr<SkeletonData> figure;
  std::unique_ptr<PhysicsMaterial2D> slippery;
  // Being a member, it exists before the constructor body and outlives the destructor body, so
  // events sent during setup or teardown still reach it.
  CapturedAnalytics analytics;

  // These pointers do not own their objects, which live in the world. They are null until
  // MakeRunner fills them, and another call overwrites them with the newest runner's parts.
  GameObject* door = nullptr;
  StickmanCtrl* runner = nullptr;
  GroundCheck* feet = nullptr;
  StandCheck* stand = nullptr;
  WallJump* front = nullptr;
  TopCheck* top = nullptr;
  bool floorMade = false;
};

}  // namespace runner_test
