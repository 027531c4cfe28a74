// The money loop played headless through the shipped first scene, the shipped
// advert network and scripted input (tests/data/replays/ads/): level 0
// finished and x2 pressed, its rewarded advert watched to the end (five base
// rewards paid) or closed early (nothing paid); no fill (the notice, nothing
// paid); skip watched (the next level plays). Every line these runs write to
// analytics.jsonl and attribution.jsonl is checked against the event catalogue.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/services/ServiceSettings.h"
#include "game/flow/ButtonCtrlTutorial.h"
#include "game/flow/GameController.h"
#include "game/services/EventCatalogue.h"
#include "platform/remote_config.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/replays/LevelRun.h"

namespace fs = std::filesystem;

namespace {
std::string AdsReplays() { return LevelRun::ContentDir() + "/../tests/data/replays/ads/"; }

std::vector<JsonData> Lines(const fs::path& file) {
  std::vector<JsonData> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (auto d = JsonData::Parse(line)) out.push_back(*d);
  return out;
}

std::vector<std::string> Names(const JsonData& object) {
  std::vector<std::string> out;
  for (const auto& [name, value] : object.members()) out.push_back(name);
  return out;
}

// A catalogue parameter list against what was written ("revenue|value" is
// either name).
bool SameParameters(const std::vector<std::string_view>& catalogue, const std::vector<std::string>& written) {
  if (catalogue.size() != written.size()) return false;
  for (size_t i = 0; i < written.size(); ++i) {
    const std::string_view want = catalogue[i];
    bool ok = false;
    for (size_t start = 0; start <= want.size();) {
      const size_t bar = want.find('|', start);
      const std::string_view option = want.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
      ok = ok || option == written[i];
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    if (!ok) return false;
  }
  return true;
}

// Every analytics and attribution line of `dir` is an event of the catalogue,
// with its parameters in the catalogue's order and types.
void ExpectLinesMatchTheCatalogue(const fs::path& dir) {
  for (const JsonData& line : Lines(dir / "analytics.jsonl")) {
    const std::string name = line.Find("name")->AsString();
    const AnalyticsEventSpec* row = EventCatalogue::FindAnalytics(name);
    ASSERT_NE(row, nullptr) << "\"" << name << "\" is not in the catalogue";
    const JsonData* params = line.Find("parameters");
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(SameParameters(row->parameters, Names(*params))) << name;
    for (const auto& [param, value] : params->members())
      EXPECT_EQ(value.isNumber(), param == row->doubleParameter) << name << "." << param;
  }
  const ServiceSettings services = ServiceSettings::Load(LevelRun::ContentDir() + "/settings/services.json");
  auto tokenFor = [&](std::string_view key) { return services.attribution.TokenFor(key); };
  for (const JsonData& line : Lines(dir / "attribution.jsonl")) {
    const std::string kind = line.Find("kind")->AsString();
    if (kind == "ad_revenue") {
      EXPECT_EQ(line.Find("source")->AsString(), services.attribution.adRevenueSource);
      EXPECT_EQ(line.Find("currency")->AsString(), "USD");
      continue;
    }
    if (kind != "event") continue;
    const std::string token = line.Find("token")->AsString();
    const AttributionEventSpec* row = EventCatalogue::FindAttributionByToken(token, tokenFor);
    ASSERT_NE(row, nullptr) << "token " << token << " is no event of the catalogue";
    EXPECT_TRUE(SameParameters(row->callbackParameters, Names(*line.Find("parameters")))) << row->tokenKey;
  }
}

// Whether `go` is drawn above every open panel of the first scene: the notice
// of a rewarded button on a panel must not hide behind that panel.
bool OnTop(const GameObject& go) {
  const Canvas* mine = nullptr;
  for (const Transform* t = go.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) mine = c;
  if (!mine) return false;
  for (const char* panel : {"GameController/EndGameCanvas", "GameController/PauseCanvas", "GameController/MenuLayer/MenuCanvas",
                            "GameController/RateCanvas"})
    if (GameObject* p = GameObject::Find(panel))
      if (const Canvas* c = p->GetComponent<Canvas>(); c && c->sortingOrder() >= mine->sortingOrder()) return false;
  return true;
}

int Count(const fs::path& dir, const std::string& name) {
  int n = 0;
  for (const JsonData& line : Lines(dir / "analytics.jsonl")) n += line.Find("name")->AsString() == name ? 1 : 0;
  return n;
}

class AdsReplayTest : public ::testing::Test {
 protected:
  AdsReplayTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = fs::temp_directory_path() / ("zk-ads-replay-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(_dir);
  }
  ~AdsReplayTest() override {
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }

  struct Outcome {
    int coins = 0;
    int level = 0;
    bool noticeSeen = false;
    bool heldWhileShowing = true;  // the time scale stayed 0 under every advert
  };
  // Plays `replay` on a fresh data folder at stored level 0, with the
  // network's `settings` file (the shipped one when empty), then gives the
  // background load of a next level, if `levelStarts` says one comes, time
  // to finish.
  Outcome Play(const std::string& replay, int levelStarts, const std::string& settings = "") {
    Outcome out;
    LogCapture log;
    {
      LevelRun run(_dir.string(), 0);
      // A player past the control tutorial: these runs are timed for a first
      // level that does not stop the runner at its jump hint.
      PlayerPrefs::SetInt(ButtonCtrlTutorial::KEY_DONE, 1);
      run.EnableAds(settings);
      EXPECT_TRUE(run.Boot());
      EXPECT_TRUE(run.PlayReplay(AdsReplays() + replay)) << log.Dump();
      for (int64_t f = 0; f < run.replayFrames(); ++f) {
        run.Tick();
        if (GameObject* guide = GameObject::Find("GameController/GuideCanvas/Guide/TxtGuide"))
          if (Text* t = guide->GetComponent<Text>()) out.noticeSeen = out.noticeSeen || (t->text() == "视频广告不可用" && OnTop(*guide));
        if (run.ads()->FullScreenShowing() && Time::timeScale() != 0) out.heldWhileShowing = false;
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (std::chrono::steady_clock::now() < until && Count(_dir, "level_start") < levelStarts) {
        run.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      out.coins = PlayerPrefs::GetInt("total-coin", 100);
      out.level = PlayerPrefs::GetInt("level", 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, {"replay"}), 0) << "every click found its control:\n" << log.Dump();
    return out;
  }

  fs::path _dir;
};
}  // namespace

TEST_F(AdsReplayTest, X2WatchedToTheEndPaysFiveBaseRewards) {
  const Outcome o = Play("x2_watched.json", 2);
  const int base = GameController::BaseLevelReward(1);
  EXPECT_EQ(o.coins, 100 + base + 5 * base);
  EXPECT_EQ(o.level, 1);
  EXPECT_TRUE(o.heldWhileShowing);
  EXPECT_EQ(Count(_dir, "ads_reward_show"), 1);
  EXPECT_EQ(Count(_dir, "ads_reward_complete"), 1);
  EXPECT_EQ(Count(_dir, "paid_ad_impression_video"), 1);
  EXPECT_EQ(Count(_dir, "level_start"), 2) << "the reward also starts the next level";
  ExpectLinesMatchTheCatalogue(_dir);
}

TEST_F(AdsReplayTest, X2ClosedEarlyPaysNothing) {
  const Outcome o = Play("x2_closed_early.json", 1);
  EXPECT_EQ(o.coins, 100 + GameController::BaseLevelReward(1));
  EXPECT_EQ(Count(_dir, "ads_reward_show"), 1);
  EXPECT_EQ(Count(_dir, "ads_reward_complete"), 0);
  ExpectLinesMatchTheCatalogue(_dir);
}

TEST_F(AdsReplayTest, WithoutAFillTheNoticeShowsAndNothingIsPaid) {
  const Outcome o = Play("x2_no_fill.json", 1, AdsReplays() + "no_fill.json");
  EXPECT_TRUE(o.noticeSeen);
  EXPECT_EQ(o.coins, 100 + GameController::BaseLevelReward(1));
  EXPECT_EQ(Count(_dir, "ads_reward_show"), 0);
  EXPECT_GE(Count(_dir, "ads_reward_failed"), 1);
  EXPECT_GE(Count(_dir, "ads_banner_request_failed"), 1);
  ExpectLinesMatchTheCatalogue(_dir);
}

TEST_F(AdsReplayTest, SkipWatchedPlaysTheNextLevel) {
  const Outcome o = Play("skip_watched.json", 2);
  EXPECT_EQ(o.level, 1);
  EXPECT_EQ(o.coins, 100) << "skipping pays no coins";
  EXPECT_EQ(Count(_dir, "ads_reward_complete"), 1);
  EXPECT_EQ(Count(_dir, "level_start"), 2);
  ExpectLinesMatchTheCatalogue(_dir);
}

// The runner, when it is made, hides the banner in the levels stored as 4 and
// 6 and shows it everywhere else.
TEST_F(AdsReplayTest, TheRunnerHidesTheBannerInLevelsFourAndSix) {
  for (int level : {3, 4, 6}) {
    SCOPED_TRACE("stored level " + std::to_string(level));
    LevelRun run(_dir.string() + "-" + std::to_string(level), level, true);
    run.EnableAds();
    ASSERT_TRUE(run.Boot());
    for (int f = 0; f < 300 && !run.ads()->bannerLoaded(); ++f) run.Tick();
    ASSERT_TRUE(run.ads()->bannerLoaded());
    // A runner made after the banner's first load (the level played again).
    Ref<StickmanCtrl> first(run.Runner());
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name());
    for (int f = 0; f < 120 && (!run.Runner() || run.Runner() == first.get()); ++f) run.Tick();
    ASSERT_NE(run.Runner(), nullptr);
    for (int f = 0; f < 30; ++f) run.Tick();  // its first frames
    const std::string& banner = run.ads()->settings().bannerUnit;
    EXPECT_EQ(run.ads()->BannerShowing(banner), level != 4 && level != 6);
    std::error_code ec;
    fs::remove_all(_dir.string() + "-" + std::to_string(level), ec);
  }
}
