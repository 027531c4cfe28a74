// The object model: lifecycle order, activation, look-ups, checked references,
// deferred destroy and survivors of scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/runtime.h"

namespace {
// Drives a small World frame by frame and checks what its objects report. Several tests attach a
// journalling behaviour to a GameObject, call Tick, and compare the "id:hook" entries with the
// expected order or number; the others check references, look-ups, transforms and sibling order
// directly. GameObject::Create is given no world, so each test sets up its World before creating
// objects. Journals are cleared between phases, so that a check sees only the hooks of the step
// just taken.
constexpr float kFrame = 1.0f / 60.0f;

// Records every hook it receives into a shared journal.
class Recorder : public Behaviour {
 public:
  // Borrowed, not owned, so the vector must outlive the component. While it is null, Log drops the
  // entry, which lets hooks fire inside AddComponent before a test has had a chance to set it.
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void Log(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, std::vector<std::string>& journal, std::string id) {
  auto* r = go->AddComponent<Recorder>();
  r->journal = &journal;
  r->id = std::move(id);
  return r;
}

// Matches whole entries, so counting "a:Update" does not pick up "a:FixedUpdate" or
// "a:LateUpdate".
int Count(const std::vector<std::string>& j, const std::string& entry) {
  return static_cast<int>(std::count(j.begin(), j.end(), entry));
}
}  // namespace

TEST(ObjectModel, FirstFrameRunsStartBeforeUpdateAndLateUpdateLast) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* go = GameObject::Create("A");
  // Hooks set after AddComponent: Awake/OnEnable already ran, silently.
  AddRecorder(go, j, "a");
  j.clear();
  world.Tick(0.04f);  // two physics steps of 0.02
  std::vector<std::string> expected = {"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"};
  EXPECT_EQ(j, expected);
  j.clear();
  // A frame of 1/60 s is shorter than the 0.02 s physics step, so FixedUpdate need not run in it.
  // The checks therefore cover only Start, which must not repeat, and the last entry.
  world.Tick(kFrame);
  EXPECT_EQ(Count(j, "a:Start"), 0);
  EXPECT_EQ(j.back(), "a:LateUpdate");
}

TEST(ObjectModel, AwakeWaitsForActivationAndDisabledBehavioursDoNotUpdate) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* go = GameObject::Create("A");
  // Switched off before the component is added, so that Awake is held back until the journal is in
  // place and can be recorded.
  go->SetActive(false);
  Recorder* r = go->AddComponent<Recorder>();
  r->journal = &j;
  r->id = "a";
  world.Tick(kFrame);
  EXPECT_TRUE(j.empty()) << "nothing runs on an inactive object";

  // Disabling before activating separates the two conditions: Awake needs only an active object,
  // while OnEnable, Start and Update also need the behaviour enabled.
  r->SetEnabled(false);
  go->SetActive(true);
  world.Tick(kFrame);
  EXPECT_EQ(j, std::vector<std::string>{"a:Awake"}) << "Awake runs even while disabled; nothing else";

  j.clear();
  r->SetEnabled(true);
  world.Tick(kFrame);
  // A physics step may or may not fall in this frame, so the total is not fixed. The first two
  // entries are checked by position, and this assertion keeps that indexing in bounds.
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "a:OnEnable");
  EXPECT_EQ(j[1], "a:Start");
  EXPECT_EQ(Count(j, "a:Update"), 1);
}

TEST(ObjectModel, DeactivatingAParentDisablesTheWholeTree) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  AddRecorder(child, j, "c");
  world.Tick(kFrame);
  j.clear();

  // Only the parent's own flag changes. The child keeps activeSelf true and merely stops being
  // active in the hierarchy, which is why switching the parent on again is enough to bring it
  // back. The hooks arrive inside SetActive, before the next Tick.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(j, std::vector<std::string>{"c:OnDisable"});
  world.Tick(kFrame);
  EXPECT_EQ(Count(j, "c:Update"), 0);

  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(j.back(), "c:OnEnable");
}

TEST(ObjectModel, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  AddRecorder(parent, j, "p");
  AddRecorder(child, j, "c");
  // The raw pointers must not be used once the objects are gone. A Ref tests false from then on,
  // so the later checks go through these.
  Ref<GameObject> parentRef = parent, childRef = child;
  world.Tick(kFrame);
  j.clear();

  Object::Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  EXPECT_EQ(GameObject::Find("Child"), nullptr) << "but no longer found";
  world.Tick(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Count(j, "p:OnDisable"), 1);
  EXPECT_EQ(Count(j, "c:OnDestroy"), 1);
  // The first frame's entries were cleared, so this one Update comes from the second Tick: the
  // destroy is carried out after that frame's updates.
  EXPECT_EQ(Count(j, "p:Update"), 1) << "the frame that destroyed it still updated it";
  Object::Destroy(parentRef.get());  // null: nothing happens
}

TEST(ObjectModel, CallbackThroughAReferenceToADestroyedObjectDoesNothing) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* go = GameObject::Create("Runner");
  Recorder* r = AddRecorder(go, j, "r");
  // A static-style callback that outlives its target, as controls hold them.
  Ref<Recorder> target = r;
  std::function<void()> onJump = [target] {
    if (Recorder* t = target.get()) t->Log("Jump");
  };
  // Called while the target is alive, this makes the single "r:Jump" entry counted at the end; the
  // call after the destroy must add none.
  onJump();
  Object::Destroy(go);
  world.Tick(kFrame);
  // A new object may reuse the freed memory and slot; the old Ref must not see it.
  GameObject* other = GameObject::Create("Other");
  AddRecorder(other, j, "o");
  onJump();
  EXPECT_EQ(Count(j, "r:Jump"), 1);
  // A Ref that wrongly resolved to the new recorder would log under "o" and leave the count above
  // unchanged, so the reference is checked as well.
  EXPECT_FALSE(target);
}

TEST(ObjectModel, LookUpsOnObjectChildrenAndParents) {
  std::vector<std::string> j;  // outlives the world, whose teardown still logs
  World world;
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  Recorder* onLeaf = AddRecorder(leaf, j, "leaf");
  Recorder* onRoot = AddRecorder(root, j, "root");
  leaf->SetTag("Ground");

  EXPECT_EQ(root->GetComponent<Recorder>(), onRoot);
  // Mid has no Recorder of its own, so the downward search has to reach Leaf and the upward one
  // Root.
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf) << "the object itself comes first";
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(GameObject::Find("Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
  // This path is relative to the transform it is called on, so it leaves out "Root", unlike the
  // path given to GameObject::Find above.
  EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ground").size(), 1u);
  EXPECT_TRUE(onLeaf->CompareTag("Ground"));

  mid->SetActive(false);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr) << "Find skips inactive objects";
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot);
  // Passing true includes inactive objects, so Leaf is found although Mid has just been switched
  // off.
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), onLeaf);
}

TEST(ObjectModel, DontDestroyOnLoadSurvivesASceneChange) {
  World world;
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* house = GameObject::Create("House", keeper->transform());
  GameObject* level = GameObject::Create("LevelThing");
  // Only Keeper is marked. House survives because it is Keeper's child, and moves to the
  // persistent scene with it.
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef = keeper, houseRef = house, levelRef = level;
  world.ResetActiveScene("Next");
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(houseRef);
  EXPECT_FALSE(levelRef);
  EXPECT_EQ(house->scene(), world.persistentScene());
}

TEST(ObjectModel, TransformHierarchyAndMirroring) {
  World world;
  GameObject* lift = GameObject::Create("Lift");
  lift->transform()->SetPosition({10, 2, 0});
  GameObject* rider = GameObject::Create("Rider");
  rider->transform()->SetPosition({11, 3, 0});
  // Passing true keeps the world position, so the local one becomes the difference: 11 - 10 = 1 in
  // x and 3 - 2 = 1 in y. Raising the lift by 5 then puts the rider at 7 + 1 = 8.
  rider->transform()->SetParent(lift->transform(), true);
  EXPECT_NEAR(rider->transform()->localPosition().x, 1.0f, 1e-5f);
  lift->transform()->Translate({0, 5, 0});
  EXPECT_NEAR(rider->transform()->position().y, 8.0f, 1e-5f);

  // Facing left is a half turn about y; a point ahead on the right ends up on the left.
  lift->transform()->SetEulerAngles({0, 180, 0});
  // The rider's local x of 1 turns into -1, so it stands at 10 - 1 = 9.
  EXPECT_NEAR(rider->transform()->position().x, 9.0f, 1e-4f);
  Vector3 e = lift->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 180.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);

  struct Case { Vector3 in; };
  // Different Euler angles can describe the same rotation, so the round trip is compared as
  // quaternions. A quaternion and its negative are also the same rotation, hence the absolute
  // value of the dot product. The z angle must come back within 0 to 360, so 270 may not return as
  // -90.
  for (Case c : {Case{{0, 0, 90}}, Case{{0, 0, 270}}, Case{{0, 180, 45}}, Case{{30, 0, 10}}}) {
    Vector3 back = Transform::EulerFromQuaternion(Transform::QuaternionFromEuler(c.in));
    Quaternion a = Transform::QuaternionFromEuler(c.in), b = Transform::QuaternionFromEuler(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_GE(back.z, 0.0f);
    EXPECT_LT(back.z, 360.0f);
  }
  // A transform that was its own parent would form a cycle; the refused call leaves the existing
  // parent in place.
  rider->transform()->SetParent(rider->transform());  // refused, logged
  EXPECT_EQ(rider->transform()->parent(), lift->transform());
}

TEST(ObjectModel, ATinyFixedStepRunsAtMostTheCapOfStepsAFrame) {
  std::vector<std::string> j;
  World::Settings settings;
  settings.fixedDeltaTime = 1e-9f;  // unchecked, this would be 3e8 steps in one long frame
  World world(settings);
  AddRecorder(GameObject::Create("A"), j, "a");
  world.Tick(0.25f);
  EXPECT_EQ(Count(j, "a:FixedUpdate"), settings.maxFixedStepsPerFrame);
  EXPECT_EQ(Count(j, "a:Update"), 1);
  j.clear();
  world.Tick(kFrame);  // the time left over was dropped, not carried
  EXPECT_EQ(Count(j, "a:FixedUpdate"), settings.maxFixedStepsPerFrame);
}

TEST(ObjectModel, SiblingOrderMovesWithinTheParentWhateverTheChildHolds) {
  World world;
  GameObject* parent = GameObject::Create("Parent");
  std::vector<GameObject*> kids;
  for (const char* name : {"A", "B", "C", "D"}) kids.push_back(GameObject::Create(name, parent->transform()));
  GameObject::Create("Leaf", kids[0]->transform());  // A holds one child of its own
  auto order = [&] {
    std::string s;
    for (Transform* t : parent->transform()->children()) s += t->gameObject()->name();
    return s;
  };
  // A has one child while its parent has four, so an index taken from A's own children would leave
  // it near the front. The right place is index 3.
  kids[0]->transform()->SetAsLastSibling();
  EXPECT_EQ(order(), "BCDA") << "last among its siblings, not at the count of its own children";
  EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 3);
  kids[0]->transform()->SetAsFirstSibling();
  EXPECT_EQ(order(), "ABCD");
  // C moves from index 2 to 1 and B shifts back by one, giving ACBD.
  kids[2]->transform()->SetSiblingIndex(1);
  EXPECT_EQ(order(), "ACBD");
}
