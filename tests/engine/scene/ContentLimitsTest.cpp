// Hostile content: files that would expand to millions of objects, nest
// without end or hold numbers past a float. Each is reported where it is and
// the rest of the scene loads.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "engine/scene/ContentValidator.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// Prefabs P0..P<n-1>, each placing `fanOut` instances of the next.
void WritePrefabChain(const TempDir& dir, int n, int fanOut) {
  // The last prefab gets no children, which ends the chain. P0 therefore stands for 1 + fanOut +
  // fanOut² + ... objects with n terms: a few short files describe a huge tree.
  for (int i = 0; i < n; ++i) {
    std::string children;
    for (int k = 0; i + 1 < n && k < fanOut; ++k)
      children += std::string(k ? "," : "") + "{\"prefab\": \"P" + std::to_string(i + 1) + "\"}";
    dir.Write("prefabs/P" + std::to_string(i) + ".json",
              "{\"root\": {\"name\": \"P" + std::to_string(i) + "\", \"children\": [" + children + "]}}");
  }
}

// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
  // Gives levels + 1 objects, the leaf included: 2 makes N > N > Leaf. Each level adds two JSON
  // nestings, an object and its array, which matters for the reader's own limit. Both loops must
  // run equally often or the text is not valid JSON.
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"name\": \"N\", \"children\": [";
  s += "{\"name\": \"Leaf\"}";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

// Counts the levels below `go`, so 0 for an object without children. It follows first children
// only, which is enough for single chains.
int Depth(GameObject* go) {
  int d = 0;
  for (Transform* t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++d;
  return d;
}

using ContentLimits = SceneTest;

TEST_F(ContentLimits, APrefabBombIsRefusedWithItsChainAndTheSceneLoads) {
  TempDir dir(true);
  WritePrefabChain(dir, 7, 10);  // P0 would make 1,111,111 objects
  dir.Write("scenes/Bomb.json", R"({"objects": [{"name": "Floor"}, {"prefab": "P0"}, {"prefab": "P4"}]})");
  Open(dir.path(), {"Bomb"});
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Load("Bomb"));
  // The time bound catches a loader that expands the prefab before it refuses it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The room is 99999 and not 100000 because "Floor" was placed first and took one.
  EXPECT_TRUE(log.Has("scenes/Bomb.json: P0: prefab 'P0' makes more than 100000 objects "
                      "(P0 > P1 > P2 > P3 > P4 > P5 > P6), more than the 99999 the scene has room for "
                      "(maxSceneObjects in project.json); object skipped"))
      << log.All();
  EXPECT_NE(Find("Floor"), nullptr);
  EXPECT_EQ(Find("P0"), nullptr);
  // A smaller instance of the same chain still fits: 111 objects.
  ASSERT_NE(Find("P4"), nullptr);
  // P4 with 10 × P5 and 100 × P6 is 1 + 10 + 100. The refused P0 must not have used up the budget.
  EXPECT_EQ(Find("P4")->GetComponentsInChildren<Transform>(true).size(), 111u);
}

TEST_F(ContentLimits, TheObjectBudgetIsOneSceneAndComesFromTheProject) {
  TempDir dir(true);
  // With 25 allowed, two instances of 10 leave room for 5. The third is refused whole, not cut to
  // fit, and "Last" still gets its place.
  dir.Write("project.json", R"({"maxSceneObjects": 25, "scenes": ["Crowd", "Plain"]})");
  WritePrefabChain(dir, 2, 9);  // P0 makes 10 objects
  dir.Write("scenes/Crowd.json", R"({"objects": [{"prefab": "P0"}, {"prefab": "P0"}, {"prefab": "P0"}, {"name": "Last"}]})");
  std::string plain;
  // Objects O0 to O24 fill the budget, so O25 is the first one too many and the one the message
  // names.
  for (int i = 0; i < 30; ++i) plain += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
  dir.Write("scenes/Plain.json", "{\"objects\": [" + plain + "]}");
  Open(dir.path());
  ASSERT_TRUE(Load("Crowd"));
  EXPECT_TRUE(log.Has("scenes/Crowd.json: P0: prefab 'P0' makes 10 objects (P0 > P1), more than the 5 the scene "
                      "has room for"))
      << log.All();
  EXPECT_EQ(world->activeScene()->GetRootGameObjects().size(), 3u);  // two instances and "Last"
  EXPECT_NE(Find("Last"), nullptr);

  // Cleared so that the line count below covers only the second scene.
  log.Clear();
  ASSERT_TRUE(Load("Plain"));  // a new scene, a new budget
  EXPECT_TRUE(log.Has("scenes/Plain.json: O25: more than 25 objects in one scene (maxSceneObjects in project.json); "
                      "this and the rest skipped"))
      << log.All();
  EXPECT_EQ(log.lines().size(), 1u) << "reported once, not once per object";
  EXPECT_EQ(world->activeScene()->GetRootGameObjects().size(), 25u);
}

// Here the size is harmless, 20 objects, and only the depth is over. Unlike the oversized prefab,
// the instance is not refused as a whole: P0 to P15 make the 16 permitted levels and stay, and
// P16, where the reported chain ends, is skipped.
TEST_F(ContentLimits, PrefabsNestedTooDeepAreCutWithTheirChain) {
  TempDir dir(true);
  WritePrefabChain(dir, 20, 1);
  dir.Write("scenes/Deep.json", R"({"objects": [{"prefab": "P0"}]})");
  Open(dir.path(), {"Deep"});
  ASSERT_TRUE(Load("Deep"));
  EXPECT_TRUE(log.Has("P0 > P1 > P2 > P3 > P4 > P5 > P6 > P7 > P8 > P9 > P10 > P11 > P12 > P13 > P14 > P15 > P16; "
                      "maxPrefabDepth in project.json); object skipped"))
      << log.All();
  EXPECT_TRUE(log.Has("prefabs nested deeper than 16")) << log.All();
  ASSERT_NE(Find("P0"), nullptr);
  // Sixteen objects in a chain have 15 levels below the first.
  EXPECT_EQ(Depth(Find("P0")), 15);  // P0 to P15
}

// Two limits apply in turn. The JSON reader refuses a file nested deeper than 512, so nothing of
// it loads; a file that passes can still exceed the 64 levels of objects, and then only the part
// below is cut. Tall has about 200 JSON nestings and meets the second limit, Tower about 20,000
// and meets the first.
TEST_F(ContentLimits, DeepNestingIsReportedNeverACrash) {
  TempDir dir(true);
  // Past the object depth limit, within what the reader takes.
  dir.Write("scenes/Tall.json", "{\"objects\": [" + NestedChildren(100) + "]}");
  // Past what the reader takes at all: ten thousand levels of children.
  dir.Write("scenes/Tower.json", "{\"objects\": [" + NestedChildren(10000) + "]}");
  dir.Write("prefabs/Tower.json", "{\"root\": " + NestedChildren(10000) + "}");
  dir.Write("scenes/PlacesTower.json", R"({"objects": [{"name": "Base"}, {"prefab": "Tower"}]})");
  // 65,000 nested arrays in a field's value.
  dir.Write("scenes/Arrays.json", "{\"objects\": [{\"name\": \"A\", \"transform\": {\"position\": " +
                                      std::string(65000, '[') + std::string(65000, ']') + "}}]}");
  Open(dir.path(), {"Tiny", "Tall", "Tower", "PlacesTower", "Arrays"});

  ASSERT_TRUE(Load("Tall"));
  EXPECT_TRUE(log.Has("objects nested deeper than 64 levels (maxObjectDepth in project.json); skipped with everything "
                      "below it"))
      << log.All();
  ASSERT_NE(Find("N"), nullptr);
  // The objects on levels 1 to 64 remain, so 63 lie below the topmost N.
  EXPECT_EQ(Depth(Find("N")), 63);

  // Puts a known scene in place, so the check after the loop can tell that a refused load did not
  // replace it.
  ASSERT_TRUE(Load("Tiny"));
  log.Clear();
  for (const char* refused : {"Tower", "Arrays"}) {
    EXPECT_FALSE(Load(refused)) << refused;
    EXPECT_TRUE(log.Has(std::string("scenes/") + refused +
                        ".json: not valid JSON (nested deeper than 512 arrays and objects); the scene is not loaded"))
        << log.All();
  }
  EXPECT_EQ(world->activeScene()->name(), "Tiny") << "the current scene stays";

  // The same nesting inside a prefab costs only that instance, while in a scene file it costs the
  // whole scene.
  ASSERT_TRUE(Load("PlacesTower"));
  EXPECT_TRUE(log.Has("prefab 'Tower' cannot be used (prefabs/Tower.json: not valid JSON (nested deeper than 512"))
      << log.All();
  EXPECT_NE(Find("Base"), nullptr);
}

TEST_F(ContentLimits, MessagesQuoteAShortFlatExcerptOfTheBadValue) {
  TempDir dir(true);
  // 200 arrays stay below the reader's 512, so the file loads and the value reaches the code that
  // writes the message.
  std::string deep = std::string(200, '[') + "1" + std::string(200, ']');
  std::string longText(5000, 'x');
  dir.Write("scenes/Quotes.json", "{\"objects\": [{\"name\": \"A\", \"layer\": " + deep +
                                      ", \"transform\": {\"scale\": [\"" + longText + "\", 1], \"rotation\": {\"z\": " +
                                      deep + "}}}]}");
  Open(dir.path(), {"Quotes"});
  ASSERT_TRUE(Load("Quotes"));
  for (const char* expected : {
           "scenes/Quotes.json: A: layer [[...]] is neither a layer number",
           "scenes/Quotes.json: A: transform.scale: expected a number, [x, y] or [x, y, z], got [\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\", 1]",
           "scenes/Quotes.json: A: transform.rotation: expected degrees about z or [x, y, z], got {\"z\": [...]}",
       })
    EXPECT_TRUE(log.Has(expected)) << expected << "\n" << log.All();
  // Covers every logged line, also those not listed above: none may carry the 5000 characters or
  // the 200 brackets.
  for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 200u) << line;
}

// A float ends near 3.4e38, so 1e39 is a valid double that would turn into infinity when narrowed.
TEST_F(ContentLimits, NumbersPastAFloatAreRefusedNotInfinity) {
  TempDir dir(true);
  dir.Write("scenes/Far.json", R"({"objects": [
      {"name": "Far", "transform": {"position": [1e39, 2], "rotation": -1e300, "scale": 1e39}},
      {"name": "Mover", "components": [{"type": "Mover", "fields": {"speed": 1e39, "offset": [1, 1e300]}}]}]})");
  Open(dir.path(), {"Far"});
  ASSERT_TRUE(Load("Far"));
  for (const char* expected : {
           "scenes/Far.json: Far: transform.position: expected [x, y] or [x, y, z], got [1e+39, 2]",
           "scenes/Far.json: Far: transform.rotation: expected degrees about z or [x, y, z], got -1e+300",
           "scenes/Far.json: Far: transform.scale: expected a number, [x, y] or [x, y, z], got 1e+39",
           "scenes/Far.json: Mover: Mover.speed: the number is out of range; field skipped",
           "scenes/Far.json: Mover: Mover.offset: expected [x, y], got [1, 1e+300]; field skipped",
       })
    EXPECT_TRUE(log.Has(expected)) << expected << "\n" << log.All();
  GameObject* far = Find("Far");
  ASSERT_NE(far, nullptr);
  // The position is refused as a whole: the usable y of 2 is not taken over, and the default
  // stays.
  EXPECT_EQ(far->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(far->transform()->localScale(), Vector3(1, 1, 1));
  auto* mover = Find("Mover")->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  // Compared with a newly made Mover, so the test holds if the default speed changes.
  EXPECT_EQ(mover->speed, Mover().speed);
}

// Validation must find the problem without a scene placing the prefab: neither listed scene is
// written here to use P0. The test does without the fixture, so it registers the types and
// captures the log itself.
TEST(ContentLimitsValidate, ABombFailsValidationQuickly) {
  UseSceneTestTypes();
  LogCapture quiet;
  TempDir dir(true);
  // Six levels of ten make 111,111 objects, just past the limit of 100000.
  WritePrefabChain(dir, 6, 10);
  dir.Write("project.json", R"({"layers": {"8": "Ground", "10": "Obstacle"}, "fixedTimestep": 1e-9, "scenes": ["Tiny", "Second"]})");
  std::ostringstream out;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ValidateContent(dir.path(), out), 1) << out.str();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const std::string report = out.str();
  // Both problems must be in one report: the bad timestep in project.json does not stop the check
  // of the prefabs.
  for (const char* expected : {
           "project.json: field 'fixedTimestep' must be 0.001 to 0.1 seconds; using 0.02",
           "prefabs/P0.json: P0: prefab 'P0' makes more than 100000 objects (P0 > P1 > P2 > P3 > P4 > P5)",
       })
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
}

}  // namespace
