// Small components and assets the scene tests load, copy and dump, registered
// as the "scene-tests" module.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/event.h"
#include "platform/runtime/registry.h"

enum class MoveMode { Spin = 0, Swing = 1 };

struct MoveStep {
  Vector3 at{0, 0, 0};
  float wait = 0;
  static void Reflect(ClassBuilder<MoveStep>& b) { b.Field("at", &MoveStep::at).Field("wait", &MoveStep::wait); }
};

class TestConfig : public Asset {
 public:
  int hp = 1;
  std::string title;
  Color tint;
  const TestConfig* next = nullptr;
  int loadedCalls = 0;
  void OnLoaded() override { ++loadedCalls; }
  static void Reflect(ClassBuilder<TestConfig>& b) {
    b.Field("hp", &TestConfig::hp).Field("title", &TestConfig::title).Field("tint", &TestConfig::tint)
        .Field("next", &TestConfig::next);
  }
};

// Made by a loader of its own (".notes" files: one line per note).
class NotesAsset : public Asset {
 public:
  std::vector<std::string> lines;
};

class Counter : public Behaviour {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  void Add(int n) { hits += n; }
  static void Reflect(ClassBuilder<Counter>& b) {
    b.Field("hits", &Counter::hits).Operation("Hit", &Counter::Hit).Operation("Add", &Counter::Add);
  }
};

class Mover : public Behaviour {
 public:
  float speed = 1;
  int count = 0;
  std::string label;
  MoveMode mode = MoveMode::Spin;
  Ref<Transform> target;
  Ref<Mover> buddy;
  Ref<GameObject> friendObject;
  Color tint;
  Vector2 offset{0, 0};
  std::vector<Vector3> waypoints;
  std::vector<MoveStep> steps;
  const TestConfig* config = nullptr;
  EventList onHit;
  std::string said;
  Ref<GameObject> followed;

  bool awoken = false;
  bool targetSetAtAwake = false;
  void Awake() override {
    awoken = true;
    targetSetAtAwake = static_cast<bool>(target);
  }

  void Jump() { ++count; }
  void SetSpeed(float s) { speed = s; }
  void Say(const std::string& s) { said = s; }
  void SetMode(MoveMode m) { mode = m; }
  void Follow(GameObject* go) { followed = go; }

  static void Reflect(ClassBuilder<Mover>& b) {
    b.Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("label", &Mover::label)
        .Field("mode", &Mover::mode)
        .Field("target", &Mover::target)
        .Field("buddy", &Mover::buddy)
        .Field("friend", &Mover::friendObject)
        .Field("tint", &Mover::tint)
        .Field("offset", &Mover::offset)
        .Field("waypoints", &Mover::waypoints)
        .Field("steps", &Mover::steps)
        .Field("config", &Mover::config)
        .Field("onHit", &Mover::onHit)
        .Operation("Jump", &Mover::Jump)
        .Operation("SetSpeed", &Mover::SetSpeed)
        .Operation("Say", &Mover::Say)
        .Operation("SetMode", &Mover::SetMode)
        .Operation("Follow", &Mover::Follow);
  }
};

// A subclass takes its base's fields.
class FastMover : public Mover {
 public:
  float boost = 2;
  static void Reflect(ClassBuilder<FastMover>& b) { b.Base<Mover>().Field("boost", &FastMover::boost); }
};

// Loading goes through the setter, which keeps the level in 0..1.
class Gauge : public Behaviour {
 public:
  float level() const { return _level; }
  void SetLevel(float v) { _level = v < 0 ? 0 : v > 1 ? 1 : v; }
  static void Reflect(ClassBuilder<Gauge>& b) { b.Property("level", &Gauge::level, &Gauge::SetLevel); }

 private:
  float _level = 0.5f;
};

void RegisterSceneTestTypes(TypeRegistry& r);

// Registers the test types once per test process.
inline void UseSceneTestTypes() { TypeRegistry::Global().RegisterModule("scene-tests", RegisterSceneTestTypes); }
