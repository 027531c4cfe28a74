// Every level's committed replay, played headless from a new data folder whose
// stored level is that level: it must reach the finish ("level_complete" with
// the level in analytics.jsonl), press next on the end-of-level panel, and
// leave the next level stored and the level's coins paid. A replay that no
// longer finishes fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/services/ServiceSettings.h"
#include "game/flow/GameController.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/render/CameraFollow.h"
#include "game/services/EventCatalogue.h"
#include "platform/remote_config.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
struct Event {
  std::string name;  // the analytics event's name, or the attribution event's token
  std::string level;
};

// analytics.jsonl and attribution.jsonl alike: "name" or "token", and the
// "level" parameter.
std::vector<Event> Events(const fs::path& file) {
  std::vector<Event> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    auto d = JsonData::Parse(line);
    if (!d) continue;
    Event e;
    if (const JsonData* name = d->Find("name")) e.name = name->AsString();
    if (const JsonData* token = d->Find("token")) e.name = token->AsString();
    if (const JsonData* params = d->Find("parameters"))
      if (const JsonData* lvl = params->Find("level")) e.level = lvl->AsString();
    out.push_back(e);
  }
  return out;
}

class LevelReplayTest : public ::testing::TestWithParam<int> {
 protected:
  LevelReplayTest() {
    _dir = fs::temp_directory_path() / ("zk-replay-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(_dir);
  }
  ~LevelReplayTest() override {
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  fs::path _dir;
};
}  // namespace

TEST_P(LevelReplayTest, FinishesTheLevelPressesNextAndIsPaid) {
  const int level = GetParam();
  const std::string replay = LevelRun::ContentDir() + "/replays/" + std::to_string(level) + ".json";
  LogCapture log;
  {
    LevelRun run(_dir.string(), level);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.PlayReplay(replay)) << log.Dump();
    for (int64_t f = 0; f < run.replayFrames(); ++f) run.Tick();
    EXPECT_TRUE(run.replayFinished());
    // The next level loads in the background, on real time: give it a moment.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto nextStarted = [&] {
      for (const Event& e : Events(_dir / "analytics.jsonl"))
        if (e.name == "level_start" && e.level == std::to_string(level + 1)) return true;
      return false;
    };
    while (!nextStarted() && std::chrono::steady_clock::now() < until) {
      run.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, {"replay"}), 0) << "every event found its control:\n" << log.Dump();

  const std::vector<Event> events = Events(_dir / "analytics.jsonl");
  int completeAt = -1, nextStartAt = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].name == "level_complete" && completeAt < 0) {
      completeAt = static_cast<int>(i);
      EXPECT_EQ(events[i].level, std::to_string(level));
    }
    if (completeAt >= 0 && events[i].name == "level_start" && events[i].level == std::to_string(level + 1))
      nextStartAt = static_cast<int>(i);
  }
  ASSERT_GE(completeAt, 0) << "the replay no longer reaches the finish of level " << level;
  EXPECT_GT(nextStartAt, completeAt) << "next was pressed and the following level began";
  int failed = 0;
  for (const Event& e : events) failed += e.name == "level_failed";
  EXPECT_EQ(failed, 0) << "the replay plays the level without falling";

  // The completed level is also sent to attribution, by its configured token.
  const ServiceSettings services = ServiceSettings::Load(LevelRun::ContentDir() + "/settings/services.json");
  const std::string* token = services.attribution.TokenFor(EventCatalogue::TokenKey(AttributionKey::LevelComplete));
  ASSERT_NE(token, nullptr);
  int tracked = 0;
  for (const Event& e : Events(_dir / "attribution.jsonl")) tracked += e.name == *token && e.level == std::to_string(level);
  EXPECT_EQ(tracked, 1);

  auto store = SqlitePrefsStore::OpenOrFallback(_dir.string());
  PlayerPrefs::SetStore(store);
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), level + 1);
  // No melon is out with the built-in remote switch, so the level pays its
  // base reward, computed from the level now stored.
  EXPECT_EQ(PlayerPrefs::GetInt("total-coin", -1), 100 + GameController::BaseLevelReward(level + 1));
  PlayerPrefs::SetStore(nullptr);
}

// The replay played twice in a row in one process: the runner is in the same
// place, state and pose at every frame (nothing depends on the clock, on the
// machine's load or on what the first run left behind).
TEST_P(LevelReplayTest, PlaysTheSameRunTwiceInARow) {
  const int level = GetParam();
  const std::string replay = LevelRun::ContentDir() + "/replays/" + std::to_string(level) + ".json";
  struct Frame {
    float x = 0, y = 0;
    int state = -1;
    std::string animation;
    bool operator==(const Frame&) const = default;
  };
  auto play = [&](const std::string& dir) {
    std::vector<Frame> frames;
    LevelRun run(dir, level, true);
    EXPECT_TRUE(run.Boot());
    EXPECT_TRUE(run.PlayReplay(replay));
    for (int64_t f = 0; f < run.replayFrames(); ++f) {
      run.Tick();
      Frame fr;
      if (StickmanCtrl* r = run.Runner()) {
        fr.x = r->transform()->position().x;
        fr.y = r->transform()->position().y;
        fr.state = static_cast<int>(r->MyState());
        if (SkeletonAnimation* s = r->Figure())
          if (AnimationState* a = s->animationState())
            if (auto e = a->GetCurrent(0)) fr.animation = e->animationName();
      }
      frames.push_back(fr);
    }
    return frames;
  };
  const std::vector<Frame> first = play((_dir / "first").string());
  const std::vector<Frame> second = play((_dir / "second").string());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] == second[i]) continue;
    ADD_FAILURE() << "frame " << i << " differs: (" << first[i].x << ", " << first[i].y << ") state "
                  << first[i].state << " " << first[i].animation << " against (" << second[i].x << ", "
                  << second[i].y << ") state " << second[i].state << " " << second[i].animation;
    break;
  }
}

// Holding left from the start runs the runner into the wall behind it, not
// out of the camera's bounds and into the water.
TEST_P(LevelReplayTest, HoldingLeftFromTheStartStopsAtTheWall) {
  LogCapture log;
  LevelRun run(_dir.string(), GetParam(), true);
  ASSERT_TRUE(run.Boot());
  std::vector<std::string> problems;
  std::optional<Replay> left = Replay::Parse(
      R"({"frameCount": 560, "events": [{"frame": 140, "type": "keyDown", "key": "A"}]})", "left", problems);
  ASSERT_TRUE(left && problems.empty());
  run.input().PlayReplay(std::move(*left));
  float lowest = 0;
  for (int f = 0; f < 560; ++f) {
    run.Tick();
    if (StickmanCtrl* r = run.Runner()) lowest = std::min(lowest, r->transform()->position().y);
  }
  StickmanCtrl* runner = run.Runner();
  ASSERT_NE(runner, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const CameraFollow* follow = cam->GetComponent<CameraFollow>();
  ASSERT_NE(follow, nullptr);
  const float x = runner->transform()->position().x;
  EXPECT_LT(x, runner->OpenDoor()->position().x - 5) << "the runner ran left";
  EXPECT_GT(x, follow->boundsMin().x) << "inside the camera's bounds";
  EXPECT_GT(lowest, -1.0f) << "never fell towards the water";
  EXPECT_EQ(runner->MyState(), State::Move) << "pushing against the wall";
  EXPECT_EQ(runner->transform()->localScale().x, 1.0f) << "no respawn";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayTest, ::testing::ValuesIn(LevelRun::CataloguedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
