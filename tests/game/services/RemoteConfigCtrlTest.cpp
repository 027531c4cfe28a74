// The remote-configuration controller in a running world: the offline start,
// an online start against a loopback server, records the server sends (whole,
// partial, wrong), the listener list and the log lines operators look for.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "engine/services/EmbeddedRemoteConfig.h"
#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/engine/services/LoopbackHttpServer.h"

namespace {
// Ticks a World frame by frame while RemoteConfigCtrl fetches through an EmbeddedRemoteConfig that
// is pointed at a loopback server or given no address. A test usually picks the service with Serve
// or Offline, adds the controller and its consumers, then lets Settle tick until the phase is
// Activated or Stopped. After a successful fetch the controller runs EvtUpdateConfig, and each
// consumer copies the records into its own fields. The tests compare those fields, the order of
// the calls and the log, so a consumer has to be added before the sequence ends.
constexpr float kRemoteConfigFrame = 1.0f / 60.0f;
using Reply = LoopbackHttpServer::Reply;

// Stands for the consumers: starts with their own initial values and re-reads
// the records when the list runs, as the advert controller, the game
// controller and the connectivity gate do.
class Consumer : public Behaviour {
 public:
  // Borrowed from the fixture: AddConsumer sets it right after AddComponent, ahead of the Start
  // that registers the listener. With null the listener still reads the records but leaves no
  // trace of its turn.
  std::vector<std::string>* order = nullptr;
  // These starting values differ from the registered defaults (20 against 23, false against true,
  // 0 against 5). That is how a test tells a listener that ran on an empty document from one that
  // never ran.
  int interCap = 20;
  bool bestPrize = false;
  int bestPrizePeriod = 0;
  bool gateOn = false;
  LoadingCf curtain{0, 0.5f, 1.0f, 0.5f};
  std::thread::id notifiedOn;

  void Start() override {
    // The first argument ties the listener to this object, so the list skips it once the object is
    // destroyed. The lambda holds a raw this and depends on that.
    RemoteConfigCtrl::EvtUpdateConfig.Add(this, [this] {
      if (order) order->push_back(gameObject()->name());
      notifiedOn = std::this_thread::get_id();
      RemoteConfigCtrl* rc = RemoteConfigCtrl::Instance;
      interCap = rc->ConfigAd().capping_time;
      bestPrize = rc->ConfigReward().turn_prize;
      bestPrizePeriod = rc->ConfigReward().capping_level;
      gateOn = rc->ConfigWifi().on;
      curtain = rc->ConfigLoading();
    });
  }
};

// The lines logged as expected ones (kept off the terminal, still in the log).
struct ExpectedLineCapture {
  // The sink asks LineIsExpected while the line is being logged, because the mark belongs to that
  // moment and is not part of the text. The lambda captures this, so the destructor has to remove
  // the sink before the object goes.
  ExpectedLineCapture() {
    sink = Debug::AddSink([this](LogLevel, std::string_view line) {
      if (Debug::LineIsExpected()) lines.emplace_back(line);
    });
  }
  ~ExpectedLineCapture() { Debug::RemoveSink(sink); }
  std::vector<std::string> lines;
  int sink = 0;
};

class RemoteConfigCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override { world.ResetActiveScene("Boot"); }

  void Serve(std::string body) {
    // The body is copied into the handler, which gives the same reply whatever is requested. The
    // server has to be up first, since the service takes its address from Url().
    server = std::make_unique<LoopbackHttpServer>([body](const std::string&) { return Reply::Body(body); });
    ASSERT_TRUE(server->ok());
    service = std::make_unique<EmbeddedRemoteConfig>(EmbeddedRemoteConfig::Settings{server->Url(), 2.0}, &world);
  }
  // Default settings carry no address, so the fetch ends with FetchFailure::NoAddress, not with
  // the Failed that a bad reply gives.
  void Offline() { service = std::make_unique<EmbeddedRemoteConfig>(EmbeddedRemoteConfig::Settings{}, &world); }

  RemoteConfigCtrl* AddController(const char* name = "RemoteConfig") {
    return GameObject::Create(name)->AddComponent<RemoteConfigCtrl>();
  }
  Consumer* AddConsumer(const char* name) {
    Consumer* c = GameObject::Create(name)->AddComponent<Consumer>();
    c->order = &order;
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kRemoteConfigFrame);
  }
  // Frames until the start-up sequence has ended; real time is bounded because
  // a fetch is real network work.
  bool Settle(RemoteConfigCtrl* c) {
    // Two clocks run here: each tick moves game time by 1/60 s, while the fetch needs real time,
    // which the short sleep leaves it. The opening second of the sequence is about 60 ticks, so
    // the five real seconds are only a limit for a fetch that hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      world.Tick(kRemoteConfigFrame);
      // Either ending counts as settled, so a true result does not mean the fetch worked; the
      // tests check the phase themselves.
      if (c->phase() == RemoteConfigCtrl::Phase::Activated || c->phase() == RemoteConfigCtrl::Phase::Stopped) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Members are destroyed from the bottom up: the service goes before the server it fetches from
  // and the world it points to, and both captures outlast the world, so lines logged during its
  // teardown still have somewhere to go. Keep this order when adding members.
  LogCapture log;
  ExpectedLineCapture expected;
  World world;
  std::unique_ptr<LoopbackHttpServer> server;
  std::unique_ptr<EmbeddedRemoteConfig> service;  // let go before the world
  std::vector<std::string> order;
};
}  // namespace

TEST_F(RemoteConfigCtrlTest, OfflineStartKeepsEveryConsumersOwnValues) {
  Offline();
  RemoteConfigCtrl* rc = AddController();
  Consumer* ads = AddConsumer("AdsManager");
  EXPECT_EQ(RemoteConfigCtrl::Instance, rc);
  // 58 frames are 58/60, about 0.97 s, just short of the second the sequence waits.
  Frames(58);
  EXPECT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Waiting) << "the sequence waits a second first";
  EXPECT_FALSE(log.Mentions("Fetching data..."));
  ASSERT_TRUE(Settle(rc));
  EXPECT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Stopped);
  EXPECT_EQ(rc->app, service.get());
  EXPECT_EQ(rc->dependencyStatus, DependencyStatus::Available);
  EXPECT_TRUE(log.Has(LogLevel::Info, {"Fetching data..."}));
  EXPECT_TRUE(log.Has(LogLevel::Error, {"FetchComplete was unsuccessful\nLastFetchStatus: Failure"})) << log.Dump();
  EXPECT_EQ(service->Info().failure, FetchFailure::NoAddress);
  EXPECT_EQ(expected.lines, std::vector<std::string>{"FetchComplete was unsuccessful\nLastFetchStatus: Failure"})
      << "without an address the failure is the shipped start: marked expected, and nothing else is";
  EXPECT_TRUE(order.empty()) << "listeners never run without a successful fetch";
  EXPECT_EQ(ads->interCap, 20);
  EXPECT_FALSE(ads->bestPrize);
  EXPECT_FALSE(ads->gateOn);
  EXPECT_FLOAT_EQ(ads->curtain.fade_in_time, 0.5f);
  EXPECT_FLOAT_EQ(ads->curtain.delay_time, 1.0f);
  EXPECT_FLOAT_EQ(ads->curtain.fade_out_time, 0.5f);
  EXPECT_FALSE(log.Mentions("level_config: ")) << "no data dump after a failed fetch";
  for (const auto& [key, text] : RemoteConfigCtrl::DefaultTexts())
    EXPECT_TRUE(log.Has(LogLevel::Info, {text})) << "each registered default is logged: " << key;
}

TEST_F(RemoteConfigCtrlTest, OnlineEmptyConfigurationRunsListenersInOrderOnRegisteredDefaults) {
  Serve("{}");
  RemoteConfigCtrl* rc = AddController();
  Consumer* game = AddConsumer("GameController");
  Consumer* ads = AddConsumer("AdsManager");
  Consumer* gate = AddConsumer("WifiGate");
  ASSERT_TRUE(Settle(rc));
  ASSERT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Activated) << log.Dump();
  // The list runs in the order of registration, which here follows the order in which the
  // consumers were added.
  EXPECT_EQ(order, (std::vector<std::string>{"GameController", "AdsManager", "WifiGate"}));
  EXPECT_EQ(ads->interCap, 23);
  EXPECT_TRUE(game->bestPrize);
  EXPECT_EQ(game->bestPrizePeriod, 5);
  EXPECT_TRUE(gate->gateOn);
  EXPECT_EQ(ads->notifiedOn, std::this_thread::get_id()) << "listeners run on the main thread";
  EXPECT_EQ(rc->ConfigDailyReward(), std::nullopt) << "\"function_config\" has no registered default";

  // The data dump, one "key: text" line per key, in its order.
  const std::vector<std::string> keys = {"level_config",        "inter_ad_config", "open_ad_config", "rate_config",
                                         "offline_play_on_off", "loading_config",  "reward_config"};
  // Collects the key of every log line that starts with a listed key and a colon. Comparing the
  // whole list with keys catches a missing line, a repeated one and a wrong order at once.
  std::vector<std::string> dump;
  for (const LogCapture::Line& l : log.lines())
    for (const std::string& k : keys)
      if (l.text.starts_with(k + ": ")) dump.push_back(k);
  EXPECT_EQ(dump, keys);
  EXPECT_TRUE(log.Has(LogLevel::Info, {"level_config: {\"id\":1,\"swap_level\":false,\"active_melon\":false}"}));
}

TEST_F(RemoteConfigCtrlTest, ServerRecordsAreReadByMemberNameMissingOnesAsZeroUnreadableOnesKept) {
  // A record may come as a string holding JSON or as a plain object, and both forms are used here.
  // The faults differ in size: "on" is a single member of the wrong type, while the text of
  // "rate_config" cannot be parsed at all.
  Serve(R"({
    "loading_config": "{\"id\":2,\"fade_in_time\":0.25,\"fade_out_time\":0.75}",
    "inter_ad_config": {"capping_time": 45, "level_start_show": 3, "id": 4},
    "offline_play_on_off": "{\"id\":5,\"on\":\"yes\"}",
    "rate_config": "level_show=7",
    "function_config": "{\"id\":6,\"on\":true}"
  })");
  RemoteConfigCtrl* rc = AddController();
  Consumer* game = AddConsumer("GameController");
  ASSERT_TRUE(Settle(rc));
  ASSERT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Activated) << log.Dump();

  EXPECT_FLOAT_EQ(game->curtain.fade_in_time, 0.25f);
  EXPECT_FLOAT_EQ(game->curtain.delay_time, 0.0f) << "a record without \"delay_time\" holds for 0 s";
  EXPECT_FLOAT_EQ(game->curtain.fade_out_time, 0.75f);
  EXPECT_EQ(game->interCap, 45) << "a record sent as an object";
  EXPECT_EQ(rc->ConfigAd().level_start_show, 3);

  // Only the bad member falls back: "on" is the string "yes", so it takes the registered true, or
  // the false passed in by the caller, while the id of 5 beside it is still read.
  EXPECT_TRUE(rc->ConfigWifi().on) << "a member of the wrong type keeps the registered default";
  EXPECT_FALSE(rc->ConfigWifi({.id = 0, .on = false}).on) << "or the caller's value";
  EXPECT_EQ(rc->ConfigWifi().id, 5);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"\"offline_play_on_off\"", "\"on\"", "a string"})) << log.Dump();

  // Here nothing can be read, so the whole record comes from the registered default; the 7 in the
  // text is not picked out.
  const RateCf rate = rc->ConfigRate();
  EXPECT_EQ(rate.level_show, 5) << "unreadable text falls back to the registered default";
  EXPECT_TRUE(rate.on);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"\"rate_config\"", "not valid JSON"}));

  ASSERT_TRUE(rc->ConfigDailyReward().has_value());
  EXPECT_TRUE(rc->ConfigDailyReward()->on);
  EXPECT_EQ(rc->ConfigReward().total_skin, 54) << "keys the server lacks read their registered default";
}

TEST_F(RemoteConfigCtrlTest, AMalformedDocumentIsLoggedAndChangesNothing) {
  // The document breaks off after the comma, yet the record inside it is well formed. Reading 23
  // and not 99 further down shows that nothing is salvaged from a document that fails to parse.
  Serve(R"({"inter_ad_config": "{\"capping_time\": 99}", )");
  RemoteConfigCtrl* rc = AddController();
  Consumer* ads = AddConsumer("AdsManager");
  ASSERT_TRUE(Settle(rc));
  EXPECT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Stopped);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"not valid JSON"})) << log.Dump();
  EXPECT_TRUE(log.Has(LogLevel::Error, {"FetchComplete was unsuccessful\nLastFetchStatus: Failure"}));
  EXPECT_EQ(service->Info().failure, FetchFailure::Failed);
  EXPECT_TRUE(expected.lines.empty()) << "an operator's address that fails is a fault worth showing";
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(ads->interCap, 20);
  EXPECT_EQ(rc->ConfigAd().capping_time, 23) << "readers see the registered default, not the broken document";
}

TEST_F(RemoteConfigCtrlTest, AThrowingListenerStopsTheRestAndTheDumpButNotTheGame) {
  Serve("{}");
  RemoteConfigCtrl* rc = AddController();
  AddConsumer("First");
  // Without this tick the breaker, which is added directly, would come before First in the list.
  // With it the order is First, breaker, Last.
  world.Tick(kRemoteConfigFrame);  // First registers in its Start
  GameObject* breaker = GameObject::Create("Breaker");
  RemoteConfigCtrl::EvtUpdateConfig.Add(breaker, [] { throw std::runtime_error("consumer broke"); });
  AddConsumer("Last");  // registers in its Start, after the breaker
  ASSERT_TRUE(Settle(rc));
  EXPECT_EQ(order, (std::vector<std::string>{"First"}));
  EXPECT_TRUE(log.Has(LogLevel::Error, {"consumer broke"}));
  // The dump comes after the listeners, so the exception that ends the list skips it too.
  EXPECT_FALSE(log.Mentions("level_config: "));
  Frames(3);
  EXPECT_EQ(RemoteConfigCtrl::Instance, rc);
}

TEST_F(RemoteConfigCtrlTest, ListenersOfDestroyedObjectsAreSkipped) {
  Serve("{}");
  RemoteConfigCtrl* rc = AddController();
  Consumer* gone = AddConsumer("LevelObject");
  AddConsumer("AdsManager");
  // Two frames let both consumers register while the sequence is still in its opening second, so
  // the object is destroyed after registering and before the list runs.
  Frames(2);
  Object::Destroy(gone->gameObject());
  ASSERT_TRUE(Settle(rc));
  EXPECT_EQ(order, (std::vector<std::string>{"AdsManager"}));
}

TEST_F(RemoteConfigCtrlTest, TheSequenceWaitsForTheServiceToAppear) {
  RemoteConfigCtrl* rc = AddController();
  // 120 frames are two seconds, twice the opening wait, so what holds the phase at Waiting is the
  // absent service and not the timer.
  Frames(120);
  EXPECT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Waiting);
  EXPECT_EQ(rc->app, nullptr);
  EXPECT_EQ(rc->ConfigAd().capping_time, 23) << "with no service the readers give the registered defaults";
  EXPECT_EQ(rc->ConfigDailyReward(), std::nullopt);
  Serve("{}");
  AddConsumer("AdsManager");
  ASSERT_TRUE(Settle(rc));
  EXPECT_EQ(rc->phase(), RemoteConfigCtrl::Phase::Activated);
  EXPECT_EQ(rc->app, service.get());
  EXPECT_EQ(order, (std::vector<std::string>{"AdsManager"}));
}

TEST_F(RemoteConfigCtrlTest, OneControllerSurvivesLoadsAndASecondIsRemoved) {
  Offline();
  RemoteConfigCtrl* first = AddController("RemoteConfig");
  world.Tick(kRemoteConfigFrame);
  EXPECT_EQ(first->gameObject()->scene(), world.persistentScene()) << "it must outlive the boot load";
  RemoteConfigCtrl* second = AddController("RemoteConfig (1)");
  Frames(2);
  EXPECT_EQ(RemoteConfigCtrl::Instance, first);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"second controller", "RemoteConfig (1)"}));
  // Only the component is removed: the object is still found by name, so the second pointer must
  // not be used from here on.
  EXPECT_EQ(GameObject::Find("RemoteConfig (1)")->GetComponent<RemoteConfigCtrl>(), nullptr);
  (void)second;
  // Replaces the active scene; the controller stays because it was moved to the persistent scene.
  world.ResetActiveScene("Level1");
  EXPECT_EQ(RemoteConfigCtrl::Instance, first);
}
