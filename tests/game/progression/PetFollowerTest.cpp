// The pet in a level, built from the real prefab and the real pets figure:
// every pet wears its own skin and plays its own folder; it trots after the
// runner from 2 units, jumps onto it beyond 10, and standing by it alternates
// between standing and short walks around where the runner stands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "game/GameTypes.h"
#include "game/progression/PetFollower.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "tests/engine/services/LogCapture.h"

// Both are called in the fixture's constructor, before Make instantiates a prefab that carries a
// skeleton figure.
void RegisterRenderComponents();
void RegisterSkeletonComponents();

namespace {
// At 5 units a second the pet moves 5/60, about 0.083 units, in one such frame.
constexpr float kPetFollowFrame = 1.0f / 60.0f;

// Depth is left out, because the pet's z follows its height while it walks and would distort the
// distance.
float Plane(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class PetFollowerTest : public ::testing::Test {
 protected:
  PetFollowerTest() {
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    RegisterGameTypes();
    // The current settings are shared by the whole process, so the old ones are kept here and put
    // back by the destructor.
    previous = ProjectSettings::Current();
    EXPECT_TRUE(project.Load(std::string(ZK_SOURCE_CONTENT_DIR) + "/project.json"));
    ProjectSettings::SetCurrent(project);
  }
  ~PetFollowerTest() override {
    // The skeleton system was built on the world, so it has to go before it, here and in Make.
    skeletons.reset();
    world.reset();
    ProjectSettings::SetCurrent(previous);
  }

  // A runner standing at `at` and the pet created at its feet, as the
  // runner's set-up creates it.
  void Make(PetTypes pet, Vector3 at = {0, 0, 0}, uint64_t seed = 7) {
    // The fixed seed makes the random standing times and walks repeat from run to run. Make may be
    // called again within a test; it then starts over with a new world, runner and pet.
    World::Settings s;
    s.seed = seed;
    skeletons.reset();
    world.reset();
    world = std::make_unique<World>(s);
    skeletons = std::make_unique<SkeletonSystem>(*world);
    world->ResetActiveScene("Level");
    runner = GameObject::Create("Runner")->transform();
    runner->SetPosition(at);
    GameObject* go = InstantiatePrefab("Pets/PetFollower", at);
    ASSERT_NE(go, nullptr) << log.Dump();
    follower = go->GetComponent<PetFollower>();
    ASSERT_NE(follower, nullptr);
    // This gives the pet its runner and its kind. Skin and folder can be read right after it,
    // before any frame has run.
    follower->SetWitcher(runner, pet);
    figure = go->GetComponentInChildren<SkeletonAnimation>();
    ASSERT_NE(figure, nullptr);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(kPetFollowFrame);
  }
  Vector3 PetAt() const { return follower->transform()->position(); }
  // Gives the animation on track 0, or an empty string while there is no animation state or
  // nothing on that track.
  std::string Playing() {
    std::shared_ptr<TrackEntry> e = figure->animationState() ? figure->animationState()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : "";
  }

  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  ProjectSettings project, previous;
  std::unique_ptr<World> world;
  std::unique_ptr<SkeletonSystem> skeletons;
  Transform* runner = nullptr;
  PetFollower* follower = nullptr;
  SkeletonAnimation* figure = nullptr;
};
}  // namespace

TEST_F(PetFollowerTest, EveryPetWearsItsSkinAndPlaysItsOwnFolder) {
  struct Case {
    PetTypes pet;
    const char* folder;
    const char* skin;
  };
  const Case cases[] = {
      {PetTypes::Axolotl, "Axolotl", "axolotl"}, {PetTypes::Camel, "Camel", "camel"},
      {PetTypes::Chicken, "Chicken", "chicken"}, {PetTypes::Pig, "Pig", "pig"},
      {PetTypes::Salmon, "Fish", "fish"},        {PetTypes::Bee, "Bee", "bee"},
      {PetTypes::Fox, "Fox", "fox"},             {PetTypes::Parrot, "Parrot", "parrot"},
      {PetTypes::Squid, "Squid", "squid"},       {PetTypes::Tiger, "Tiger", "tiger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Make(c.pet);
    EXPECT_EQ(figure->initialSkinName(), c.skin);
    EXPECT_EQ(follower->petName(), c.folder);
    Tick();
    EXPECT_EQ(Playing(), std::string(c.folder) + "/Idle");
    // 5 units lies between the 2 where it stands by and the 10 where it jumps, so the pet trots.
    runner->SetPosition({5, 0, 0});
    Tick();
    EXPECT_EQ(Playing(), std::string(c.folder) + "/Action");
    // The log is not emptied between pets, so one warning also fails the cases after it.
    EXPECT_EQ(log.Count(LogLevel::Warning, {}) + log.Count(LogLevel::Error, {}), 0) << log.Dump();
  }
}

TEST_F(PetFollowerTest, APetOutsideTheTableWearsNothing) {
  // No pet has this number; set-up must still succeed and leave both names empty.
  Make(static_cast<PetTypes>(42));
  EXPECT_EQ(figure->initialSkinName(), "");
  EXPECT_EQ(follower->petName(), "");
}

TEST_F(PetFollowerTest, ItTrotsAfterTheRunnerAtFiveUnitsASecondAndFacesIt) {
  Make(PetTypes::Fox);
  Tick();
  runner->SetPosition({-6, 0, 0});
  Tick();
  EXPECT_NEAR(PetAt().x, -5.0f / 60.0f, 1e-4f) << "one frame's step toward the runner";
  EXPECT_EQ(figure->transform()->localScale().x, -1.0f) << "the runner is to its left";
  // It follows until it is within 2 units: 4 units at 5 a second.
  int frames = 1;
  // From 6 units to 2 is 4 units, and 4 / (5/60) gives 48 frames. The count starts at 1 for the
  // step already taken, and the limit of 120 ends the loop if the pet never arrives.
  while (Plane(PetAt(), runner->position()) >= 2.0f && frames < 120) {
    Tick();
    ++frames;
  }
  EXPECT_NEAR(frames, 48, 1);

  // A runner straight above keeps it facing right.
  Make(PetTypes::Fox);
  // There is no sideways difference here, so this pins the tie: only a runner to the left mirrors
  // the figure.
  runner->SetPosition({0, 4, 0});
  Tick();
  EXPECT_EQ(figure->transform()->localScale().x, 1.0f);
  EXPECT_EQ(Playing(), "Fox/Action");
}

TEST_F(PetFollowerTest, BeyondTenUnitsItJumpsOntoTheRunnerAndStaysThere) {
  Make(PetTypes::Pig);
  Tick();
  // About 15.3 units away, beyond the 10 at which trotting gives way to the jump.
  runner->SetPosition({15, 3, 0});
  Tick();
  EXPECT_LT(Plane(PetAt(), runner->position()), 1e-4f) << "on the runner the next frame";
  EXPECT_EQ(Playing(), "Pig/Action") << "it was far when the frame began";
  Tick();
  EXPECT_LT(Plane(PetAt(), runner->position()), 2.0f) << "within reach it stands by";
  // Standing by may begin with either a rest or a walk, so the check is only that the animation
  // agrees with moveAround.
  EXPECT_EQ(Playing(), follower->moveAround() ? "Pig/Action" : "Pig/Idle");
}

TEST_F(PetFollowerTest, StandingByItStandsForTwoToFiveSecondsAndWalksToPointsAroundTheRunner) {
  // Away from the origin, so the limits below prove that the walks are centred on the runner.
  Make(PetTypes::Chicken, {3, 1, 0});
  bool stood = false, walked = false;
  int phases = 0;
  bool wasIdle = false;
  // 7200 frames are 120 s of play.
  for (int i = 0; i < 60 * 120; ++i) {
    Tick();
    const Vector3 at = PetAt();
    // The pet keeps within 1.9 units sideways and 1 unit in height of the runner; the extra 0.001
    // absorbs rounding.
    EXPECT_LE(std::fabs(at.x - 3), 1.9f + 1e-3f);
    EXPECT_LE(std::fabs(at.y - 1), 1.0f + 1e-3f);
    if (follower->moveAround()) {
      walked = true;
      EXPECT_FLOAT_EQ(at.z, at.y) << "depth follows height while it walks";
    } else {
      stood = true;
    }
    const bool idle = Playing() == "Chicken/Idle";
    // Counts only the change into the idle animation, so a spell lasting many frames is one phase
    // and its timeIdle is checked once, as it begins.
    if (idle && !wasIdle) {
      ++phases;
      EXPECT_GE(follower->timeIdle(), 2.0f);
      EXPECT_LE(follower->timeIdle(), 5.0f);
    }
    wasIdle = idle;
  }
  EXPECT_TRUE(stood && walked);
  EXPECT_GE(phases, 5) << "two minutes give many standing spells";
}
