// The executable's tools: `zandrik validate` passes the project's content and
// fails a broken copy naming the file, and `zandrik prefs` writes a store that
// later runs (of the tool and of the game) read back.
#include "AppTestSupport.h"

namespace {
using namespace apptest;

const std::string kContent = ZK_SOURCE_CONTENT_DIR;

TEST(Validate, PassesTheProjectsContent) {
  ScratchDir dir;
  const RunResult run = RunZandrik({"validate", kContent}, dir.Path());
  EXPECT_EQ(run.status, 0) << run.output();
  EXPECT_NE(run.out.find("is clean"), std::string::npos) << run.output();
}

TEST(Validate, FailsABrokenCopyAndNamesTheFile) {
  struct Case {
    const char* file;  // below the content folder
    const char* find;  // text in it, replaced by
    const char* replace;
    const char* detail;  // what the report says besides the file's name
  };
  const std::vector<Case> cases = {
      {"scenes/Gallery.json", "\"objects\": [", "\"objects\": [ {", "not valid JSON"},
      {"prefabs/Gallery/Card.json", "\"type\": \"SpriteRenderer\"", "\"type\": \"SpriteRendrer\"", "SpriteRendrer"},
      {"animators/gallery.json", "\"property\": \"rotation\"", "\"property\": \"spin\"", "spin"},
      {"scenes/Gallery.json", "\"animationName\": \"Run\"", "\"animationName\": 7",
       "Skeleton/Figure Run: SkeletonAnimation.animationName"},
      {"project.json", "\"Gallery\"", "\"Gallery\", \"Nowhere\"", "Nowhere"},
      {"catalogues/levels.json", "\"Scene\": \"7\"", "\"Scene\": \"77\"", "TotalLevels[7] (\"Level 8\"): Scene: '77'"},
      // A setter's warning names no file of its own; the report adds it.
      {"scenes/Gallery.json", "\"orthographicSize\": 5", "\"orthographicSize\": 0", "Camera on 'Main Camera'"},
      // A level camera tagged like the menu's: both would be live on the menu.
      {"scenes/0.json", "\"name\": \"Camera\",", "\"name\": \"Camera\", \"tag\": \"MainCamera\",",
       "Camera and scenes/Main.json: GameController/MenuLayer/MenuCamera: both tagged MainCamera"},
  };
  // Each case breaks a copy of its own; the copies are validated side by side
  // (loading the content synthesises every sound, the slow part).
  ScratchDir dir;
  std::vector<std::unique_ptr<ZandrikProcess>> runs;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const fs::path copy = dir.Path() / ("content-" + std::to_string(i));
    fs::copy(kContent, copy, fs::copy_options::recursive);
    std::string text = ReadFile(copy / c.file);
    const size_t at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.file << " no longer has " << c.find;
    text.replace(at, std::string(c.find).size(), c.replace);
    WriteFile(copy / c.file, text);
    runs.push_back(std::make_unique<ZandrikProcess>(std::vector<std::string>{"validate", copy.string()}, dir.Path()));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.file) + ": " + c.replace);
    const RunResult run = runs[i]->Wait();
    EXPECT_NE(run.status, 0) << run.output();
    // The report leads with the broken file, so nothing else in the copy failed first.
    EXPECT_EQ(run.out.rfind(c.file, 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.detail), std::string::npos) << run.out;
  }
}

TEST(Prefs, SetAndGetRoundTripThroughTheExecutable) {
  struct Case {
    const char* key;
    const char* value;
    const char* type;  // "" lets the tool infer it
    const char* listed;  // the entry as `prefs list` prints it
  };
  const std::vector<Case> cases = {
      {"coins", "120", "", "coins\tint\t120"},
      {"volume", "0.5", "", "volume\tfloat\t0.5"},
      {"playerName", "小明", "", "playerName\tstring\t小明"},
      {"levelCode", "007", "string", "levelCode\tstring\t007"},
      // Values may start with a minus.
      {"offset", "-3", "", "offset\tint\t-3"},
      {"floor", "-inf", "float", "floor\tfloat\t-inf"},
  };
  ScratchDir dir;
  const std::string data = dir.File("data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<std::string> set = {"prefs", "--data-dir", data, "set", c.key, c.value};
    if (*c.type) set.insert(set.end(), {"--type", c.type});
    const RunResult stored = RunZandrik(set, dir.Path());
    ASSERT_EQ(stored.status, 0) << stored.output();
  }
  // A game run on the same data folder keeps what the tool stored.
  const RunResult game = RunZandrik({"--headless", "--content", kContent, "--data-dir", data, "--scene", "Gallery",
                                     "--frames", "2", "--size", "320x180"},
                                    dir.Path());
  ASSERT_EQ(game.status, 0) << game.output();

  const RunResult listed = RunZandrik({"prefs", "--data-dir", data, "list"}, dir.Path());
  ASSERT_EQ(listed.status, 0) << listed.output();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const RunResult got = RunZandrik({"prefs", "--data-dir", data, "get", c.key}, dir.Path());
    EXPECT_EQ(got.status, 0) << got.output();
    EXPECT_EQ(got.out, std::string(c.value) + "\n");
    EXPECT_NE(listed.out.find(std::string(c.listed) + "\n"), std::string::npos) << listed.out;
  }

  const RunResult missing = RunZandrik({"prefs", "--data-dir", data, "get", "noSuchKey"}, dir.Path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("noSuchKey"), std::string::npos) << missing.output();
}

}  // namespace
