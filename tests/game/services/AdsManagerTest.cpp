// The advert controller over the embedded network: the interstitial cap and
// level rule, rewarded adverts and their single pending action, the app-open
// return rule on the wall clock, the first-run counts, the revenue reports,
// the remote values, and every caller of the game reaching the network.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/services/EmbeddedRemoteConfig.h"
#include "game/player/SettingCtrl.h"
#include "game/services/RemoteConfigCtrl.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace {
// Drives the advert controller against the embedded network in simulated time and checks what the
// player would see and what gets reported. StartAds builds the network first and the controller on
// top of it; a test then calls the controller or presses a game button, advances frames with Run,
// and reads the result from the network's showing state, the recorded analytics and attribution2.
// The waits are matched to QuickAdsSettings: 0.1 s for a load, 0.5 s for the close button, 1 s for
// a rewarded advert. Run does not move the wall clock, which tests set by hand through clock.
class AdsTest : public FlowTest {
 protected:
  // This body runs before the members are destroyed, so the controller goes away while net, clock
  // and attribution2 still exist. The tick gives the destruction a frame to take effect. ads is
  // null when a test never called StartAds.
  ~AdsTest() override {
    if (ads) Object::Destroy(ads->gameObject());
    world.Tick(kFrame);
  }

  // The network and the controller, started and with their first adverts loaded.
  void StartAds(AdsNetworkSettings settings = QuickAdsSettings()) {
    net = std::make_unique<EmbeddedAds>(world, std::move(settings));
    ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // The lambda reads the member at each call, so a test that assigns clock later moves the
    // controller's time as well.
    ads->SetClock([this] { return clock; });
    // Start-up takes 0.05 s and a load 0.1 s, so 0.3 s leaves room for both.
    Run(0.3);
  }
  const std::string& Unit(AdKind kind) const { return net->settings().UnitFor(kind); }
  bool Showing(AdKind kind) const { return net->showing() && net->showing()->kind == kind; }
  // Closes the full-screen advert once its close button is up.
  void Close(int line = __builtin_LINE()) {
    // The default argument is evaluated at the call site, so a failure names the test line that
    // called Close, not this helper. A failed ASSERT below leaves only the helper; the test itself
    // goes on.
    SCOPED_TRACE("closed at line " + std::to_string(line));
    // Just over the 0.5 s after which the close button comes up. The short run after the close
    // lets its callbacks arrive before the test looks at the counts.
    Run(0.6);
    ASSERT_TRUE(net->CloseFullScreen());
    Run(0.05);
  }
  // Watches the rewarded advert to its end, then closes it.
  void Watch() {
    // Past the 1 s countdown, so the reward counts as earned; that is also past the 0.5 s close
    // delay.
    Run(1.1);
    ASSERT_TRUE(net->CloseFullScreen());
    Run(0.05);
  }
  // Just over the default interstitial cap of 20 s. It is not enough once remote values have
  // raised the cap.
  void PassCap() { Run(20.05); }

  // Built after the base fixture and destroyed before it, so the services are put back in the
  // reverse order of their installation. Declared before net, it also outlives the network.
  AdsAttribution attribution2;  // installed over the flow fixture's, with every token
  std::unique_ptr<EmbeddedAds> net;
  AdsManager* ads = nullptr;
  DateTime clock{2027, 1, 2, 12, 0, 0};
};
}  // namespace

TEST_F(AdsTest, InterstitialAttemptsFollowTheCapAndTheLevelRule) {
  // Level 1 equals the default start level, so from here on only the timer decides.
  PlayerPrefs::SetInt("level", 1);
  StartAds();
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing()) << "the timer starts at 0 with the app";

  PassCap();
  ads->OnShowIntertial();
  ASSERT_TRUE(Showing(AdKind::Interstitial));
  EXPECT_EQ(analytics.Count("ads_inter_show"), 1);
  EXPECT_EQ(Time::timeScale(), 0) << "the advert holds the game";
  Close();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(analytics.Count("ads_inter_complete"), 1);
  EXPECT_EQ(analytics.Count("ads_inter_request"), 2) << "the first load, and the next one after the close";

  Run(5);
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing()) << "5 s after the last one";
  // 5 + 15.1 = 20.1 s, just past the cap of 20 s.
  Run(15.1);
  ads->OnShowIntertial();
  EXPECT_TRUE(Showing(AdKind::Interstitial)) << "20 s after the last one";
  Close();

  // Level 0 below a start level of 1: nothing, and the timer runs on.
  PlayerPrefs::SetInt("level", 0);
  PassCap();
  // Read after the cap has passed, so a reset by the blocked attempt would show as a smaller
  // value.
  const float before = ads->countTime();
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing());
  EXPECT_GE(ads->countTime(), before) << "the level rule does not reset the timer";
  PlayerPrefs::SetInt("level", 1);
  // No wait comes before this attempt: it can succeed only because the blocked one left the timer
  // alone.
  ads->OnShowIntertial();
  EXPECT_TRUE(Showing(AdKind::Interstitial)) << "the timer was still past the cap";
  Close();

  // Past the cap with nothing loaded: the timer resets and one is requested.
  AdsNetworkSettings& s = net->networkSettings();
  // The load requested by the last Close is still under way, since Close runs only 0.05 s after
  // closing and a load takes 0.1 s. The new fill rate therefore applies to it too.
  s.of(AdKind::Interstitial).fillRate = 0;
  Run(0.3);  // the load asked for at the last close fails
  EXPECT_EQ(analytics.Last("ads_inter_failed")->parameters.at("code"), "NO_FILL");
  PassCap();
  // Compared as a difference, so requests made earlier in the test do not matter.
  const int requests = analytics.Count("ads_inter_request");
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing());
  // A failed attempt costs a full cap: the next one has to wait 20 s again even though no advert
  // was seen.
  EXPECT_EQ(ads->countTime(), 0);
  EXPECT_EQ(analytics.Count("ads_inter_request"), requests + 1);
}

TEST_F(AdsTest, ARewardRunsOnlyWhenWatchedToTheEndAndRestartsTheInterstitialTimer) {
  PlayerPrefs::SetInt("level", 1);
  // The scene supplies the guide text in which the "unavailable" notice appears.
  FlowScene s = BuildFirstScene(Catalogue(8));
  StartAds();
  PassCap();
  int paid = 0;
  ads->OnShowReward([&] { ++paid; }, RewardType::X2_Coin);
  ASSERT_TRUE(Showing(AdKind::Rewarded));
  EXPECT_EQ(net->showing()->info.placement, "X2_Coin");
  EXPECT_EQ(analytics.Last("ads_reward_show")->parameters.at("type_ads"), "X2_Coin");
  // The timer stood above 20 s after PassCap; showing the rewarded advert is enough to set it to
  // 0, without waiting for the close.
  EXPECT_EQ(ads->countTime(), 0);

  // Closed early: nothing is paid or reported, the next advert is requested.
  Run(0.5);
  ASSERT_TRUE(net->CloseFullScreen());
  Run(0.05);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(analytics.Count("ads_reward_complete"), 0);
  // Only about half a second has passed since the reset, far below the cap of 20 s.
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing()) << "the rewarded advert restarted the interstitial timer";

  // Watched to the end: the action runs once.
  Run(0.3);
  ads->OnShowReward([&] { ++paid; }, RewardType::Skip_Level);
  ASSERT_TRUE(Showing(AdKind::Rewarded));
  Watch();
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(analytics.Count("ads_reward_complete"), 1);
  EXPECT_FALSE(ads->hasPendingReward());

  // A second request while the first advert shows replaces its action; the
  // player sees the notice for the second, which has no advert of its own.
  Run(0.3);
  int first = 0, second = 0;
  // No frame runs between the two calls. The first shows the advert and stores its action; the
  // second finds no advert ready but still overwrites the stored action, so the one advert on
  // screen pays the second caller.
  ads->OnShowReward([&] { ++first; }, RewardType::Claim_Skin);
  ads->OnShowReward([&] { ++second; }, RewardType::Claim_Skin);
  EXPECT_EQ(s.guideText->text(), AdsManager::kRewardUnavailable);
  Watch();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, WithoutAFillTheNoticeShowsAndNothingIsPaid) {
  FlowScene s = BuildFirstScene(Catalogue(8));
  AdsNetworkSettings settings = QuickAdsSettings();
  settings.of(AdKind::Rewarded).fillRate = 0;
  StartAds(settings);
  EXPECT_EQ(analytics.Last("ads_reward_failed")->parameters.at("code"), "NO_FILL");
  int paid = 0;
  ads->OnShowReward([&] { ++paid; }, RewardType::X2_Coin);
  EXPECT_FALSE(net->showing());
  EXPECT_TRUE(s.guideText->gameObject()->activeInHierarchy());
  EXPECT_EQ(s.guideText->text(), "视频广告不可用");
  // One request at start-up and one from the press that found nothing loaded.
  EXPECT_EQ(analytics.Count("ads_reward_request"), 2);
  // Long enough for that second load to end as well, so a late payment or a late show would be
  // noticed.
  Run(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(analytics.Count("ads_reward_show"), 0);

  // No game controller: still asked for, no notice, nothing paid.
  Object::Destroy(s.controller->gameObject());
  Run(0.05);
  ads->OnShowReward([&] { ++paid; }, RewardType::X2_Coin);
  EXPECT_EQ(analytics.Count("ads_reward_request"), 3);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsTest, TheAppOpenAdvertComesBackAfterMoreThanTheCapAway) {
  StartAds();
  // One absence: pause, move the wall clock, return. The 0.2 s of frames afterwards cover a 0.1 s
  // load asked for on the return, but do not count as time away.
  auto away = [&](int seconds) {
    ads->OnApplicationPause(true);
    clock = clock.AddSeconds(seconds);
    ads->OnApplicationPause(false);
    Run(0.2);
  };
  away(10);
  EXPECT_FALSE(net->showing());
  EXPECT_FALSE(net->IsReady(AdKind::AppOpen, Unit(AdKind::AppOpen))) << "nothing requested on a short absence";

  away(31);  // the first long absence: none loaded yet, one is requested
  EXPECT_FALSE(net->showing());
  EXPECT_EQ(analytics.Count("ads_open_show"), 0);
  EXPECT_TRUE(net->IsReady(AdKind::AppOpen, Unit(AdKind::AppOpen)));

  // Shows the advert that was requested at the end of the previous absence and has been loaded
  // since.
  away(31);
  ASSERT_TRUE(Showing(AdKind::AppOpen));
  EXPECT_EQ(analytics.Count("ads_open_show"), 1);
  Close();
  // Still the single request from the first long absence: closing an app-open advert does not ask
  // for the next one, unlike an interstitial.
  EXPECT_EQ(analytics.Count("ads_open_request"), 1);

  away(30);
  EXPECT_FALSE(net->showing()) << "exactly the cap is not more than it";
}

TEST_F(AdsTest, FirstRunCountsLogAndTrackTheirMilestonesOnlyInTheFirstRun) {
  AdsNetworkSettings settings = QuickAdsSettings();
  settings.of(AdKind::Banner).refreshSeconds = 1;
  for (bool firstRun : {true, false}) {
    SCOPED_TRACE(firstRun ? "first run" : "later run");
    analytics.events.clear();
    attribution2.tracked.clear();
    if (ads) Object::Destroy(ads->gameObject());
    // Dropped before StartAds because assigning a new network would build it while the old one
    // still existed. A fresh network and controller also start the second round's counts from
    // zero.
    net.reset();
    Run(0.05);
    StartAds(settings);
    ads->IsFirstOpen = firstRun;
    for (int n = 1; n <= 10; ++n) {
      Run(0.2);
      // Shown on the network directly, which bypasses the cap and the level rule. The controller
      // still counts the advert through the network's callbacks.
      net->Show(AdKind::Interstitial, Unit(AdKind::Interstitial));
      Close();
    }
    for (int n = 1; n <= 5; ++n) {
      Run(0.2);
      ads->OnShowReward([] {}, RewardType::Try_Skin);
      Watch();
    }
    std::vector<std::string> logged;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    for (const RecordedEvent& e : analytics.events)
      if (e.name.rfind("intertitial_", 0) == 0 || e.name.rfind("Rewarded_", 0) == 0) logged.push_back(e.name);
    if (!firstRun) {
      EXPECT_TRUE(logged.empty());
      EXPECT_EQ(attribution2.Count("interstitial_1") + attribution2.Count("banner_1"), 0);
      EXPECT_EQ(analytics.Count("banner_1"), 0);
      continue;
    }
    // Interstitials log 1 to 5 and then 10, rewarded adverts 1, 2, 3 and 5. The list is compared
    // in order, so a missing, extra or repeated event fails.
    EXPECT_EQ(logged, (std::vector<std::string>{"intertitial_1", "intertitial_2", "intertitial_3", "intertitial_4",
                                                "intertitial_5", "intertitial_10", "Rewarded_1", "Rewarded_2",
                                                "Rewarded_3", "Rewarded_5"}))
        << "the 7th closed interstitial logs nothing";
    // The 10th interstitial is logged to analytics but has no attribution key, so it is not in
    // this list.
    for (const char* key : {"interstitial_1", "interstitial_2", "interstitial_3", "interstitial_4", "interstitial_5"})
      EXPECT_EQ(attribution2.Count(key), 1) << key;
    // The banner reloaded once a second meanwhile: loads 1, 5, 10, 15... count.
    const int loads = ads->countWatchBanner();
    EXPECT_GE(loads, 10);
    std::vector<std::string> banners, expected;
    for (const RecordedEvent& e : analytics.events)
      if (e.name.rfind("banner_", 0) == 0) banners.push_back(e.name);
    for (int n = 1; n <= loads; ++n)
      if (n == 1 || n % 5 == 0) expected.push_back("banner_" + std::to_string(n));
    EXPECT_EQ(banners, expected);
    EXPECT_EQ(attribution2.Count("banner_5"), 1);
    EXPECT_EQ(attribution2.Count("banner_10"), 1);
    // With 15 loads the expected names are banner_1, 5, 10 and 15. The tokens of 5 and 10 are used
    // once each and that of 1 twice, for loads 1 and 15, so 2 + 2 = 4.
    EXPECT_EQ(attribution2.Count("banner_1") + 2, static_cast<int>(expected.size())) << "1, 15, 20... share a token";
  }
}

TEST_F(AdsTest, EveryPaidImpressionIsReportedToAnalyticsAndAttribution) {
  PlayerPrefs::SetInt("level", 3);
  StartAds();
  ads->OnShowBanner();
  Run(0.3);
  net->Show(AdKind::Interstitial, Unit(AdKind::Interstitial), "next");
  Close();
  ads->OnShowReward([] {}, RewardType::X2_Coin);
  Watch();
  ads->OnApplicationPause(true);
  Run(0.05);
  // The first call finds no app-open advert and asks for one; the 0.3 s let it load, and the
  // second call shows it.
  ads->ShowAdIfReady();
  Run(0.3);
  ads->ShowAdIfReady();
  Close();

  struct Case {
    const char* event;
    const char* unit;
    const char* format;
    const char* attributionFormat;  // null: no attribution event
  };
  for (const Case& c : {Case{"paid_ad_impression_banner", "00000000000000c3", "BANNER", "banner"},
                        Case{"paid_ad_impression_interstitial", "00000000000000a1", "INTER", "intertial"},
                        Case{"paid_ad_impression_video", "00000000000000b2", "REWARDED", "reward"},
                        Case{"paid_ad_impression_app_open", "00000000000000d4", "APPOPEN", nullptr}}) {
    SCOPED_TRACE(c.event);
    const RecordedEvent* paid = analytics.Last(c.event);
    ASSERT_NE(paid, nullptr);
    // The whole map is compared, so an extra parameter fails as well as a wrong one. The amount is
    // fixed because the lowest and highest revenue are both set to 0.0025.
    EXPECT_EQ(paid->parameters, (std::map<std::string, std::string>{{"adunitid", c.unit},
                                                                     {"value", "0.0025"},
                                                                     {"precision", "exact"},
                                                                     {"currency", "USD"},
                                                                     {"network", "Test Net"}}));
    // Without this flag the loop would pass when no event of the format had been sent at all. The
    // tracked flag below does the same for attribution.
    bool impression = false;
    for (const RecordedEvent& e : analytics.events)
      if (e.name == "ad_impression" && e.parameters.at("ad_format") == c.format) {
        impression = true;
        EXPECT_EQ(e.parameters.at("ad_unit_name"), c.unit);
        EXPECT_EQ(e.parameters.at("ad_source"), "Test Net");
        EXPECT_EQ(std::stod(e.parameters.at("value")), 0.0025) << "sent as a number";
        EXPECT_EQ(e.parameters.at("currency"), "USD");
      }
    EXPECT_TRUE(impression);
    if (!c.attributionFormat) continue;
    bool tracked = false;
    for (const AdsAttribution::Tracked& t : attribution2.tracked) {
      // The parameters are an ordered list, and index 2 is the advert format. Changing their order
      // breaks this lookup as well as the comparison below.
      if (t.key != "paid_impression" || t.parameters[2].second != c.attributionFormat) continue;
      tracked = true;
      // The banner event names its amount differently from the two full-screen formats.
      const char* revenueName = std::string(c.attributionFormat) == "banner" ? "value" : "revenue";
      EXPECT_EQ(t.parameters, (std::vector<std::pair<std::string, std::string>>{
                                  {"level", "3"}, {revenueName, "0.0025"}, {"ad_format", c.attributionFormat}, {"currency", "USD"}}));
    }
    EXPECT_TRUE(tracked);
  }
  EXPECT_EQ(attribution2.Count("paid_impression"), 3) << "the app-open advert has no attribution event";
  // The test runs for less than 4 s and banners refresh every 30 s, so the banner pays only once.
  // The reports keep the order of showing: banner, interstitial, rewarded, app-open, which makes
  // index 1 the interstitial with its "next" placement.
  ASSERT_EQ(attribution2.revenues.size(), 4u) << "but every kind reports its revenue";
  for (const AttributionAdRevenue& r : attribution2.revenues) {
    EXPECT_EQ(r.source, "test_mediation");
    EXPECT_EQ(r.revenue, 0.0025);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.network, "Test Net");
  }
  EXPECT_EQ(attribution2.revenues[1].placement, "next");
}

TEST_F(AdsTest, TheCloseButtonOfTheOverlayClosesTheAdvertOnlyOnceItIsUp) {
  PlayerPrefs::SetInt("level", 1);
  StartAds();
  PassCap();
  ads->OnShowIntertial();
  ASSERT_TRUE(Showing(AdKind::Interstitial));
  GameObject* screen = GameObject::Find("AdOverlay/FullScreen");
  ASSERT_NE(screen, nullptr) << "the overlay prefab is drawn over the game";
  Transform* closeAt = screen->transform()->Find("BtnClose");
  ASSERT_NE(closeAt, nullptr);
  GameObject* close = closeAt->gameObject();
  EXPECT_FALSE(close->activeInHierarchy()) << "no close button before the delay";
  EXPECT_TRUE(GameObject::Find("AdOverlay/FullScreen")->activeInHierarchy());
  Run(0.6);
  ASSERT_TRUE(close->activeInHierarchy());
  // Goes through the event system instead of CloseFullScreen, so the wiring of the button itself
  // is tested.
  EXPECT_TRUE(EventSystem::Click(close));
  Run(0.05);
  EXPECT_FALSE(net->showing());
  // The overlay's screen is hidden, not destroyed, so the pointer found earlier can still be used
  // here.
  EXPECT_FALSE(screen->activeInHierarchy());
  EXPECT_EQ(analytics.Count("ads_inter_complete"), 1);
}

TEST_F(AdsTest, EveryCallerOfTheGameReachesTheNetwork) {
  PlayerPrefs::SetInt("level", 2);
  UIButton *pets = nullptr, *heroes = nullptr;
  // The two buttons need the controller as their parent and have to be put into its fields, so
  // they are made in the callback that receives it.
  FlowScene s = BuildFirstScene(Catalogue(8), nullptr, [&](GameController* gc) {
    pets = Button("Pets", gc->transform());
    heroes = Button("Heroes", gc->transform());
    Set(gc, "_btnPet", pets);
    Set(gc, "_btnSkin", heroes);
  });
  StartAds();
  Boot();
  GameController* gc = s.controller;

  // Under the controller, so that it outlives the level loads below.
  GameObject* settingsPanel = GameObject::Create("SettingsPanel", gc->transform());
  // Switched off before the component is added, so the panel opens for the first time in its own
  // entry below and not during the set-up.
  settingsPanel->SetActive(false);
  settingsPanel->AddComponent<SettingCtrl>();

  struct Caller {
    const char* name;
    std::function<void()> press;
  };
  // The entries run in this order on one scene, so each puts the scene in the state it needs: "go"
  // turns the menu on, "restart" and "give up" open the pause panel first, and the settings panel
  // is switched off so that switching it on is a real change.
  const std::vector<Caller> interstitials = {
      {"pets", [&] { pets->Click(); }},
      {"heroes", [&] { heroes->Click(); }},
      {"go",
       [&] {
         s.menu->SetActive(true);
         s.goButton->Click();
       }},
      {"restart",
       [&] {
         s.pauseButton->Click();
         s.restartButton->Click();
       }},
      {"give up",
       [&] {
         s.pauseButton->Click();
         s.giveUpButton->Click();
       }},
      {"next", [&] { gc->OnClickNext(); }},
      {"quit", [&] { gc->OnClickQuitToMenu(); }},
      {"settings panel",
       [&] {
         settingsPanel->SetActive(false);
         settingsPanel->SetActive(true);
       }},
  };
  for (const Caller& c : interstitials) {
    SCOPED_TRACE(c.name);
    // The previous entry's advert restarted the timer, so the cap has to pass before every press.
    PassCap();
    c.press();
    ASSERT_TRUE(Showing(AdKind::Interstitial));
    Close();
  }

  // The rewarded buttons show a rewarded advert for their own reward.
  const std::vector<std::pair<RewardType, std::function<void()>>> rewarded = {
      {RewardType::X2_Coin, [&] { gc->OnClickX2Claim(); }},
      {RewardType::Claim_Skin, [&] { gc->OnClickClaimSkin(); }},
      {RewardType::Skip_Level, [&] { gc->OnClickSkipLevel(); }},
  };
  for (const auto& [type, press] : rewarded) {
    SCOPED_TRACE(ToString(type));
    Run(0.3);
    press();
    ASSERT_TRUE(Showing(AdKind::Rewarded));
    EXPECT_EQ(net->showing()->info.placement, ToString(type));
    Run(0.2);
    net->CloseFullScreen();
    Run(0.05);
  }

  // The banner: shown when it loads, hidden at the end of a level and at
  // the start of play, shown again on the way back to the menu.
  const std::string& banner = Unit(AdKind::Banner);
  ads->OnShowBanner();
  EXPECT_TRUE(net->BannerShowing(banner));
  gc->OnShowEndGame(7);
  EXPECT_FALSE(net->BannerShowing(banner));
  gc->OnClickQuitToMenu();
  // The banner does not return with the click itself; the wait gives the curtain time to reach its
  // action.
  Run(2.5);
  EXPECT_TRUE(net->BannerShowing(banner)) << "shown by the curtain's action";
  gc->OnZoGame();
  EXPECT_FALSE(net->BannerShowing(banner));
  Object::Destroy(settingsPanel);
}

TEST_F(AdsTest, AHiddenBannerIsNotRefreshedSoItStaysHidden) {
  AdsNetworkSettings settings = QuickAdsSettings();
  settings.of(AdKind::Banner).refreshSeconds = 1;
  StartAds(settings);
  const std::string& banner = Unit(AdKind::Banner);
  EXPECT_TRUE(net->BannerShowing(banner)) << "shown at its first load";
  // The first load comes about 0.15 s after the start and one follows each second, so three fit
  // into the 2.8 s run so far. Paid impressions serve as the count of loads.
  Run(2.5);
  const int loads = analytics.Count("paid_ad_impression_banner");
  EXPECT_GE(loads, 3) << "refreshed while shown";

  ads->OnHideBanner();  // a level that keeps the top of the screen clear
  // Time for about five refreshes if hiding did not stop them.
  Run(5);
  EXPECT_FALSE(net->BannerShowing(banner)) << "no refresh comes to show it again";
  EXPECT_EQ(analytics.Count("paid_ad_impression_banner"), loads);

  ads->OnShowBanner();
  EXPECT_TRUE(net->BannerShowing(banner));
  Run(1.5);
  EXPECT_GT(analytics.Count("paid_ad_impression_banner"), loads);
}

TEST_F(AdsTest, RemoteValuesReplaceTheCapsAndCanSwitchAppOpenAdvertsOff) {
  // The process id keeps test processes running at the same time from sharing the file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zk-ads-remote-" + std::to_string(::getpid()) + ".json")).string();
  {
    std::ofstream out(path);
    // The first value is a JSON object and the second a string that contains JSON; the controller
    // has to accept both forms.
    out << R"({"inter_ad_config": {"id": 2, "level_start_show": 2, "capping_time": 40},
              "open_ad_config": "{\"id\":2,\"capping_time\":10,\"on\":false}"})";
  }
  EmbeddedRemoteConfig service(EmbeddedRemoteConfig::Settings{"file:" + path, 2.0}, &world);
  RemoteConfigCtrl* rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigCtrl>();
  StartAds();
  EXPECT_EQ(ads->timeShowInter(), 20);
  EXPECT_EQ(ads->levelStartShow(), 1);
  EXPECT_TRUE(ads->hasShowAppOpen());
  EXPECT_EQ(ads->timeShowOpen(), 30);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The fetch is awaited in real time, not in frames. The loop also ends when the fetch stops or
  // after 5 s, so a failure reaches the assertion below instead of hanging.
  while (rc->phase() != RemoteConfigCtrl::Phase::Activated && rc->phase() != RemoteConfigCtrl::Phase::Stopped &&
         std::chrono::steady_clock::now() < until) {
    world.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Removed before the assertion, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Activated) << log.Dump();
  EXPECT_EQ(ads->timeShowInter(), 40);
  EXPECT_EQ(ads->levelStartShow(), 2);
  EXPECT_FALSE(ads->hasShowAppOpen());
  EXPECT_EQ(ads->timeShowOpen(), 10);
  EXPECT_TRUE(log.Has(LogLevel::Info, {"update config ads"}));

  // Level 1 is now below the start level; app-open adverts are off.
  PlayerPrefs::SetInt("level", 1);
  // Past the new cap of 40 s, so the level rule alone holds the advert back: level 1 is below 2.
  Run(41);
  ads->OnShowIntertial();
  EXPECT_FALSE(net->showing());
  ads->OnApplicationPause(true);
  // 100 s is far more than the new cap of 10 s, so only the switch can be what stops the app-open
  // advert.
  clock = clock.AddSeconds(100);
  ads->OnApplicationPause(false);
  Run(0.3);
  EXPECT_FALSE(net->showing());
  EXPECT_FALSE(net->IsReady(AdKind::AppOpen, Unit(AdKind::AppOpen))) << "not even asked for";
  Object::Destroy(rc->gameObject());
}
