// The embedded remote-configuration service against a loopback HTTP server and
// local files: fetch, activate, defaults, the limits (1 MiB, timeout), the
// refused addresses and redirects, and continuations that run only on the main
// thread, in a dispatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/services/EmbeddedRemoteConfig.h"
#include "engine/services/DocumentFetch.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/engine/services/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace {
using Reply = LoopbackHttpServer::Reply;

// Dispatches until `task` has ended; real time is bounded so a broken fetch
// fails the test instead of hanging it.
template <class T>
bool DispatchUntilDone(EmbeddedRemoteConfig& s, const std::shared_ptr<ServiceTask<T>>& task, double seconds = 5.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!task->isDone() && std::chrono::steady_clock::now() < until) {
    s.DispatchMainThread();
    if (!task->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return task->isDone();
}

bool WaitForPostedWork(const EmbeddedRemoteConfig& s, double seconds = 5.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (s.queuedMainThreadWork() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return s.queuedMainThreadWork() > 0;
}

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = fs::temp_directory_path() / ("zk-services-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(_path);
    fs::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(_path / name, std::ios::binary) << text;
    return (_path / name).string();
  }
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"inter_ad_config", R"({"id":1,"level_start_show":1,"capping_time":23})"},
    {"loading_config", R"({"id":1,"fade_in_time":0.5,"delay_time":1.0,"fade_out_time":0.5})"},
};
}  // namespace

TEST(EmbeddedRemoteConfig, WithoutAnAddressTheFetchFailsAndDefaultsStand) {
  LogCapture log;
  EmbeddedRemoteConfig service({});
  EXPECT_EQ(RemoteConfigService::DefaultInstance(), &service);
  auto defaults = service.SetDefaultsAsync(kDefaults);
  auto fetch = service.FetchAsync(0);
  EXPECT_FALSE(fetch->isDone()) << "tasks end in a dispatch, never inside the call";
  ASSERT_TRUE(DispatchUntilDone(service, fetch));
  EXPECT_TRUE(defaults->IsCompleted());
  EXPECT_TRUE(fetch->IsCompleted());
  EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_NE(service.Info().failureReason.find("no address"), std::string::npos);
  auto activate = service.ActivateAsync();
  ASSERT_TRUE(DispatchUntilDone(service, activate));
  EXPECT_FALSE(activate->Result()) << "nothing fetched, nothing new";
  const ConfigValue v = service.GetValue("inter_ad_config");
  EXPECT_EQ(v.source, ValueSource::Default);
  EXPECT_EQ(v.text, kDefaults[0].second);
  EXPECT_EQ(service.GetValue("function_config").source, ValueSource::Static);
  EXPECT_EQ(service.GetValue("function_config").text, "");
  EXPECT_TRUE(log.Has(LogLevel::Info, {"no address set"}));
}

TEST(EmbeddedRemoteConfig, FetchedValuesApplyOnlyOnceActivated) {
  LoopbackHttpServer server([](const std::string&) {
    return Reply::Body(R"({"inter_ad_config": "{\"id\":2,\"capping_time\":40}", "level_config": {"id":3,"swap_level":true}})");
  });
  ASSERT_TRUE(server.ok());
  EmbeddedRemoteConfig service({server.Url()});
  service.SetDefaultsAsync(kDefaults);
  auto fetch = service.FetchAsync(0);
  ASSERT_TRUE(DispatchUntilDone(service, fetch));
  ASSERT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success) << service.Info().failureReason;
  EXPECT_EQ(service.Info().fetchedKeys, 2);
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0], "GET /config.json HTTP/1.1");
  EXPECT_EQ(service.GetValue("inter_ad_config").source, ValueSource::Default) << "not active yet";

  auto activate = service.ActivateAsync();
  ASSERT_TRUE(DispatchUntilDone(service, activate));
  EXPECT_TRUE(activate->Result());
  EXPECT_EQ(service.GetValue("inter_ad_config").text, R"({"id":2,"capping_time":40})");
  EXPECT_EQ(service.GetValue("inter_ad_config").source, ValueSource::Remote);
  EXPECT_EQ(service.GetValue("level_config").text, R"({"id":3,"swap_level":true})") << "objects kept as their text";
  EXPECT_EQ(service.GetValue("loading_config").source, ValueSource::Default) << "a key the server lacks keeps its default";

  auto again = service.ActivateAsync();
  ASSERT_TRUE(DispatchUntilDone(service, again));
  EXPECT_FALSE(again->Result());
}

TEST(EmbeddedRemoteConfig, CacheLifetimeDecidesWhetherTheServerIsAsked) {
  LoopbackHttpServer server([](const std::string&) { return Reply::Body("{}"); });
  EmbeddedRemoteConfig service({server.Url()});
  ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
  ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(3600)));
  EXPECT_EQ(server.requests(), 1) << "a recent success is reused";
  EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success);
  ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
  EXPECT_EQ(server.requests(), 2) << "zero always asks";
}

TEST(EmbeddedRemoteConfig, ContinuationsRunOnTheMainThreadInADispatchNotOnTheWorker) {
  LoopbackHttpServer server([](const std::string&) { return Reply::Body("{}"); });
  EmbeddedRemoteConfig service({server.Url()});
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  int runs = 0;
  auto fetch = service.FetchAsync(0);
  fetch->ContinueWithOnMainThread([&](const ServiceTask<>& t) {
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(t.IsCompleted());
    ++runs;
  });
  ASSERT_TRUE(WaitForPostedWork(service)) << "the worker hands its end over";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(runs, 0) << "nothing runs until the main thread dispatches";
  EXPECT_FALSE(fetch->isDone());
  EXPECT_TRUE(service.fetchInFlight());
  service.DispatchMainThread();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, main);
  EXPECT_FALSE(service.fetchInFlight());

  // Attached after the end: the next dispatch, not inside the call.
  fetch->ContinueWithOnMainThread([&](const ServiceTask<>&) { ++runs; });
  EXPECT_EQ(runs, 1);
  service.DispatchMainThread();
  EXPECT_EQ(runs, 2);

  // A dispatch from another thread is refused.
  LogCapture log;
  fetch->ContinueWithOnMainThread([&](const ServiceTask<>&) { ++runs; });
  std::thread([&] { EXPECT_EQ(service.DispatchMainThread(), 0); }).join();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(log.Has(LogLevel::Error, {"main thread"}));
}

TEST(EmbeddedRemoteConfig, AWorldDeliversContinuationsAtFrameStart) {
  World world;
  world.ResetActiveScene("T");
  EmbeddedRemoteConfig service({}, &world);
  bool ran = false;
  service.CheckAndFixDependenciesAsync()->ContinueWithOnMainThread([&](const ServiceTask<DependencyStatus>& t) {
    ran = true;
    EXPECT_EQ(t.Result(), DependencyStatus::Available);
  });
  EXPECT_FALSE(ran);
  world.Tick(1.0f / 60);
  EXPECT_TRUE(ran);
}

TEST(EmbeddedRemoteConfig, FailedFetchesKeepWhatIsActiveAndSayWhy) {
  const std::string big(EmbeddedRemoteConfig::kMaxDocumentBytes + 1, ' ');
  struct Case {
    const char* name;
    Reply reply;
    const char* reason;
  };
  const Case cases[] = {
      {"server error", Reply::Body("{}", 500), "HTTP 500"},
      {"not found", Reply::Body("nothing", 404), "HTTP 404"},
      {"over 1 MiB with a length", Reply::Body(big), "larger than 1048576 bytes"},
      {"over 1 MiB without a length", Reply::WithoutLength(big), "larger than 1048576 bytes"},
      {"malformed document", Reply::Body(R"({"inter_ad_config": )"), "not valid JSON"},
      {"not an object", Reply::Body(R"(["inter_ad_config"])"), "expected an object"},
      {"redirect to a file", Reply::Redirect("file:///etc/hostname"), "file"},
      {"no answer", Reply::Hang(), "timed out after 0.3 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer good([](const std::string&) { return Reply::Body(R"({"inter_ad_config": "{\"id\":7}"})"); });
    LoopbackHttpServer bad([&c](const std::string&) { return c.reply; });
    LogCapture log;
    EmbeddedRemoteConfig service({good.Url(), 0.3});
    service.SetDefaultsAsync(kDefaults);
    ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
    ASSERT_TRUE(DispatchUntilDone(service, service.ActivateAsync()));
    ASSERT_EQ(service.GetValue("inter_ad_config").text, R"({"id":7})");

    service.SetAddress(bad.Url());
    auto fetch = service.FetchAsync(0);
    ASSERT_TRUE(DispatchUntilDone(service, fetch));
    EXPECT_TRUE(fetch->IsCompleted());
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_NE(service.Info().failureReason.find(c.reason), std::string::npos) << service.Info().failureReason;
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"remote config: fetching", "failed"})) << log.Dump();
    ASSERT_TRUE(DispatchUntilDone(service, service.ActivateAsync()));
    EXPECT_EQ(service.GetValue("inter_ad_config").text, R"({"id":7})") << "a failed fetch loses nothing";
  }
}

TEST(EmbeddedRemoteConfig, OneFetchAtATimeTheSecondIsCanceled) {
  LoopbackHttpServer server([](const std::string&) { return Reply::Hang(); });
  EmbeddedRemoteConfig service({server.Url(), 0.5});
  auto first = service.FetchAsync(0);
  auto second = service.FetchAsync(0);
  ASSERT_TRUE(DispatchUntilDone(service, second));
  EXPECT_TRUE(second->IsCanceled());
  EXPECT_FALSE(second->IsCompleted());
  EXPECT_FALSE(first->isDone());
  ASSERT_TRUE(DispatchUntilDone(service, first));
  EXPECT_TRUE(first->IsCompleted());
  EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST(EmbeddedRemoteConfig, ShuttingDownStopsATransferUnderWay) {
  LoopbackHttpServer server([](const std::string&) { return Reply::Hang(); });
  std::shared_ptr<ServiceTask<>> fetch;
  {
    EmbeddedRemoteConfig service({server.Url(), 20.0});
    fetch = service.FetchAsync(0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.requests() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.requests(), 1);
  }
  EXPECT_EQ(RemoteConfigService::DefaultInstance(), nullptr);
  EXPECT_FALSE(fetch->isDone()) << "nothing is delivered after the service is gone";
  bool ran = false;
  fetch->ContinueWithOnMainThread([&](const ServiceTask<>&) { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(EmbeddedRemoteConfig, FileAddressesAreReadWithTheSameLimits) {
  TempDir dir;
  const std::string good = dir.Write("remote.json", R"({"rate_config": "{\"id\":4,\"on\":false}"})");
  const std::string big = dir.Write("big.json", std::string(EmbeddedRemoteConfig::kMaxDocumentBytes + 1, ' '));
  struct Case {
    std::string address;
    bool ok;
    const char* reason;
  };
  const Case cases[] = {
      {"file://" + good, true, ""},
      {"file://" + big, false, "larger than 1048576 bytes"},
      {"file://" + dir.path().string(), false, "not a regular file"},
      {"file://" + (dir.path() / "missing.json").string(), false, "no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    LogCapture log;
    EmbeddedRemoteConfig service({c.address});
    ASSERT_EQ(service.address(), c.address);
    ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
    EXPECT_EQ(service.Info().lastFetchStatus, c.ok ? LastFetchStatus::Success : LastFetchStatus::Failure);
    EXPECT_NE(service.Info().failureReason.find(c.reason), std::string::npos) << service.Info().failureReason;
    ASSERT_TRUE(DispatchUntilDone(service, service.ActivateAsync()));
    EXPECT_EQ(service.GetValue("rate_config").text, c.ok ? R"({"id":4,"on":false})" : "");
  }
}

TEST(EmbeddedRemoteConfig, OtherSchemesAreRefusedAndLeaveNoAddress) {
  LogCapture log;
  EmbeddedRemoteConfig service({"http://127.0.0.1:1/config.json"});
  EXPECT_FALSE(service.SetAddress("ftp://127.0.0.1/config.json"));
  EXPECT_EQ(service.address(), "");
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"address refused", "only http, https and file:"}));
  ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
  EXPECT_NE(service.Info().failureReason.find("no address"), std::string::npos);

  service.SetTimeout(-1);
  EXPECT_EQ(service.timeoutSeconds(), 10.0) << "a bad timeout keeps the current one";
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"timeout must be positive"}));

  // In milliseconds this would overflow and turn the timeout off.
  EmbeddedRemoteConfig patient({"http://127.0.0.1:1/config.json", 1e300});
  EXPECT_EQ(patient.timeoutSeconds(), kMaxFetchTimeoutSeconds);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"a fetch timeout of 1e+300 s is longer than an hour; using 3600 s"}));
}

TEST(EmbeddedRemoteConfig, AContinuationThatThrowsIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  EmbeddedRemoteConfig service({});
  bool later = false;
  service.CheckAndFixDependenciesAsync()->ContinueWithOnMainThread(
      [](const ServiceTask<DependencyStatus>&) { throw std::runtime_error("listener broke"); });
  service.ActivateAsync()->ContinueWithOnMainThread([&](const ServiceTask<bool>&) { later = true; });
  EXPECT_EQ(service.DispatchMainThread(), 2);
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Has(LogLevel::Error, {"listener broke"}));
}

TEST(EmbeddedRemoteConfig, TheDefaultInstanceIsTheNewestLiveService) {
  EXPECT_EQ(RemoteConfigService::DefaultInstance(), nullptr);
  {
    EmbeddedRemoteConfig outer({});
    {
      EmbeddedRemoteConfig inner({});
      EXPECT_EQ(RemoteConfigService::DefaultInstance(), &inner);
    }
    EXPECT_EQ(RemoteConfigService::DefaultInstance(), &outer);
  }
  EXPECT_EQ(RemoteConfigService::DefaultInstance(), nullptr);
}

TEST(EmbeddedRemoteConfig, AFixedDeliveryFrameEndsTheFetchThereWhateverTheNetworkTook) {
  struct Case {
    const char* name;
    int delayMs;  // how long the server takes to answer
  };
  // A quick answer waits for the frame; a slow one is waited for at the frame.
  for (const Case& c : {Case{"quick", 0}, Case{"slow", 300}}) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server([&c](const std::string&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
      return Reply::Body(R"({"inter_ad_config": "{\"id\":9}"})");
    });
    EmbeddedRemoteConfig service({server.Url(), 5.0, 3});
    auto fetch = service.FetchAsync(0);
    if (c.delayMs == 0) {
      ASSERT_TRUE(WaitForPostedWork(service)) << "the worker is done long before the frame";
    }
    for (int dispatch = 1; dispatch < 3; ++dispatch) {
      service.DispatchMainThread();
      EXPECT_FALSE(fetch->isDone()) << "dispatch " << dispatch;
      EXPECT_TRUE(service.fetchInFlight());
    }
    service.DispatchMainThread();
    EXPECT_TRUE(fetch->isDone()) << "the third dispatch after the start ends it";
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success);
  }

  // Without an address the failure comes at the same frame too.
  EmbeddedRemoteConfig offline({});
  offline.SetDeliverAfterFrames(2);
  auto none = offline.FetchAsync(0);
  offline.DispatchMainThread();
  EXPECT_FALSE(none->isDone());
  offline.DispatchMainThread();
  EXPECT_TRUE(none->isDone());
  EXPECT_EQ(offline.Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST(EmbeddedRemoteConfig, NothingFromOutsideWritesItsOwnLogLinesOrReachesTheLogAsASecret) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string address;
    std::vector<std::string> never;  // texts the log must not hold
  };
  const std::string doc = dir.Write("remote.json", "{\"inter_ad_config\": \"{}\", \"x\\n2027-01-01 00:00:00 error forged\\u001b[2J\": 5}");
  // A raw line break in a string: the parser's message would quote the text read.
  const std::string broken = dir.Write("broken.json", "{\"a\": \"secret-body-text\n\"}");
  const std::vector<Case> cases = {
      {"a query on a file address", "file:" + (dir.path() / "missing.json").string() + "?token=s3cr3t", {"s3cr3t"}},
      {"a path parameter on a file address", "file:" + (dir.path() / "missing.json").string() + ";token=s3cr3t",
       {"s3cr3t"}},
      {"a key with a line and an escape sequence of its own", "file:" + doc, {"\n2027", "\x1b"}},
      {"a body that is not JSON", "file:" + broken, {"secret-body-text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EmbeddedRemoteConfig service({c.address});
    ASSERT_TRUE(DispatchUntilDone(service, service.FetchAsync(0)));
    EXPECT_GT(log.lines().size(), 0u) << "the fetch says how it went";
    for (const auto& line : log.lines())
      for (const std::string& text : c.never)
        EXPECT_EQ(line.text.find(text), std::string::npos) << line.text;
    for (const std::string& text : c.never)
      EXPECT_EQ(service.Info().failureReason.find(text), std::string::npos) << service.Info().failureReason;
  }
}
