// The analytics and attribution stand-ins: one valid JSON object per line,
// appended in the data folder, parameters in the order given; tokens checked
// and never written to the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/JsonLinesAttribution.h"
#include "tests/engine/services/LogCapture.h"

namespace fs = std::filesystem;

namespace {
// Runs the two file-writing sinks in a temporary folder of their own, then parses the files back
// and checks both the records and the warnings. DataDir names the folder and cleans it up, while
// LogCapture collects what is logged meanwhile. Each test declares both ahead of the sinks, so the
// sinks are destroyed first and can still use the folder and the log. Some tests end a sink's
// scope before reading; others read while it lives.
class DataDir {
 public:
  // The process id and test name keep parallel runs apart. The parent is cleared but "data" is not
  // created, so a sink given this path has to make the folder itself.
  DataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = fs::temp_directory_path() / ("zk-sinks-" + std::to_string(::getpid()) + "-" + info->name()) / "data";
    fs::remove_all(_path.parent_path());
  }
  // The error_code overload reports failure without throwing, which matters in a destructor.
  // Removing the parent also clears a plain file put in place of "data".
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(_path.parent_path(), ec);
  }
  std::string str() const { return _path.string(); }
  // Every line of `file`, each parsed; a line that is not JSON fails the test.
  std::vector<JsonData> Lines(const char* file) const {
    // A file that does not exist yields an empty list, because the first getline fails. A bad line
    // is left out after its failure is recorded, so the size checks of the callers fall short too.
    std::vector<JsonData> out;
    std::ifstream in(_path / file);
    std::string line;
    while (std::getline(in, line)) {
      std::string error;
      auto d = JsonData::Parse(line, &error);
      EXPECT_TRUE(d.has_value()) << line << ": " << error;
      if (d) out.push_back(*d);
    }
    return out;
  }

 private:
  fs::path _path;
};

// Keeps the stored order, so comparing the result with a list checks order and completeness at
// once: an extra or moved member fails.
std::vector<std::string> Names(const JsonData& object) {
  std::vector<std::string> out;
  for (const auto& [n, v] : object.members()) out.push_back(n);
  return out;
}

// The lengths matter: the event token has the six characters the token check wants, and the twelve
// of the app token give the two letters and ten stars expected in the start record.
AttributionSettings Settings() {
  AttributionSettings s;
  s.appToken = "Ab3dE6gH9jK2";
  s.adRevenueSource = "embedded_mediation";
  s.eventTokens = {{"level_start", "Qx7k2m"}};
  return s;
}
}  // namespace

TEST(JsonLinesAnalytics, EachEventIsOneJsonLineWithParametersInOrder) {
  DataDir dir;
  LogCapture log;
  {
    // Lives only for this block, so that Current() can be seen to go back to null and a second
    // instance can open the same file afterwards.
    JsonLinesAnalytics analytics(dir.str(), {"embedded_mediation"});
    EXPECT_EQ(AnalyticsService::Current(), &analytics);
    analytics.LogEvent("restart_level");
    analytics.LogEvent("level_failed", {{"level", 3}, {"platform", "Lift (1)"}});
    analytics.LogEvent("ad_impression", {{"ad_platform", "embedded_mediation"}, {"ad_source", "sim"},
                                         {"ad_unit_name", "inter"}, {"ad_format", "INTER"}, {"value", 0.00125},
                                         {"currency", "USD"}});
    // The line break has to be escaped in the file. Written raw, it would split the record over
    // two lines, and both the parsing and the count would fail.
    analytics.LogEvent("go_to_home", {{"scene", "关卡 \"x\"\n"}});
  }
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
  {
    JsonLinesAnalytics again(dir.str());
    again.LogEvent("level_start", {{"level", 0}});
  }
  const auto lines = dir.Lines(JsonLinesAnalytics::kFileName);
  // Four events from the first instance and one from the second; a sink that truncated on opening
  // would leave one. ASSERT stops here, before the indexing below can run past the end.
  ASSERT_EQ(lines.size(), 5u) << "a later run appends";
  for (const JsonData& l : lines) {
    EXPECT_EQ(Names(l), (std::vector<std::string>{"time", "name", "parameters"}));
    // Only the length is checked, as the time itself differs from run to run.
    EXPECT_EQ(l.Find("time")->AsString().size(), 24u) << l.Find("time")->AsString();
  }
  EXPECT_EQ(lines[0].Find("name")->AsString(), "restart_level");
  EXPECT_TRUE(lines[0].Find("parameters")->members().empty());
  EXPECT_EQ(Names(*lines[1].Find("parameters")), (std::vector<std::string>{"level", "platform"}));
  EXPECT_EQ(lines[1].Find("parameters")->Find("level")->AsString(), "3") << "whole numbers travel as text";
  const JsonData& impression = *lines[2].Find("parameters");
  EXPECT_EQ(Names(impression),
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(impression.Find("value")->kind(), JsonData::Kind::Number);
  EXPECT_DOUBLE_EQ(impression.Find("value")->AsNumber(), 0.00125);
  EXPECT_EQ(lines[3].Find("parameters")->Find("scene")->AsString(), "关卡 \"x\"\n");
  EXPECT_EQ(lines[4].Find("parameters")->Find("level")->AsString(), "0");
  // An empty list of parts matches every line of the level, so this means no warnings at all.
  EXPECT_EQ(log.Count(LogLevel::Warning, {}), 0) << log.Dump();
}

TEST(JsonLinesAnalytics, DoubtfulEventsAreWarnedAboutAndNeverCrash) {
  DataDir dir;
  LogCapture log;
  JsonLinesAnalytics analytics(dir.str());
  analytics.LogEvent("");
  // One call covers three troubles: a value that is not a number, the same name again, and text
  // cut after two bytes of a three-byte UTF-8 character. The line must still parse as JSON.
  analytics.LogEvent("ad_impression", {{"value", std::nan("")}, {"value", 2.0}, {"label", std::string("\xE5\x85", 2)}});
  // Read while the sink is still alive, so an event must have reached the file by the time
  // LogEvent returns.
  const auto lines = dir.Lines(JsonLinesAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 1u) << "the nameless event is dropped";
  const JsonData& p = *lines[0].Find("parameters");
  EXPECT_EQ(Names(p), (std::vector<std::string>{"value", "label"})) << "a repeated name keeps its first place";
  EXPECT_DOUBLE_EQ(p.Find("value")->AsNumber(), 2.0) << "and its last value";
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"without a name"}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"\"ad_impression\"", "\"value\"", "not a finite number"}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"\"value\" twice"}));
}

TEST(JsonLinesAnalytics, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
  DataDir dir;
  fs::create_directories(fs::path(dir.str()).parent_path());
  // The temporary stream closes at the end of this statement, so a regular file already occupies
  // the folder's path when the sink is built.
  std::ofstream(dir.str()) << "a file where the folder should be";
  LogCapture log;
  JsonLinesAnalytics analytics(dir.str());
  analytics.LogEvent("level_start", {{"level", 0}});
  analytics.LogEvent("level_complete", {{"level", 0}});
  // Two events fail to be written, but the warning must come once, not once per event.
  EXPECT_EQ(log.Count(LogLevel::Warning, {"cannot write", "analytics.jsonl"}), 1) << log.Dump();
}

TEST(JsonLinesAttribution, StartEventsAndRevenueAreRecordedTokensNeverLogged) {
  DataDir dir;
  LogCapture log;
  {
    JsonLinesAttribution attribution(dir.str(), Settings());
    EXPECT_EQ(AttributionService::Current(), &attribution);
    EXPECT_FALSE(attribution.started());
    attribution.Start({"Ab3dE6gH9jK2", AttributionEnvironment::Production, true});
    // The second Start must change nothing: the file keeps a single start record, with
    // "production" and background sending on, and the log gets a warning.
    attribution.Start({"Ab3dE6gH9jK2", AttributionEnvironment::Sandbox, false});
    EXPECT_TRUE(attribution.started());
    AttributionEvent e("Qx7k2m");
    e.AddCallbackParameter("level", "4");
    e.AddCallbackParameter("type", "GreenLantern");
    attribution.TrackEvent(e);
    attribution.TrackEvent(AttributionEvent("Qx7"));
    // Begins with six valid characters but is nine long, so a check of the prefix alone would let
    // it through. With the three-character token above, it makes the two warnings counted below.
    attribution.TrackEvent(AttributionEvent("Qx7k2m\n\"x"));
    attribution.TrackAdRevenue({"embedded_mediation", 0.0031, "USD", "sim", "inter-unit", "level_end"});
  }
  const auto lines = dir.Lines(JsonLinesAttribution::kFileName);
  ASSERT_EQ(lines.size(), 3u) << "malformed tokens are dropped";
  EXPECT_EQ(lines[0].Find("kind")->AsString(), "start");
  EXPECT_EQ(lines[0].Find("app_token")->AsString(), "Ab**********") << "the app token only masked";
  EXPECT_EQ(lines[0].Find("environment")->AsString(), "production");
  EXPECT_TRUE(lines[0].Find("send_in_background")->AsBool());
  EXPECT_EQ(lines[1].Find("kind")->AsString(), "event");
  // The event token stands in full in the data file; it is the log that must not contain it.
  EXPECT_EQ(lines[1].Find("token")->AsString(), "Qx7k2m");
  EXPECT_EQ(Names(*lines[1].Find("parameters")), (std::vector<std::string>{"level", "type"}));
  EXPECT_EQ(lines[1].Find("parameters")->Find("type")->AsString(), "GreenLantern");
  EXPECT_EQ(Names(lines[2]), (std::vector<std::string>{"time", "kind", "source", "revenue", "currency", "network",
                                                       "ad_unit", "placement"}));
  EXPECT_DOUBLE_EQ(lines[2].Find("revenue")->AsNumber(), 0.0031);

  EXPECT_TRUE(log.Has(LogLevel::Warning, {"already started"}));
  EXPECT_EQ(log.Count(LogLevel::Warning, {"not 6 letters or digits", "dropped"}), 2);
  // "Qx7" is also the start of the valid event token, so even a shortened echo of it would be
  // caught, at any log level.
  for (const char* secret : {"Ab3dE6gH9jK2", "Qx7k2m", "Qx7"}) EXPECT_FALSE(log.Mentions(secret)) << secret;
}

TEST(JsonLinesSinks, AFixedStepRunStampsEveryLineWithItsFrame) {
  DataDir dir;
  // Declared outside the block because both lambdas hold a reference to it and must not outlive
  // it.
  int64_t frame = 0;
  {
    JsonLinesAnalytics analytics(dir.str());
    JsonLinesAttribution attribution(dir.str(), Settings());
    analytics.SetFrameSource([&frame] { return frame; });
    attribution.SetFrameSource([&frame] { return frame; });
    // Changed after the sources are set: a stamp of 7 instead of 0 shows that the source is asked
    // at each write, not once when it is installed.
    frame = 7;
    analytics.LogEvent("level_start", {{"level", 0}});
    attribution.Start({"Ab3dE6gH9jK2", AttributionEnvironment::Production, true});
    frame = 1562;
    analytics.LogEvent("level_complete", {{"level", 0}});
    AttributionEvent complete("Qx7k2m");
    complete.AddCallbackParameter("level", "0");
    attribution.TrackEvent(complete);
    // A null source switches stamping off again, so the third event has no "frame" member at all
    // rather than a zero.
    analytics.SetFrameSource(nullptr);
    analytics.LogEvent("restart_level");
  }
  const auto events = dir.Lines(JsonLinesAnalytics::kFileName);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(Names(events[0]), (std::vector<std::string>{"time", "frame", "name", "parameters"}));
  EXPECT_EQ(events[0].Find("frame")->AsInteger(), 7);
  EXPECT_EQ(events[1].Find("frame")->AsInteger(), 1562);
  EXPECT_EQ(Names(events[2]), (std::vector<std::string>{"time", "name", "parameters"})) << "no source, no stamp";
  const auto attributed = dir.Lines(JsonLinesAttribution::kFileName);
  ASSERT_EQ(attributed.size(), 2u);
  EXPECT_EQ(attributed[0].Find("frame")->AsInteger(), 7);
  EXPECT_EQ(attributed[1].Find("frame")->AsInteger(), 1562);
  // Index 1 is the place right after "time", the same as in the analytics records.
  EXPECT_EQ(Names(attributed[1])[1], "frame");
}
