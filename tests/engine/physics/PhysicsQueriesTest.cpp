// Queries: overlaps, ray casts and the pointer's objects, with layer masks,
// triggers, scaled and mirrored shapes, and what queries must never find.
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Queries = PhysicsScene;

// Sorting makes the comparison independent of the order in which a query reports its finds.
// Duplicates are kept, so a collider reported twice fails the test.
std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (Collider2D* c : found) names.push_back(c->gameObject()->name());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Queries, OverlapCircleWithTheSensorMaskFindsGroundAndObstacleOnly) {
  // The first four boxes all cover the origin, so only the layer mask can tell them apart. The
  // fifth has a matching layer but is out of reach.
  Box("Ground", {0, 0}, {2, 2}, kGround);
  Box("Obstacle", {0.5f, 0}, {2, 2}, kObstacle);
  Box("Default", {-0.5f, 0}, {2, 2}, 0);
  Box("Layer9", {0, 0.5f}, {2, 2}, 9);
  Box("Far", {10, 0}, {1, 1}, kGround);

  // 1280 is 256 + 1024, the bits of layers 8 (ground) and 10 (obstacle).
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, 1280)), (std::vector<std::string>{"Ground", "Obstacle"}));
  Collider2D* one = Physics2D::OverlapCircle({0, 0}, 0.1f, 1280);
  ASSERT_NE(one, nullptr);
  // Two colliders qualify and the single-result query may return either, so the test accepts both
  // layers.
  EXPECT_TRUE(one->gameObject()->layer() == kGround || one->gameObject()->layer() == kObstacle);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, 256)), std::vector<std::string>{"Ground"});
  EXPECT_EQ(Physics2D::OverlapCircle({5, 0}, 0.1f, 1280), nullptr);
  // Just clear of the far box's edge (at x 9.5) is clear, however thin the gap.
  EXPECT_EQ(Physics2D::OverlapCircle({9.395f, 0}, 0.1f, 1280), nullptr);
  // The circle reaches x 9.495 from 9.395 and 9.505 from 9.405, so the two queries miss and touch
  // the edge by 0.005 each.
  EXPECT_NE(Physics2D::OverlapCircle({9.405f, 0}, 0.1f, 1280), nullptr);
}

TEST_F(Queries, RaycastDownOntoABoxTopReturnsThePointOnItsEdge) {
  BoxCollider2D* box = Box("Wall", {0, 0}, {2, 1}, kGround);
  // The box's top is at y 0.5, so a ray from y 5 travels 4.5. The fraction is that distance over
  // the ray's full length: 4.5 / 10 = 0.45.
  RaycastHit2D hit = Physics2D::Raycast({0.3f, 5}, {0, -1}, 10, 256);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.transform, box->transform());
  // The box has a collider but no Rigidbody2D, so there is no body to report.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.x, 0.3f, 1e-5f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 0.45f, 1e-5f);

  EXPECT_FALSE(Physics2D::Raycast({0.3f, 5}, {0, -1}, 4.4f, 256)) << "too short";
  EXPECT_FALSE(Physics2D::Raycast({0.3f, 5}, {0, -1}, 10, 1024)) << "another layer";
  // A zero vector cannot be normalised; the query has to answer with no hit.
  EXPECT_FALSE(Physics2D::Raycast({0.3f, 5}, {0, 0}, 10)) << "no direction";
  EXPECT_TRUE(Physics2D::Raycast({0.3f, 5}, {0, -7})) << "any length of direction, no limit on distance";

  std::vector<RaycastHit2D> all = Physics2D::RaycastAll({-5, 0}, {1, 0});
  // One collider gives one hit, at the left edge where the ray enters; the exit on the far side is
  // not listed.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NEAR(all[0].point.x, -1.0f, 1e-5f);
}

TEST_F(Queries, ShapesFollowScaleRotationAndMirroring) {
  // Scaled by its parent: a 1 × 1 box under scale 2 has its top at y 1.
  GameObject* parent = GameObject::Create("Parent");
  BoxCollider2D* scaled = Box("Scaled", {0, 0}, {1, 1}, 0, false, parent->transform());
  // Scaling after the child is attached checks that a change on the parent reaches a collider that
  // already exists.
  parent->transform()->SetLocalScale({2, 2, 1});
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}).point.y, 1.0f, 1e-5f);
  EXPECT_NEAR(scaled->bounds().size.x, 2.0f, 1e-5f);

  // Turned 90° about z: a 4 × 1 box now stands 4 high.
  BoxCollider2D* turned = Box("Turned", {10, 0}, {4, 1});
  turned->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(Physics2D::Raycast({10, 5}, {0, -1}).point.y, 2.0f, 1e-4f);

  // Mirrored (180° about y): the offset flips to the other side.
  BoxCollider2D* mirrored = Box("Mirrored", {20, 0}, {1, 1});
  // The offset puts the box's centre at x 21, covering 20.5 to 21.5. Half a turn about y negates
  // the offset's x, so the centre moves to 19 and point 21 is left empty.
  mirrored->SetOffset({1, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({21, 0}), mirrored);
  mirrored->transform()->SetEulerAngles({0, 180, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({21, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({19, 0}), mirrored);
  // The collider's own test has to agree with the query over the whole world.
  EXPECT_TRUE(mirrored->OverlapPoint({19, 0}));

  // A circle under a non-uniform scale takes the larger axis.
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({30, 0, 0});
  ball->transform()->SetLocalScale({1, 3, 1});
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  // The radius becomes 0.5 × 3 = 1.5 although x itself is unscaled, so the ray from the right
  // meets the circle at 30 + 1.5.
  EXPECT_NEAR(Physics2D::Raycast({35, 0}, {-1, 0}).point.x, 31.5f, 1e-4f);
}

TEST_F(Queries, ObjectsMovedOrGrownByHandAreFoundWhereTheyAreNow) {
  BoxCollider2D* box = Box("Lift", {0, 0}, {1, 1});
  // No step runs anywhere in this test, so each query has to pick up the changes to transform and
  // size by itself.
  box->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box) << "moved without a step in between";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

  // At scale 0 the box has no area to hit. Setting the scale back to 1 must bring the shape back,
  // covering x 4.5 to 5.5.
  box->transform()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({5.3f, 0}), nullptr) << "a runner growing in from scale 0";
  box->transform()->SetLocalScale({1, 1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({5.3f, 0}), box);
  box->SetSize({3, 1});
  // A width of 3 around x 5 reaches 6.5, so 6.2 is inside only if the new size has taken effect.
  EXPECT_EQ(Physics2D::OverlapPoint({6.2f, 0}), box);
}

struct TriggerCase {
  bool queriesHitTriggers;
  bool found;
};

class TriggersInQueries : public PhysicsScene, public ::testing::WithParamInterface<TriggerCase> {
 protected:
  // Static, because it runs while the base class argument is being built, before there is an
  // object to call it on.
  static ProjectSettings With(bool hit) {
    ProjectSettings s = TestSettings();
    s.queriesHitTriggers = hit;
    return s;
  }
  // The physics system gets its settings when it is constructed, so the parameter has to go
  // through the base constructor. GetParam is static and can be called this early.
  TriggersInQueries() : PhysicsScene(With(GetParam().queriesHitTriggers)) {}
};

TEST_P(TriggersInQueries, AreFoundByEveryQueryOnlyWhenTheProjectSaysSo) {
  Box("Zone", {0, 0}, {2, 2}, 0, true);
  bool found = GetParam().found;
  EXPECT_EQ(Physics2D::queriesHitTriggers(), GetParam().queriesHitTriggers);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}) != nullptr, found);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.2f) != nullptr, found);
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {0.5f, 0.5f}, 30) != nullptr, found);
  EXPECT_EQ(static_cast<bool>(Physics2D::Raycast({-5, 0}, {1, 0})), found);
  EXPECT_EQ(physics->ObjectsAtPoint({0, 0}).size(), found ? 1u : 0u);
}

// Running both settings catches a query that ignores the flag, whichever answer it gives.
INSTANTIATE_TEST_SUITE_P(Physics, TriggersInQueries,
                         ::testing::Values(TriggerCase{true, true}, TriggerCase{false, false}));

TEST_F(Queries, DisabledCollidersAndInactiveObjectsAreNeverFound) {
  // Four boxes on the same spot, each taken out in a different way: collider disabled, object
  // inactive, parent inactive, body not simulated. One leak is enough to make the lists below
  // non-empty.
  BoxCollider2D* off = Box("Off", {0, 0}, {1, 1});
  BoxCollider2D* hidden = Box("Hidden", {0, 0}, {1, 1});
  GameObject* parent = GameObject::Create("Parent");
  BoxCollider2D* child = Box("Child", {0, 0}, {1, 1}, 0, false, parent->transform());
  BoxCollider2D* body = Box("Body", {0, 0}, {1, 1});
  Body(body, 0)->SetSimulated(false);
  off->SetEnabled(false);
  hidden->gameObject()->SetActive(false);
  parent->SetActive(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).empty());

  parent->SetActive(true);
  // Switching the parent on brings back its child alone; the other three are still off by their
  // own switches.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), std::vector<Collider2D*>{child});
}

TEST_F(Queries, RayStartingInsideAColliderHitsItAtTheOrigin) {
  BoxCollider2D* box = Box("Box", {0, 0}, {2, 2});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.distance, 0.0f);
  // The ray crosses no surface at its start, so the normal is simply the reverse of its direction:
  // up gives down.
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-6f);

  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

TEST_F(Queries, ObjectsAtPointListsTheNearestToTheCameraFirst) {
  BoxCollider2D* back = Box("Back", {0, 0}, {2, 2});
  // Box places everything at z 0, so depth is set afterwards. A smaller z is nearer, which gives
  // -1, 0, 5; the boxes are created in another order, so creation order cannot pass for depth
  // order.
  back->transform()->SetPosition({0, 0, 5});
  BoxCollider2D* front = Box("Front", {0, 0}, {2, 2});
  front->transform()->SetPosition({0, 0, -1});
  BoxCollider2D* middle = Box("Middle", {0, 0}, {2, 2}, 0, true);
  Box("Elsewhere", {5, 0}, {1, 1});
  EXPECT_EQ(physics->ObjectsAtPoint({0.5f, 0.5f}), (std::vector<Collider2D*>{front, middle, back}));
  EXPECT_TRUE(physics->ObjectsAtPoint({3, 3}).empty());
}

// A plain TEST, since the fixture would create the physics system this case has to do without.
TEST(PhysicsWithoutSystem, QueriesFindNothingAndSettersDoNothing) {
  World world;
  world.ResetActiveScene("Test");
  GameObject* go = GameObject::Create("Box");
  go->AddComponent<BoxCollider2D>();
  Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
  rb->AddForce({1, 0});
  rb->SetVelocity({2, 0});
  // Exactly 2 also shows that the force before it left nothing behind.
  EXPECT_EQ(rb->velocity(), Vector2(2, 0)) << "kept for when a system takes the body";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
  world.Tick(0.02f);

  // A system made later takes over what is already there.
  PhysicsSystem physics(world, TestSettings());
  // The system is declared after the world, so it is destroyed first, as in the fixture.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), go->GetComponent<BoxCollider2D>());
  EXPECT_EQ(rb->velocity(), Vector2(2, 0));
}

}  // namespace
}  // namespace physics_test
