// Scenes from JSON: fields, references, events, prefab instances, bad data,
// the dump round trip and background loads.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/scene/SceneDump.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/scene.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

using nlohmann::json;

// Scenes are loaded by name from JSON in the opened content folder, then checked through the live
// objects, the log and the JSON dump. A scene file that cannot be used at all makes the load fail
// and keeps the current scene, while a fault in one object, component or field is logged and
// skipped.
class SceneLoad : public SceneTest {};

TEST_F(SceneLoad, TinySceneLoadsFieldsReferencesEventsAndPrefabs) {
  ASSERT_TRUE(Load("Tiny")) << log.All();
  // An empty log matters as much as the successful load: skipped fields and components do not make
  // Load fail, they just leave a message.
  EXPECT_TRUE(log.lines().empty()) << log.All();
  EXPECT_EQ(world->activeScene()->name(), "Tiny");
  // The build index is the scene's place in the project's scene list, counted from 0.
  EXPECT_EQ(world->activeScene()->buildIndex(), 0);

  GameObject* player = Find("Player");
  GameObject* goal = Find("Goal");
  ASSERT_TRUE(player && goal);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_EQ(goal->layer(), 10);
  EXPECT_EQ(player->transform()->localPosition(), Vector3(1, 2, 0));
  EXPECT_NEAR(player->transform()->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(player->transform()->localScale(), Vector3(2, 2, 2));
  // The hat's local position is stored as written; the player's rotation and scale of 2 do not
  // alter it.
  EXPECT_EQ(Find("Player/Hat")->transform()->localPosition(), Vector3(0, 1, 0));

  Mover* m = player->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 3.5f);
  EXPECT_EQ(m->count, 7);
  EXPECT_EQ(m->label, "跑者");
  EXPECT_EQ(m->mode, MoveMode::Swing);
  EXPECT_EQ(m->tint, Color::RGB8(255, 128, 0));
  EXPECT_EQ(m->offset, Vector2(0.5f, -1));
  ASSERT_EQ(m->waypoints.size(), 2u);
  EXPECT_EQ(m->waypoints[1], Vector3(1, 2, 3));
  ASSERT_EQ(m->steps.size(), 1u);
  EXPECT_EQ(m->steps[0].at, Vector3(1, 1, 0));
  EXPECT_FLOAT_EQ(m->steps[0].wait, 0.25f);
  // References: by the field's type, through a child path, to an explicit component.
  EXPECT_EQ(m->target.get(), goal->transform());
  EXPECT_EQ(m->friendObject.get(), goal);
  Mover* buttonMover = FindAny("Panel/Button")->GetComponent<Mover>();
  EXPECT_EQ(m->buddy.get(), buttonMover);
  // A disabled component can still be the target of a reference.
  EXPECT_FALSE(buttonMover->enabled());
  ASSERT_NE(m->config, nullptr);
  EXPECT_EQ(m->config->hp, 12);
  EXPECT_EQ(m->config->title, "英雄");
  ASSERT_NE(m->config->next, nullptr);
  // This asset's name is not its file stem, whereas hero.json's asset is simply called "hero".
  EXPECT_EQ(m->config->next->name(), "Sidekick");

  // Awake ran once the tree and its references were complete.
  EXPECT_TRUE(m->awoken);
  EXPECT_TRUE(m->targetSetAtAwake);

  // The event names a component, the object's component with the operation, and the object itself.
  ASSERT_EQ(m->onHit.persistentCallCount(), 3);
  m->onHit.Invoke();
  EXPECT_EQ(goal->GetComponent<Counter>()->hits, 6);
  EXPECT_FALSE(FindAny("Panel")->activeSelf());
}

TEST_F(SceneLoad, PrefabInstancesArePlacedWithOverridesAndTheirOwnIds) {
  ASSERT_TRUE(Load("Tiny")) << log.All();
  GameObject* first = Find("Spike (1)");
  ASSERT_NE(first, nullptr);
  GameObject* second = nullptr;
  // Searches the roots by exact name, since the other instance was renamed to "Spike (1)". With
  // several matches the last one would be kept.
  for (GameObject* root : world->activeScene()->GetRootGameObjects())
    if (root->name() == "Spike") second = root;
  ASSERT_NE(second, nullptr) << "an instance without a name keeps the prefab root's";

  EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
  EXPECT_EQ(second->transform()->position(), Vector3(6, 0, 0));
  EXPECT_EQ(first->layer(), LayerMask::NameToLayer("Obstacle"));
  // The override gives the first instance 2 hits while the second keeps the prefab's 0, so
  // overrides must not change the shared prefab data.
  EXPECT_EQ(first->GetComponent<Counter>()->hits, 2);
  EXPECT_EQ(second->GetComponent<Counter>()->hits, 0);

  GameObject* blade1 = first->transform()->Find("Blade")->gameObject();
  GameObject* blade2 = second->transform()->Find("Blade")->gameObject();
  EXPECT_EQ(blade1->tag(), "Hazard");
  EXPECT_EQ(blade2->tag(), "Untagged");
  // 9 comes from an override two levels into the instance; 2 is the prefab's own value.
  EXPECT_FLOAT_EQ(blade1->GetComponent<Mover>()->speed, 9);
  EXPECT_FLOAT_EQ(blade2->GetComponent<Mover>()->speed, 2);
  // Ids inside a prefab name that instance's objects; overrides use the scene's ids.
  EXPECT_EQ(blade1->GetComponent<Mover>()->target.get(), first->transform());
  EXPECT_EQ(blade2->GetComponent<Mover>()->target.get(), second->transform());
  EXPECT_EQ(blade1->GetComponent<Mover>()->friendObject.get(), Find("Player"));
}

// Each bad scene names the file, the object path and the field, and the rest loads.
struct BadScene {
  const char* name;
  const char* text;
  // A part of the expected log line, matched with Has, so a row may stop before details such as
  // the reason a file could not be opened.
  const char* message;
  // Checks what survived. The fixture is passed in as an argument, so the lambdas capture nothing
  // and can sit in a const table.
  std::function<void(SceneLoad&)> rest;
};

TEST_F(SceneLoad, BadDataIsReportedWhereItIsAndTheRestLoads) {
  TempDir dir(true);
  const BadScene cases[] = {
      {"unknown component",
       R"({"objects": [{"name": "Box", "components": [{"type": "Nope"}, {"type": "Counter", "fields": {"hits": 3}}]}]})",
       "scenes/Bad.json: Box: unknown component type 'Nope'; component skipped",
       [](SceneLoad& t) { EXPECT_EQ(t.Find("Box")->GetComponent<Counter>()->hits, 3); }},
      {"wrong field type",
       R"({"objects": [{"name": "Menu", "children": [{"name": "Panel", "children": [{"name": "Button",
          "components": [{"type": "Mover", "fields": {"speed": "fast", "count": 4}}]}]}]}]})",
       "scenes/Bad.json: Menu/Panel/Button: Mover.speed: expected a number, got a string; field skipped",
       [](SceneLoad& t) {
         Mover* m = t.Find("Menu/Panel/Button")->GetComponent<Mover>();
         // The refused speed keeps the Mover default of 1, while count from the same "fields"
         // block is applied.
         EXPECT_FLOAT_EQ(m->speed, 1);
         EXPECT_EQ(m->count, 4);
       }},
      {"dangling reference",
       R"({"objects": [{"name": "Box", "components": [{"type": "Mover", "fields": {"target": {"ref": "ghost"}, "label": "ok"}}]}]})",
       "scenes/Bad.json: Box: Mover.target: no object with id 'ghost'; field skipped",
       [](SceneLoad& t) {
         Mover* m = t.Find("Box")->GetComponent<Mover>();
         // References are resolved by id; an unknown id leaves this one empty and the label beside
         // it still loads.
         EXPECT_FALSE(m->target);
         EXPECT_EQ(m->label, "ok");
       }},
      {"reference to a missing component",
       R"({"objects": [{"name": "A", "id": "a"}, {"name": "Box", "components": [{"type": "Mover", "fields": {"buddy": {"ref": "a"}}}]}]})",
       "scenes/Bad.json: Box: Mover.buddy: 'A' has no Mover; field skipped",
       [](SceneLoad& t) { EXPECT_NE(t.Find("A"), nullptr); }},
      {"unknown field and bad enum",
       R"({"objects": [{"name": "Box", "components": [{"type": "Mover", "fields": {"sped": 2, "mode": "Sideways", "count": 1}}]}]})",
       "scenes/Bad.json: Box: Mover.sped: no such field; skipped",
       [](SceneLoad& t) {
         // The scene has two faults. The row's message covers the misspelt field and this line
         // covers the bad enum value.
         EXPECT_TRUE(t.log.Has("scenes/Bad.json: Box: Mover.mode: 'Sideways' is not one of Spin, Swing"));
         EXPECT_EQ(t.Find("Box")->GetComponent<Mover>()->count, 1);
       }},
      {"event call to a missing operation",
       R"({"objects": [{"name": "Goal", "id": "goal", "components": [{"type": "Counter"}]},
          {"name": "Box", "components": [{"type": "Mover", "fields": {"onHit": [
            {"target": "goal", "method": "Explode"}, {"target": "goal", "method": "Hit"}]}}]}]})",
       "scenes/Bad.json: Box: Mover.onHit[0]: 'Goal' has no operation 'Explode'; call skipped",
       [](SceneLoad& t) {
         Mover* m = t.Find("Box")->GetComponent<Mover>();
         // Calls are dropped one by one: index 0 is refused and index 1 kept, so one call remains
         // and invoking it makes one hit.
         ASSERT_EQ(m->onHit.persistentCallCount(), 1);
         m->onHit.Invoke();
         EXPECT_EQ(t.Find("Goal")->GetComponent<Counter>()->hits, 1);
       }},
      {"missing prefab",
       R"({"objects": [{"prefab": "Nowhere", "name": "Ghost"}, {"name": "Floor"}]})",
       "scenes/Bad.json: Ghost: prefab 'Nowhere' cannot be used (prefabs/Nowhere.json: cannot open",
       [](SceneLoad& t) {
         EXPECT_NE(t.Find("Floor"), nullptr);
         // An instance whose prefab cannot be read is not created at all, not even as an empty
         // object with its name.
         EXPECT_EQ(t.Find("Ghost"), nullptr);
       }},
      {"bad prefab override",
       R"({"objects": [{"prefab": "Spike", "overrides": {"Handle": {"active": false}, "Blade": {"Mover": {"speed": "x"}}}}]})",
       "scenes/Bad.json: Spike: overrides: the prefab has no child 'Handle'; skipped",
       [](SceneLoad& t) {
         // The object path runs through the instance root to the child, so the message shows which
         // instance holds the bad override.
         EXPECT_TRUE(t.log.Has("scenes/Bad.json: Spike/Blade: Mover.speed: expected a number, got a string"));
         EXPECT_FLOAT_EQ(t.Find("Spike/Blade")->GetComponent<Mover>()->speed, 2) << "the prefab's value stays";
       }},
      {"bad layer and transform",
       R"({"objects": [{"name": "Box", "layer": "Lava", "transform": {"position": [1, "two"], "scale": 3}}]})",
       "scenes/Bad.json: Box: layer \"Lava\" is neither a layer number 0-31 nor a layer name of the project",
       [](SceneLoad& t) {
         EXPECT_TRUE(t.log.Has("scenes/Bad.json: Box: transform.position: expected [x, y] or [x, y, z]"));
         // The bad position is refused as a whole and does not stop the scale, where the single
         // number 3 stands for (3, 3, 3).
         EXPECT_EQ(t.Find("Box")->transform()->localScale(), Vector3(3, 3, 3));
       }},
      {"object that is not an object",
       R"({"objects": [42, {"name": "Box", "children": ["nope"]}]})",
       "scenes/Bad.json: objects[0]: expected an object, got an integer; skipped",
       [](SceneLoad& t) {
         // An entry that is not an object has no name to report, so its list and index take the
         // name's place in the path.
         EXPECT_TRUE(t.log.Has("scenes/Bad.json: Box/children[0]: expected an object, got a string"));
         EXPECT_NE(t.Find("Box"), nullptr);
       }},
  };
  for (const BadScene& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is rewritten for each row, so the folder is opened again before loading.
    dir.Write("scenes/Bad.json", c.text);
    Open(dir.path(), {"Bad"});
    // Cleared after Open and before Load, so a message from an earlier row cannot satisfy this
    // one.
    log.Clear();
    // Load is expected to succeed in spite of the fault; just an unusable scene file makes it
    // return false.
    ASSERT_TRUE(Load("Bad"));
    EXPECT_TRUE(log.Has(c.message)) << log.All();
    c.rest(*this);
  }
}

TEST_F(SceneLoad, ABrokenSceneFileLeavesTheCurrentSceneInPlace) {
  TempDir dir(true);
  // Three ways for a scene file to be unusable: a syntax error, valid JSON without an "objects"
  // list, and, for "Missing", a listed name with no file behind it.
  dir.Write("scenes/Broken.json", R"({"objects": [ {"name": "Box",, ] })");
  dir.Write("scenes/Empty.json", R"({"name": "no objects here"})");
  Open(dir.path(), {"Tiny", "Broken", "Empty", "Missing"});
  ASSERT_TRUE(Load("Tiny"));
  log.Clear();
  for (const char* name : {"Broken", "Empty", "Missing"}) EXPECT_FALSE(Load(name)) << name;
  EXPECT_TRUE(log.Has("scenes/Broken.json: not valid JSON (")) << log.All();
  EXPECT_TRUE(log.Has("line 1")) << "the parser's position is part of the message";
  EXPECT_TRUE(log.Has("scenes/Empty.json: a scene file needs an \"objects\" list"));
  EXPECT_TRUE(log.Has("scenes/Missing.json: cannot open"));
  // The file has to be read and checked before the old scene is torn down; otherwise a failed load
  // would leave nothing to go back to.
  EXPECT_EQ(world->activeScene()->name(), "Tiny");
  EXPECT_NE(Find("Player"), nullptr);
  // This name is not among those given to Open, so it is refused, unlike "Missing", which is
  // listed but has no file.
  EXPECT_FALSE(world->LoadScene("NotInTheList"));
}

TEST_F(SceneLoad, APrefabThatPlacesItselfIsCaught) {
  TempDir dir(true);
  // The prefab holds an instance of itself as a child, which would expand without end if followed.
  dir.Write("prefabs/Loop.json", R"({"root": {"name": "Loop", "children": [{"prefab": "Loop"}]}})");
  dir.Write("scenes/Loopy.json", R"({"objects": [{"prefab": "Loop"}]})");
  Open(dir.path(), {"Loopy"});
  ASSERT_TRUE(Load("Loopy"));
  EXPECT_TRUE(log.Has("Loop/Loop: prefab 'Loop' contains itself; object skipped")) << log.All();
  ASSERT_NE(Find("Loop"), nullptr);
  // The outer instance is built and the nested one is skipped, so the root exists without
  // children.
  EXPECT_EQ(Find("Loop")->transform()->childCount(), 0);
}

// Numbers compared with a tolerance: Euler angles pass through a quaternion.
void ExpectSameJson(const json& a, const json& b, const std::string& at = "") {
  // Must come before the type comparison: the JSON library gives 3 and 3.0 different number types,
  // and such a pair should still count as equal.
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-4) << at;
    return;
  }
  // A failed ASSERT leaves just this level of the recursion. The callers carry on with the next
  // member, so one run can report several differences.
  ASSERT_EQ(a.type(), b.type()) << at << ": " << a.dump() << " vs " << b.dump();
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << at << ": " << a.dump() << " vs " << b.dump();
    for (auto& [k, v] : a.items()) {
      // With the sizes already equal, finding each key of a in b proves that the key sets match.
      // It also has to precede b[k], because indexing a const object needs the key to exist.
      ASSERT_TRUE(b.contains(k)) << at << "." << k;
      ExpectSameJson(v, b[k], at + "." + k);
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (size_t i = 0; i < a.size(); ++i) ExpectSameJson(a[i], b[i], at + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

TEST_F(SceneLoad, ADumpLoadsBackAsTheSameScene) {
  TempDir dir(true);
  // "Dumped" is listed before its file exists. That works because the file is not read until the
  // scene is loaded.
  Open(dir.path(), {"Tiny", "Dumped"});
  ASSERT_TRUE(Load("Tiny"));
  json first = SceneToJson(*world->activeScene());
  // The dump names referenced objects and writes every field.
  const json& player = first["objects"][0];
  EXPECT_EQ(player["name"], "Player");
  // Layers are written by name: this is the player that loaded with layer 8.
  EXPECT_EQ(player["layer"], "Ground");
  EXPECT_EQ(player["components"][0]["fields"]["mode"], "Swing");
  EXPECT_EQ(player["components"][0]["fields"]["target"], json({{"ref", "Goal"}, {"component", "Transform"}}));
  // An asset is written as its path inside the content folder, not as a copy of its fields.
  EXPECT_EQ(player["components"][0]["fields"]["config"], "config/hero.json");

  dir.Write("scenes/Dumped.json", first.dump(2));
  ASSERT_TRUE(Load("Dumped"));
  // Nothing logged means that the loader accepted each field the dump wrote, so the two agree on
  // names and value forms.
  EXPECT_TRUE(log.lines().empty()) << log.All();
  json second = SceneToJson(*world->activeScene());
  // Compares the object lists and leaves out the rest of the dump, since the two scenes have
  // different names.
  ExpectSameJson(first["objects"], second["objects"], "objects");

  // And the reloaded references work.
  Mover* m = Find("Player")->GetComponent<Mover>();
  EXPECT_EQ(m->target.get(), Find("Goal")->transform());
  m->onHit.Invoke();
  // The event was not invoked before the dump, so one Invoke here reaches the same 6 hits as in
  // the directly loaded Tiny scene.
  EXPECT_EQ(Find("Goal")->GetComponent<Counter>()->hits, 6);
}

TEST_F(SceneLoad, TheFullDumpCoversEveryLoadedScene) {
  ASSERT_TRUE(Load("Tiny"));
  GameObject* keeper = GameObject::Create("Keeper");
  Mover* km = keeper->AddComponent<Mover>();
  km->target = Find("Goal")->transform();
  // Moves the keeper out of Tiny, which turns its target into a reference across scenes and adds a
  // second scene to the dump.
  DontDestroyOnLoad(keeper);
  std::ostringstream out;
  DumpScene(out);
  // Parsing the stream's text also proves that the full dump is one valid JSON document.
  json all = json::parse(out.str());
  ASSERT_EQ(all["scenes"].size(), 2u);
  EXPECT_EQ(all["scenes"][0]["name"], "Tiny");
  EXPECT_EQ(all["scenes"][1]["name"], "DontDestroyOnLoad");
  const json& kept = all["scenes"][1]["objects"][0];
  EXPECT_EQ(kept["name"], "Keeper");
  // A reference across scenes keeps its target's id.
  EXPECT_EQ(kept["components"][0]["fields"]["target"]["ref"], "Goal");
}

// Waits on a background load from an object that survives it.
class SceneWaiter : public Behaviour {
 public:
  // Has to be set before Start runs. The test assigns it after AddComponent and before the first
  // Tick.
  std::string scene;
  // Ends the test's frame loop. The two results below are filled in during the same resume, with
  // no co_await between, so the test never sees done without them.
  bool done = false;
  std::string activeAfter;
  bool floorAfter = false;
  void Start() override { StartCoroutine(IELoad()); }
  Routine IELoad() {
    auto op = SceneManager::LoadSceneAsync(scene);
    // Suspends the routine while the world keeps ticking. The lines after it run once the load has
    // finished, so they see the new scene.
    co_await WaitFor(op);
    done = op->isDone();
    activeAfter = SceneManager::GetActiveScene()->name();
    floorAfter = GameObject::Find("Floor") != nullptr;
  }
};

TEST_F(SceneLoad, ABackgroundLoadFinishesThroughAnOperationARoutineWaitsOn) {
  ASSERT_TRUE(Load("Tiny"));
  GameObject* go = GameObject::Create("Waiter");
  // Without this the waiter would go away with Tiny when the new scene replaces it, taking its
  // routine along and leaving the waiter pointer below dangling.
  DontDestroyOnLoad(go);
  SceneWaiter* waiter = go->AddComponent<SceneWaiter>();
  waiter->scene = "Second";
  // Frames are much faster than the reading thread: give it real time too.
  for (int frame = 0; frame < 5000 && !waiter->done; ++frame) {
    // Up to 5000 frames with a pause of at least 1 ms each give the load some five seconds of real
    // time before the test gives up.
    world->Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // An ASSERT, because after a timeout the checks below would be looking at the old scene.
  ASSERT_TRUE(waiter->done) << log.All();
  EXPECT_EQ(waiter->activeAfter, "Second");
  EXPECT_TRUE(waiter->floorAfter);
  EXPECT_EQ(world->activeScene()->buildIndex(), 1);
  // The player went with the old scene: a background load replaces the current scene as a direct
  // one does.
  EXPECT_EQ(Find("Player"), nullptr);
  EXPECT_FLOAT_EQ(Find("Floor")->GetComponent<Gauge>()->level(), 0.25f);
  // Prefab instances, children included, are built in a background load too.
  EXPECT_NE(Find("Spike/Blade"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << log.All();
}

}  // namespace
