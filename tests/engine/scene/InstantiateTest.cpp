// Copies of live trees and instances of prefabs.
#include <gtest/gtest.h>

#include "platform/runtime/scene.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// Each case builds or loads a small tree, copies it and checks what the copy shares with its
// source: values are duplicated, references into the tree move to the copy, and references out of
// it stay.
class InstantiateTest : public SceneTest {};

TEST_F(InstantiateTest, ACopyPointsItsInnerReferencesAtTheCopies) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->SetTag("Enemy");
  enemy->SetLayer(10);
  enemy->transform()->SetPosition({3, 4, 0});
  Counter* counter = enemy->AddComponent<Counter>();
  counter->hits = 4;
  GameObject* eye = GameObject::Create("Eye", enemy->transform());
  eye->transform()->SetLocalPosition({0, 1, 0});
  Mover* eyeMover = eye->AddComponent<Mover>();
  eyeMover->SetEnabled(false);
  GameObject* hidden = GameObject::Create("Hidden", enemy->transform());
  hidden->SetActive(false);
  Mover* m = enemy->AddComponent<Mover>();
  m->speed = 7;
  m->label = "copy me";
  // target and buddy point inside the copied tree and friendObject points outside it, so both
  // kinds of reference are covered.
  m->target = eye->transform();
  m->buddy = eyeMover;
  m->friendObject = outside;
  m->steps = {{{1, 2, 3}, 0.5f}};
  // The same split for event targets: counter is copied along with enemy, while outside is shared
  // by both trees.
  m->onHit.AddPersistentCall(counter, "Hit");
  m->onHit.AddPersistentCall(outside, "SetActive", Value::MakeBool(false));
  m->onHit.AddListener([] {});

  GameObject* copy = Instantiate(enemy);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, enemy);
  EXPECT_EQ(copy->name(), "Enemy");
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_EQ(copy->layer(), 10);
  EXPECT_EQ(copy->transform()->position(), Vector3(3, 4, 0));
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 2);
  GameObject* copyEye = copy->transform()->Find("Eye")->gameObject();
  // Enemy at (3, 4, 0) plus the eye's local (0, 1, 0).
  EXPECT_EQ(copyEye->transform()->position(), Vector3(3, 5, 0));
  EXPECT_FALSE(copy->transform()->Find("Hidden")->gameObject()->activeSelf());
  EXPECT_FALSE(copyEye->GetComponent<Mover>()->enabled());

  Mover* cm = copy->GetComponent<Mover>();
  Counter* cc = copy->GetComponent<Counter>();
  ASSERT_TRUE(cm && cc);
  EXPECT_FLOAT_EQ(cm->speed, 7);
  EXPECT_EQ(cm->label, "copy me");
  EXPECT_EQ(cc->hits, 4);
  ASSERT_EQ(cm->steps.size(), 1u);
  EXPECT_EQ(cm->steps[0].at, Vector3(1, 2, 3));
  EXPECT_EQ(cm->target.get(), copyEye->transform());
  EXPECT_EQ(cm->buddy.get(), copyEye->GetComponent<Mover>());
  EXPECT_EQ(cm->friendObject.get(), outside) << "references out of the tree stay";
  EXPECT_EQ(cm->onHit.listenerCount(), 0) << "runtime listeners belong to the original";
  // Runs both persistent calls of the copy. Hit raises the copy's counter from 4 to 5 while the
  // original stays at 4, and SetActive switches off the shared outside object.
  cm->onHit.Invoke();
  EXPECT_EQ(cc->hits, 5);
  EXPECT_EQ(counter->hits, 4);
  EXPECT_FALSE(outside->activeSelf());
  EXPECT_EQ(m->target.get(), eye->transform()) << "the original is untouched";

  // The copy is awake like any new object.
  world->Tick(1.0f / 60);
  EXPECT_TRUE(cm->awoken);
  // Awake must find the references already filled in, so copying fields has to come before waking
  // the components.
  EXPECT_TRUE(cm->targetSetAtAwake);
}

TEST_F(InstantiateTest, ACopyUnderAParentKeepsItsLocalPoseAndMayGoInsideTheOriginal) {
  GameObject* tree = GameObject::Create("Tree");
  tree->transform()->SetPosition({10, 0, 0});
  GameObject* leaf = GameObject::Create("Leaf", tree->transform());
  leaf->transform()->SetLocalPosition({0, 2, 0});
  // The new parent lies inside the tree being copied. Attaching the copy before the walk over the
  // source had finished would make the copy part of its own source.
  GameObject* copy = Instantiate(tree, leaf->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), leaf->transform());
  // The local pose is kept, not the world one: leaf sits at (10, 2, 0) in the world, so the copy
  // ends up at (20, 2, 0).
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(copy->transform()->childCount(), 1) << "the copy is made from the tree as it was";
  EXPECT_EQ(leaf->transform()->childCount(), 1);
  EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(InstantiateTest, APrefabIsPlacedAtAPositionUnderAParent) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetPosition({1, 1, 0});
  GameObject* spike = InstantiatePrefab("Spike", {4, 0, 0}, holder->transform());
  ASSERT_NE(spike, nullptr) << log.All();
  EXPECT_EQ(spike->transform()->parent(), holder->transform());
  // Unlike Instantiate with a parent, the position given here is in world space. Under a holder at
  // (1, 1, 0) the local position becomes (3, -1, 0).
  EXPECT_EQ(spike->transform()->position(), Vector3(4, 0, 0));
  Mover* blade = spike->transform()->Find("Blade")->gameObject()->GetComponent<Mover>();
  // The prefab's inner reference resolves to this instance's own root.
  EXPECT_EQ(blade->target.get(), spike->transform());
  GameObject* again = InstantiatePrefab("Spike", {0, 0, 0});
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, spike);
  EXPECT_EQ(again->scene(), world->activeScene());

  EXPECT_EQ(InstantiatePrefab("Nowhere", {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.Has("prefabs/Nowhere.json: Nowhere: prefab 'Nowhere' cannot be used")) << log.All();
  // Simply joined to "prefabs/", this name would lead to scenes/Tiny.json, which is still inside
  // the content folder. It is refused all the same.
  EXPECT_EQ(InstantiatePrefab("../scenes/Tiny", {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.Has("climbs out of the content folder")) << log.All();
}

}  // namespace
