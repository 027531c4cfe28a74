// Guide zones along every level's replay: while the runner's body overlaps a
// zone the guide box is up with that zone's text, and it goes down as soon as
// the runner is out of it at either edge (or respawns away from it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/flow/GuideBox.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/ui/Text.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
class GuideZoneTest : public ::testing::TestWithParam<int> {};

struct GuideZone {
  Bounds2D box;
  std::string message;
};

TEST_P(GuideZoneTest, TheGuideIsUpExactlyWhileTheRunnerIsInAZone) {
  const int level = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("zk-guides-" + std::to_string(::getpid()) + "-" + std::to_string(level));
  LevelRun run(dir.string(), level, true);
  ASSERT_TRUE(run.Boot());
  ASSERT_TRUE(run.PlayReplay(LevelRun::ContentDir() + "/replays/" + std::to_string(level) + ".json"));
  for (int f = 0; f < 20; ++f) run.Tick();
  std::vector<GuideZone> zones;
  for (GuideBox* g : FindObjectsOfType<GuideBox>()) {
    const BoxCollider2D* box = g->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(g->message().empty()) << g->gameObject()->name();
    zones.push_back({box->bounds(), g->message()});
  }
  if (zones.empty()) GTEST_SKIP() << "no guide zone in level " << level;
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      const bool apart = zones[i].box.max().x < zones[j].box.min().x || zones[j].box.max().x < zones[i].box.min().x ||
                         zones[i].box.max().y < zones[j].box.min().y || zones[j].box.max().y < zones[i].box.min().y;
      EXPECT_TRUE(apart) << "zones '" << zones[i].message << "' and '" << zones[j].message
                         << "' overlap: leaving one would hide the other";
    }

  GameObject* guide = GameObject::Find("GameController")->transform()->Find("GuideCanvas/Guide")->gameObject();
  const Animator* anim = guide->GetComponent<Animator>();
  const Text* text = guide->transform()->Find("TxtGuide")->gameObject()->GetComponent<Text>();
  // -1 outside every zone, else the zone the body overlaps; a margin keeps
  // the frames where the body touches an edge out of the count.
  auto zoneOf = [&](const Bounds2D& body, float margin, bool& near) {
    near = false;
    for (size_t i = 0; i < zones.size(); ++i) {
      const Bounds2D& z = zones[i].box;
      const bool in = body.max().x > z.min().x + margin && body.min().x < z.max().x - margin &&
                      body.max().y > z.min().y + margin && body.min().y < z.max().y - margin;
      const bool out = body.max().x < z.min().x - margin || body.min().x > z.max().x + margin ||
                       body.max().y < z.min().y - margin || body.min().y > z.max().y + margin;
      if (in) return static_cast<int>(i);
      if (!out) near = true;
    }
    return -1;
  };
  int inside = 0, outside = 0, entered = 0, prev = -1, stable = 0;
  std::vector<bool> seen(zones.size(), false);
  for (int64_t f = 20; f < run.replayFrames(); ++f) {
    run.Tick();
    StickmanCtrl* runner = run.Runner();
    if (!runner || runner->MyState() == State::Finish) break;
    const BoxCollider2D* body = runner->GetComponent<BoxCollider2D>();
    bool near = false;
    const int z = zoneOf(body->bounds(), 0.05f, near);
    // The contact that shows or hides the box comes with the next physics
    // step: judge only once the runner has been on one side for 3 frames.
    stable = (z == prev && !near) ? stable + 1 : 0;
    prev = near ? -2 : z;
    if (stable < 3) continue;
    if (z >= 0) {
      ++inside;
      if (!seen[z]) seen[z] = true, ++entered;
      ASSERT_TRUE(anim->GetBool("show")) << "frame " << f << ": in the zone of '" << zones[z].message << "'";
      ASSERT_EQ(text->text(), zones[z].message) << "frame " << f;
    } else {
      ++outside;
      ASSERT_FALSE(anim->GetBool("show")) << "frame " << f << ": out of every zone, at x "
                                          << runner->transform()->position().x;
    }
  }
  EXPECT_EQ(entered, static_cast<int>(zones.size())) << "the replay passes through every zone";
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Levels, GuideZoneTest, ::testing::ValuesIn(LevelRun::CataloguedLevels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });
}  // namespace
