// The shipped levels as the runner needs them: one runner with its respawn
// point and a camera on it, a finish and at least one checkpoint, a kill
// floor under everything it can stand on, and no two ground blocks butted
// together at one height (the runner's box catches on such a seam).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/player/MoveToZoom.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace {
constexpr int kGroundLayer = 8;

// Runs once per level; the parameter is the level's number, which is also its scene name.
class LevelContentTest : public ::testing::TestWithParam<int> {
 protected:
  // The order matters: the component types are registered before any scene is read, and the
  // settings are loaded before the physics system is built from them.
  LevelContentTest() {
    LevelRun::RegisterTypes();
    settings.Load(LevelRun::ContentDir() + "/project.json");
    ProjectSettings::SetCurrent(settings);
    world.SetSceneSource(&scenes);
    physics = std::make_unique<PhysicsSystem>(world, settings);
  }
  // The physics system was built on the world and the settings, so it goes while both still exist.
  ~LevelContentTest() override { physics.reset(); }

  LogCapture log;
  ProjectSettings settings;
  // Declared before the scene source, which is initialised from it; members are constructed in the
  // order of declaration.
  AssetDatabase content{LevelRun::ContentDir()};
  JsonSceneSource scenes{content};
  World world;
  std::unique_ptr<PhysicsSystem> physics;
};

// The filter is a plain function pointer, so the lambdas passed in cannot capture. The colliders
// still belong to the scene.
std::vector<Collider2D*> Colliders(bool (*keep)(Collider2D*)) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : FindObjectsOfType<Collider2D>())
    if (keep(c)) out.push_back(c);
  return out;
}
}  // namespace

TEST_P(LevelContentTest, HoldsWhatTheRunnerNeeds) {
  const std::string name = std::to_string(GetParam());
  ASSERT_TRUE(world.LoadScene(name));
  // LoadScene only asks for the scene; this call carries the load out, and one tick lets its
  // objects start before they are examined. The log is read after that, so errors from loading and
  // from the first frame both count.
  world.ApplyPendingLoad();
  world.Tick(LevelRun::kFrame);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  const std::vector<StickmanCtrl*> runners = FindObjectsOfType<StickmanCtrl>();
  ASSERT_EQ(runners.size(), 1u);
  StickmanCtrl* runner = runners[0];
  ASSERT_NE(runner->OpenDoor(), nullptr) << "the respawn point";
  EXPECT_NEAR(runner->transform()->position().x, runner->OpenDoor()->position().x, 1e-3);

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  auto* follow = cam->GetComponent<CameraFollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->target().get(), runner->transform());
  EXPECT_GT(follow->lookAhead(), 0);
  auto* zoom = cam->GetComponent<MoveToZoom>();
  ASSERT_NE(zoom, nullptr) << "the level camera zooms with the runner";
  EXPECT_TRUE(zoom->IsReady()) << "MoveToZoom has its runner, its parallax layer and its camera";

  const auto finishes = GameObject::FindGameObjectsWithTag("Finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_GE(GameObject::FindGameObjectsWithTag("CheckPoint").size(), 1u);
  // The difference is signed, so a finish to the left of the respawn point fails the lower bound
  // as well.
  const float length = finishes[0]->transform()->position().x - runner->OpenDoor()->position().x;
  EXPECT_GT(length, 100) << "long enough for half a minute of a first run";
  EXPECT_LT(length, 250) << "short enough for a minute and a half";

  const auto grounds = Colliders([](Collider2D* c) { return c->gameObject()->layer() == kGroundLayer && !c->isTrigger(); });
  const auto floors = Colliders([](Collider2D* c) { return c->CompareTag("Floor") && c->isTrigger(); });
  ASSERT_FALSE(grounds.empty());
  ASSERT_EQ(floors.size(), 1u) << "one kill floor under the level";
  // The kill floor must span each ground block's full width, with its top more than 1 unit below
  // the block's top: for a top at y = 0 it has to lie below -1.
  const Bounds2D floor = floors[0]->bounds();
  for (Collider2D* g : grounds) {
    const Bounds2D b = g->bounds();
    EXPECT_LE(floor.min().x, b.min().x) << g->gameObject()->name();
    EXPECT_GE(floor.max().x, b.max().x) << g->gameObject()->name();
    EXPECT_LT(floor.max().y, b.max().y - 1) << g->gameObject()->name() << " stands above the water";
  }
  EXPECT_LE(floor.min().x, finishes[0]->transform()->position().x);
  EXPECT_GE(floor.max().x, finishes[0]->transform()->position().x);

  // Each pair is visited in both orders, because the test compares only a's right edge with b's
  // left. Blocks meeting at x = 10.00 and 10.03 with equal tops fail; a gap or a height step of
  // 0.05 or more passes.
  for (Collider2D* a : grounds)
    for (Collider2D* b : grounds) {
      if (a == b) continue;
      const Bounds2D ba = a->bounds(), bb = b->bounds();
      const bool butted = std::fabs(ba.max().x - bb.min().x) < 0.05f;
      const bool level = std::fabs(ba.max().y - bb.max().y) < 0.05f;
      EXPECT_FALSE(butted && level) << a->gameObject()->name() << " and " << b->gameObject()->name()
                                    << " meet at one height at x = " << ba.max().x;
    }
}

// The levels come from the catalogue, so a level added there is tested without a change here,
// under a name such as "Level3".
INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::ValuesIn(LevelRun::CataloguedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
