// `zandrik validate`: every scene, prefab and asset of a content folder.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/ContentValidator.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

TEST(Validator, ACleanFolderPasses) {
  UseSceneTestTypes();
  LogCapture quiet;
  TempDir dir(true);
  std::ostringstream out;
  EXPECT_EQ(ValidateContent(dir.path(), out), 0) << out.str();
  EXPECT_NE(out.str().find("is clean (2 scenes, 1 prefab, 3 assets)"), std::string::npos) << out.str();
}

TEST(Validator, EveryProblemOfABrokenFolderIsReported) {
  UseSceneTestTypes();
  LogCapture quiet;
  TempDir dir(true);
  dir.Write("project.json", R"({"layers": {"8": "Ground", "10": "Obstacle"}, "scenes": ["Tiny", "Second", "Lost"]})");
  dir.Write("scenes/Menu.json", R"({"objects": [{"name": "Menu", "children": [{"name": "Panel", "children": [
      {"name": "Button", "components": [{"type": "Mover", "fields": {"onHit": [{"target": "nobody", "method": "Jump"}]}}]}]}]}]})");
  dir.Write("scenes/Garbled.json", "{\"objects\": [");
  dir.Write("prefabs/Broken.json", R"({"root": {"name": "Broken", "components": [{"type": "Ghost"}]}})");
  dir.Write("prefabs/Unplaced.json", R"({"roots": []})");
  dir.Write("config/bad.json", R"({"type": "TestConfig", "fields": {"hp": true}})");
  std::ostringstream out;
  EXPECT_EQ(ValidateContent(dir.path(), out), 1);
  const std::string report = out.str();
  for (const char* expected : {
           "project.json: scenes: 'Lost' has no file scenes/Lost.json",
           "scenes/Menu.json: Menu/Panel/Button: Mover.onHit[0]: no object with id 'nobody'; call skipped",
           "scenes/Garbled.json: not valid JSON",
           "prefabs/Broken.json: Broken: unknown component type 'Ghost'",
           "prefabs/Unplaced.json: Unplaced: prefab 'Unplaced' cannot be used (prefabs/Unplaced.json: a prefab file needs a \"root\" object)",
           "config/bad.json: fields.hp: expected an integer, got a boolean",
           "validate: 6 problems in ",
       })
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
}

TEST(Validator, AMissingFolderFails) {
  LogCapture quiet;
  std::ostringstream out;
  EXPECT_EQ(ValidateContent("/nonexistent/zk-content", out), 1);
  EXPECT_NE(out.str().find("/nonexistent/zk-content: not a content folder"), std::string::npos) << out.str();
}

}  // namespace
