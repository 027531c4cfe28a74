// The last level played through the built executable, headless, from its
// committed replay: two runs side by side from fresh data folders draw the
// same pictures, and the run reaches the next level. The last level uses every
// move (pendulums, a ledge, monkey bars, a climbable wall, a dash), so the
// pictures cover the runner's whole repertoire and the level kit's drawing.
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace {
using namespace apptest;

const std::string kLevelRunContent = ZK_SOURCE_CONTENT_DIR;

// The stored level number of the last row of the level catalogue.
int LastLevel() {
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(kLevelRunContent + "/catalogues/levels.json"), nullptr, false);
  EXPECT_FALSE(doc.is_discarded());
  if (doc.is_discarded()) return 0;
  return static_cast<int>(doc["fields"]["TotalLevels"].size()) - 1;
}
}  // namespace

TEST(LevelRun, TheLastLevelsReplayDrawsTheSamePicturesEveryTime) {
  ScratchDir dir;
  const int level = LastLevel();
  const std::string replay = kLevelRunContent + "/replays/" + std::to_string(level) + ".json";
  const nlohmann::json frames = nlohmann::json::parse(ReadFile(replay), nullptr, false);
  ASSERT_FALSE(frames.is_discarded()) << replay;
  const int frameCount = frames.value("frameCount", 0);
  ASSERT_GT(frameCount, 600);

  auto data = [&](int i) { return dir.File("data-" + std::to_string(i)); };
  auto shots = [&](int i) { return dir.File("frames-" + std::to_string(i)); };
  for (int i = 0; i < 2; ++i) {
    const RunResult set =
        RunZandrik({"prefs", "set", "level", std::to_string(level), "--type", "int", "--data-dir", data(i)}, dir.Path());
    ASSERT_EQ(set.status, 0) << set.output();
  }
  std::vector<std::unique_ptr<ZandrikProcess>> runs;
  for (int i = 0; i < 2; ++i)
    runs.push_back(std::make_unique<ZandrikProcess>(
        std::vector<std::string>{"--headless", "--content", kLevelRunContent, "--data-dir", data(i), "--replay", replay,
                                 "--size", "480x270", "--screenshot-every", "300", shots(i)},
        dir.Path()));
  for (auto& run : runs) {
    const RunResult r = run->Wait();
    ASSERT_EQ(r.status, 0) << r.output();
    // Without a remote configuration address the failed fetch is the offline
    // start, logged to zandrik.log only; anything on the terminal is a problem.
    EXPECT_EQ(ProblemLines(r.err), std::vector<std::string>{}) << r.output();
  }

  std::map<std::string, std::string> pictures[2] = {ReadFolder(shots(0)), ReadFolder(shots(1))};
  ASSERT_EQ(pictures[0].size(), static_cast<size_t>(frameCount / 300));
  for (const auto& [name, bytes] : pictures[0]) {
    ASSERT_TRUE(pictures[1].count(name)) << name;
    EXPECT_TRUE(pictures[1][name] == bytes) << name << " differs between two runs of the same replay";
  }
  EXPECT_NE(pictures[0].begin()->second, pictures[0].rbegin()->second) << "the level moves on";

  // Next was pressed at the end: the stored level moved on past the last row
  // (play wraps to the first level's scene from there).
  const RunResult stored = RunZandrik({"prefs", "get", "level", "--data-dir", data(0)}, dir.Path());
  ASSERT_EQ(stored.status, 0) << stored.output();
  EXPECT_EQ(std::stoi(stored.out), level + 1);
}
