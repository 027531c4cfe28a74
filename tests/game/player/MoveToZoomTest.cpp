// The level camera's zoom: it eases out to 6 while the runner moves (on its
// own feet or carried by a lift) and in to 5 while it stands, closing half of
// the gap in about a third of a second at 60 frames per second and never
// overshooting; the parallax layer shrinks to 90 % and follows the camera
// only while the runner moves; and without a runner, a layer or a camera it
// stays idle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/player/MoveToZoom.h"
#include "platform/runtime.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "tests/engine/services/LogCapture.h"

void RegisterRenderComponents();

namespace {
constexpr float kZoomFrame = 1.0f / 60.0f;

// Moves its object, and anything else it is given, at a steady velocity.
class Mover : public Behaviour {
 public:
  void Update() override {
    const Vector3 step = velocity * Time::deltaTime();
    transform()->Translate(step);
    for (Transform* t : alsoMoved) t->Translate(step);
  }
  Vector3 velocity{0, 0, 0};
  std::vector<Transform*> alsoMoved;
};

class MoveToZoomTest : public ::testing::Test {
 protected:
  MoveToZoomTest() {
    RegisterRenderComponents();
    RegisterGameTypes();
    world = std::make_unique<World>();
    world->ResetActiveScene("Level");
  }

  // The level: the runner standing at (0, 0), a background layer and the
  // camera, wired the way scene data wires them.
  void Build(float cameraSize, bool withRunner = true, bool withLayer = true, bool withCamera = true) {
    world->BeginBuild();
    runner = GameObject::Create("Runner")->transform();
    layer = GameObject::Create("Parallax")->transform();
    layer->SetPosition({1, 2, 5});
    layer->SetLocalScale({2, 2, 1});
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->transform()->SetPosition({0, 1, -10});
    if (withCamera) {
      cam = camObject->AddComponent<Camera>();
      cam->SetOrthographicSize(cameraSize);
    }
    zoom = camObject->AddComponent<MoveToZoom>();
    if (withRunner) Set("_stickMan", runner);
    if (withLayer) Set("_parallax", layer);
    Set("_speed", Value::MakeFloat(0.5));
    world->EndBuild();
  }
  void Set(const char* field, Object* value) { Set(field, Value::MakeObject(value)); }
  void Set(const char* field, const Value& value) {
    std::string why;
    ASSERT_TRUE(TypeRegistry::Global().SetField(zoom, field, value, why)) << field << ": " << why;
  }
  Mover* Walk(Transform* who, Vector3 velocity) {
    Mover* m = who->gameObject()->AddComponent<Mover>();
    m->velocity = velocity;
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(kZoomFrame);
  }

  std::unique_ptr<World> world;
  Transform* runner = nullptr;
  Transform* layer = nullptr;
  Camera* cam = nullptr;
  MoveToZoom* zoom = nullptr;
};
}  // namespace

TEST_F(MoveToZoomTest, EasesToSixWhileTheRunnerMovesAndToFiveWhileItStandsWithoutOvershoot) {
  enum class How { Stands, Walks, RidesALift, Falls };
  struct Case {
    const char* name;
    How how;
    float start;
    float target;
  };
  const Case cases[] = {
      {"standing, from 8", How::Stands, 8.0f, 5.0f},
      {"walking, from 8", How::Walks, 8.0f, 6.0f},
      {"standing on a moving lift, from 8", How::RidesALift, 8.0f, 6.0f},
      {"falling, from 3", How::Falls, 3.0f, 6.0f},
      {"standing, from 5.5", How::Stands, 5.5f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->ResetActiveScene(c.name);
    Build(c.start);
    switch (c.how) {
      case How::Stands:
        break;
      case How::Walks:
        Walk(runner, {5.25f, 0, 0});
        break;
      case How::Falls:
        Walk(runner, {0, -3, 0});
        break;
      case How::RidesALift: {
        Transform* lift = GameObject::Create("Lift platform")->transform();
        runner->SetParent(lift);
        Walk(lift, {0, 1.5f, 0});
        break;
      }
    }
    const float gap = std::fabs(c.start - c.target);
    const float side = c.start > c.target ? 1.0f : -1.0f;
    float last = c.start;
    for (int frame = 1; frame <= 300; ++frame) {
      Frames(1);
      const float size = cam->orthographicSize();
      EXPECT_FLOAT_EQ(size, zoom->CamSize());
      EXPECT_FLOAT_EQ(zoom->TargetSize(), c.target);
      ASSERT_GE((size - c.target) * side, 0.0f) << "overshot at frame " << frame;
      ASSERT_LE((size - c.target) * side, (last - c.target) * side) << "moved away at frame " << frame;
      last = size;
      // Each frame closes 2/60 of the gap: half of it after 20.4 frames.
      if (frame == 20) {
        EXPECT_GT(std::fabs(size - c.target), 0.5f * gap);
      }
      if (frame == 21) {
        EXPECT_LT(std::fabs(size - c.target), 0.5f * gap);
      }
    }
    EXPECT_NEAR(cam->orthographicSize(), c.target, 1e-3f);
  }
}

TEST_F(MoveToZoomTest, TheLayerShrinksAndFollowsTheCameraOnlyWhileTheRunnerMoves) {
  Build(5.0f);
  Mover* walk = Walk(runner, {3, 0, 0});
  walk->alsoMoved.push_back(cam->transform());  // the camera follows the runner
  Frames(180);
  // Layer x eases (2/s) towards its first x + camera x × 0.5; y and z stay.
  const float goal = 1.0f + 0.5f * cam->transform()->position().x;
  EXPECT_NEAR(cam->transform()->position().x, 9.0f, 0.01f);
  EXPECT_LT(layer->position().x, goal);
  EXPECT_NEAR(layer->position().x, goal, 1.0f) << "it trails a moving camera by about speed ÷ 2";
  EXPECT_FLOAT_EQ(layer->position().y, 2.0f);
  EXPECT_FLOAT_EQ(layer->position().z, 5.0f);
  EXPECT_NEAR(layer->localScale().x, 1.8f, 0.02f);
  EXPECT_NEAR(layer->localScale().y, 1.8f, 0.02f);
  EXPECT_NEAR(layer->localScale().z, 0.9f, 0.01f);
  EXPECT_NEAR(cam->orthographicSize(), 6.0f, 0.01f);

  walk->velocity = {0, 0, 0};
  Frames(1);
  const Vector3 stopped = layer->position();
  Frames(240);
  EXPECT_EQ(layer->position(), stopped) << "a standing runner leaves the layer where it is";
  EXPECT_NEAR(layer->localScale().x, 2.0f, 0.005f);
  EXPECT_LE(layer->localScale().x, 2.0f);
  EXPECT_NEAR(cam->orthographicSize(), 5.0f, 0.01f);
}

TEST_F(MoveToZoomTest, WithoutRunnerLayerOrCameraItStaysIdle) {
  struct Case {
    const char* name;
    bool runner, layer, camera;
    const char* warning;
  };
  const Case cases[] = {
      {"no runner", false, true, true, nullptr},
      {"no layer", true, false, true, nullptr},
      {"no camera on the object", true, true, false, "no Camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    world->ResetActiveScene(c.name);
    cam = nullptr;
    Build(8.0f, c.runner, c.layer, c.camera);
    Walk(runner, {5, 0, 0});
    Frames(60);
    EXPECT_FALSE(zoom->IsReady());
    if (cam) {
      EXPECT_FLOAT_EQ(cam->orthographicSize(), 8.0f);
    }
    EXPECT_EQ(layer->localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(layer->position(), Vector3(1, 2, 5));
    if (c.warning) {
      EXPECT_TRUE(log.Has(LogLevel::Warning, {"MoveToZoom", "Main Camera", c.warning})) << log.Dump();
    } else {
      EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
    }
  }

  // Once the runner is gone (its level is unloading) the zoom holds still.
  world->ResetActiveScene("runner destroyed");
  Build(8.0f);
  Walk(runner, {5, 0, 0});
  Frames(30);
  Object::Destroy(runner->gameObject());
  Frames(1);
  const float held = cam->orthographicSize();
  Frames(30);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), held);
}
