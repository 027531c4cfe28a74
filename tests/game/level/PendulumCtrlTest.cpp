// The pendulum rope: every frame the line runs from the pivot to the swinging
// weight, however the line and the weight sit in the tree; without a weight
// or a line it says so and draws nothing; and the kit's pendulum swings on
// its hinge from one side to the other with its rope following.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "game/GameTypes.h"
#include "game/level/PendulumCtrl.h"
#include "platform/runtime.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/LineRenderer.h"
#include "tests/engine/services/LogCapture.h"

void RegisterPhysicsComponents();
void RegisterRenderComponents();

namespace {
constexpr float kPendulumFrame = 1.0f / 60.0f;
constexpr float kRope = 3.0f;

float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class PendulumCtrlTest : public ::testing::Test {
 protected:
  PendulumCtrlTest() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterGameTypes();
    settings.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json");
    previous = ProjectSettings::Current();
    ProjectSettings::SetCurrent(settings);
    world = std::make_unique<World>();
    world->ResetActiveScene("Level");
    physics = std::make_unique<PhysicsSystem>(*world, settings);
  }
  ~PendulumCtrlTest() override {
    physics.reset();
    world.reset();
    ProjectSettings::SetCurrent(previous);
  }

  enum class Build { Usual, WorldSpaceLine, LineElsewhere, WeightOnAnArm };

  // A pivot at (2, 6) with a weight hanging kRope away at 50 degrees, on a
  // hinge about the pivot; the rope as `how` says.
  void MakePendulum(Build how) {
    world->BeginBuild();
    pivot = GameObject::Create("Pendulum");
    pivot->transform()->SetPosition({2, 6, 0});
    Transform* holder = pivot->transform();
    if (how == Build::WeightOnAnArm) {
      holder = GameObject::Create("Arm", holder)->transform();
      holder->SetLocalPosition({0.5f, -0.5f, 0});
      holder->SetLocalEulerAngles({0, 0, 30});
    }
    GameObject* w = GameObject::Create("pendulum", holder);
    const float a = 50.0f * Mathf::Deg2Rad;
    w->transform()->SetPosition({2 + kRope * std::sin(a), 6 - kRope * std::cos(a), 0});
    w->AddComponent<Rigidbody2D>();
    auto* box = w->AddComponent<BoxCollider2D>();
    box->SetSize({1, 0.3f});
    box->SetIsTrigger(true);
    w->AddComponent<CircleCollider2D>()->SetRadius(0.1f);  // a solid part, so it can turn
    auto* hinge = w->AddComponent<HingeJoint2D>();
    const Vector3 local = w->transform()->InverseTransformPoint({2, 6, 0});
    hinge->SetAnchor({local.x, local.y});
    weight = w->transform();

    GameObject* lineHolder = pivot;
    if (how == Build::LineElsewhere) {
      lineHolder = GameObject::Create("Rope");
      lineHolder->transform()->SetPosition({-1, 3, 0});
      lineHolder->transform()->SetLocalEulerAngles({0, 0, -20});
      lineHolder->transform()->SetLocalScale({2, 2, 1});
    }
    line = lineHolder->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(how == Build::WorldSpaceLine);
    ctrl = pivot->AddComponent<PendulumCtrl>();
    Set("_transPendulum", weight);
    Set("_line", line);
    world->EndBuild();
  }
  void Set(const char* field, Object* value) {
    std::string why;
    ASSERT_TRUE(TypeRegistry::Global().SetField(ctrl, field, Value::MakeObject(value), why)) << field << ": " << why;
  }
  // The rope's ends in world units.
  Vector3 End(int i) const {
    const Vector3 p = line->GetPosition(i);
    return line->useWorldSpace() ? p : line->transform()->TransformPoint(p);
  }

  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  ProjectSettings settings;
  ProjectSettings previous;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsSystem> physics;
  GameObject* pivot = nullptr;
  Transform* weight = nullptr;
  LineRenderer* line = nullptr;
  PendulumCtrl* ctrl = nullptr;
};
}  // namespace

TEST_F(PendulumCtrlTest, TheRopeRunsFromThePivotToTheWeightEveryFrame) {
  struct Case {
    const char* name;
    Build how;
  };
  const Case cases[] = {
      {"rope on the pivot, weight its child", Build::Usual},
      {"rope drawn in world units", Build::WorldSpaceLine},
      {"rope on another object", Build::LineElsewhere},
      {"weight deeper in the tree", Build::WeightOnAnArm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->ResetActiveScene(c.name);
    MakePendulum(c.how);
    float minX = 1e9f, maxX = -1e9f;
    for (int frame = 0; frame < 240; ++frame) {
      world->Tick(kPendulumFrame);
      ASSERT_EQ(line->positionCount(), 2);
      if (c.how == Build::Usual) {
        // The common build reads straight off the transforms.
        EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0));
        EXPECT_EQ(line->GetPosition(1), weight->localPosition());
      }
      EXPECT_NEAR(Distance(End(0), pivot->transform()->position()), 0.0f, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(Distance(End(1), weight->position()), 0.0f, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(Distance(weight->position(), pivot->transform()->position()), kRope, 0.03f) << "frame " << frame;
      minX = std::min(minX, weight->position().x);
      maxX = std::max(maxX, weight->position().x);
    }
    // Released at 50 degrees to the right, it swings through to the left.
    EXPECT_LT(minX, 2.0f - 2.0f);
    EXPECT_GT(maxX, 2.0f + 2.0f);
  }
}

TEST_F(PendulumCtrlTest, WithoutAWeightOrALineItWarnsAndDrawsNothing) {
  struct Case {
    const char* missing;
  };
  for (Case c : {Case{"_transPendulum"}, Case{"_line"}}) {
    SCOPED_TRACE(c.missing);
    LogCapture log;
    world->ResetActiveScene(c.missing);
    MakePendulum(Build::Usual);
    line->SetPositions({{0, 0, 0}, {5, 5, 0}});
    Set(c.missing, nullptr);
    for (int i = 0; i < 30; ++i) world->Tick(kPendulumFrame);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"PendulumCtrl", "'Pendulum'", c.missing})) << log.Dump();
    EXPECT_EQ(line->GetPosition(1), Vector3(5, 5, 0)) << "the rope is left as it was";
  }

  // A weight destroyed mid-swing leaves the rope where it was last drawn.
  world->ResetActiveScene("weight destroyed");
  MakePendulum(Build::Usual);
  for (int i = 0; i < 10; ++i) world->Tick(kPendulumFrame);
  Object::Destroy(weight->gameObject());
  world->Tick(kPendulumFrame);  // gone at the end of this frame
  const Vector3 last = line->GetPosition(1);
  for (int i = 0; i < 10; ++i) world->Tick(kPendulumFrame);
  EXPECT_EQ(line->GetPosition(1), last);
}

TEST_F(PendulumCtrlTest, TheKitPendulumSwingsOnItsHingeWithItsRopeFollowing) {
  LogCapture log;
  GameObject* root = InstantiatePrefab("Kit/Moves/Pendulum", {0, 6, 0});
  ASSERT_NE(root, nullptr);
  line = root->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_NE(root->GetComponent<PendulumCtrl>(), nullptr);
  Transform* handle = root->transform()->Find("pendulum");
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->GetComponent<Rigidbody2D>(), nullptr) << "the runner pushes and reads the handle's body";
  ASSERT_NE(handle->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_EQ(handle->gameObject()->tag(), "Ground");

  const Vector3 pivotAt = root->transform()->position();
  const float rope = Distance(handle->position(), pivotAt);
  float minX = 1e9f, maxX = -1e9f;
  for (int frame = 0; frame < 300; ++frame) {
    world->Tick(kPendulumFrame);
    EXPECT_EQ(line->GetPosition(1), handle->localPosition());
    ASSERT_NEAR(Distance(handle->position(), pivotAt), rope, 0.03f) << "frame " << frame;
    minX = std::min(minX, handle->position().x);
    maxX = std::max(maxX, handle->position().x);
  }
  // It starts out to the right and swings about as far to the left.
  EXPECT_GT(maxX, 0.8f * rope * std::sin(35.0f * Mathf::Deg2Rad));
  EXPECT_LT(minX, -0.8f * rope * std::sin(35.0f * Mathf::Deg2Rad));
  EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0) << log.Dump();
}
