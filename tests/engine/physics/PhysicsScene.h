// A tiny physics scene built in code for the physics tests: a world with the
// project's ground (8) and obstacle (10) layers, a physics system, helpers
// that make boxes and bodies, and a behaviour that writes down every contact
// message it gets. Each Step() is one frame of exactly one fixed step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"

namespace physics_test {

constexpr float kStep = 0.02f;
constexpr int kGround = 8;
constexpr int kObstacle = 10;

inline ProjectSettings TestSettings() {
  ProjectSettings s;
  s.layers[kGround] = "Ground";
  s.layers[kObstacle] = "Obstacle";
  return s;
}

// Writes "<id>:<message>:<other object>" for every contact message.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string id;
  std::function<void(Collider2D*)> onTriggerEnter;
  std::function<void(const Collision2D&)> onCollisionEnter;
  Collision2D lastEnter;

  void OnTriggerEnter2D(Collider2D* other) override {
    Write("enter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D* other) override { Write("stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Write("exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Write("hit", c.collider);
    lastEnter = c;
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Write("unhit", c.collider); }

 private:
  void Write(const char* what, Collider2D* other) {
    if (journal) journal->push_back(id + ":" + what + ":" + (other ? other->gameObject()->name() : "?"));
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() : PhysicsScene(TestSettings()) {}
  explicit PhysicsScene(const ProjectSettings& settings) {
    world.ResetActiveScene("Test");
    physics = std::make_unique<PhysicsSystem>(world, settings);
  }

  // A box collider on a new object; `parent` keeps the world position given.
  BoxCollider2D* Box(const std::string& name, Vector2 position, Vector2 size, int layer = 0, bool trigger = false,
                     Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(Vector3(position, 0.0f));
    if (parent) go->transform()->SetParent(parent, true);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  Rigidbody2D* Body(Component* on, float gravityScale = 1.0f) {
    auto* rb = on->gameObject()->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(gravityScale);
    return rb;
  }
  ContactLog* Log(Component* on, const std::string& id) {
    auto* log = on->gameObject()->AddComponent<ContactLog>();
    log->journal = &journal;
    log->id = id;
    return log;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kStep);
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  std::vector<std::string> journal;  // outlives the world, whose teardown may still report
  World world;
  std::unique_ptr<PhysicsSystem> physics;  // goes before the world
};

}  // namespace physics_test
