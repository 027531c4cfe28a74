// The game's command line through the built executable: options it cannot
// honour stop the run with a message naming them, the data folder given is the
// one used, scene dumps at chosen frames, a first scene with nothing in it,
// runs with a remote document that repeat frame for frame, and the demo's
// account on the terminal.
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace {
using namespace apptest;
using nlohmann::json;

const std::string kRunOptionsContent = ZK_SOURCE_CONTENT_DIR;

// Splits at line breaks. Empty lines in the middle are kept, a final line break adds no extra
// entry, and empty text gives an empty list, so callers that index or loop check for emptiness
// first.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// zandrik.log without its wall-clock stamp: "frame 93 info Fetching data...".
std::vector<std::string> LogWithoutClock(const fs::path& dataDir) {
  std::vector<std::string> out;
  // A stamp such as "2027-01-01 00:00:00 " is 20 characters long: a dash at index 4, the closing
  // space at index 19, and the text from index 20 on. The size test comes first so that both
  // indexes exist. Lines without that shape are dropped.
  for (const std::string& line : Lines(ReadFile(dataDir / "zandrik.log")))
    if (line.size() > 20 && line[4] == '-' && line[19] == ' ') out.push_back(line.substr(20));
  return out;
}

// The frame of the first stamped log line that contains `text`; -1 if none.
int64_t FrameOf(const std::vector<std::string>& log, const std::string& text) {
  // The line must start with "frame ", which is 6 characters, so the number begins at index 6;
  // stoll stops at the space after it. "frame 93 info Fetching data..." gives 93.
  for (const std::string& line : log)
    if (line.rfind("frame ", 0) == 0 && line.find(text) != std::string::npos) return std::stoll(line.substr(6));
  return -1;
}
}  // namespace

// Each case is added to the same headless start and must end with status 2, an explanation in
// standard error and nothing in standard output.
TEST(RunOptions, OptionsTheRunCannotHonourStopItAndSaySo) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;  // in standard error
  };
  ScratchDir dir;
  const std::string data = dir.File("data");
  // The unknown scene must be answered with the names that do exist. The other cases cover a count
  // below 1, a width above 8192, text left over after a valid size, an option that needs a second
  // one, and a list in which one good entry (4) does not excuse a bad one (0).
  const std::vector<Case> cases = {
      {{"--scene", "Nowhere", "--data-dir", data}, {"no scene 'Nowhere'", "Main", "Gallery", "AnimationTour"}},
      {{"--frames", "0"}, {"--frames", "1 or more"}},
      {{"--frames", "-1", "--data-dir", data}, {"--frames", "1 or more"}},
      {{"--size", "9000x720"}, {"--size", "largest supported size", "8192"}},
      {{"--size", "1280x720px"}, {"--size", "WxH"}},
      {{"--dump-at", "5"}, {"--dump-at", "--dump-scene"}},
      {{"--dump-scene", dir.File("d.json"), "--dump-at", "4,0"}, {"--dump-at", "1 or more"}},
  };
  for (const Case& c : cases) {
    // The trace label reads the first two arguments, so a new case needs at least two.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = {"--headless", "--content", kRunOptionsContent};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = RunZandrik(args, dir.Path());
    EXPECT_EQ(run.status, 2) << run.output();
    for (const std::string& text : c.said) EXPECT_NE(run.err.find(text), std::string::npos) << run.output();
    EXPECT_EQ(run.out, "") << "no demo, no account";
  }
  // Two of the cases name this folder, one with a bad scene and one with a bad frame count. It
  // must still be absent after both, so options have to be checked before the data folder is
  // created.
  EXPECT_FALSE(fs::exists(data)) << "a refused run writes nothing";
}

// No --frames is given, so the run has to end by itself. The log must report 600 frames, which at
// ten seconds is 60 frames a second.
TEST(RunOptions, TheDataFolderGivenIsUsedAndTheRunIsNotTheDemo) {
  ScratchDir dir;
  const std::string data = dir.File("data");
  const RunResult run = RunZandrik({"--headless", "--content", kRunOptionsContent, "--data-dir", data, "--size", "160x90"}, dir.Path());
  ASSERT_EQ(run.status, 0) << run.output();
  EXPECT_EQ(run.out, "") << "only the demo prints an account";
  EXPECT_TRUE(fs::exists(fs::path(data) / "zandrik.log"));
  EXPECT_TRUE(fs::exists(fs::path(data) / "prefs.db"));
  EXPECT_NE(ReadFile(fs::path(data) / "zandrik.log").find("ran 600 frames"), std::string::npos)
      << "a headless run without an end plays ten seconds";
}

// Content that cannot start a game ends with status 1, unlike the refused options above, which end
// with 2. The message must name the file at fault and also say that there is nothing to run.
TEST(RunOptions, AFirstSceneWithNothingToRunStopsTheRunNamingIt) {
  struct Case {
    const char* name;
    const char* scenes;      // project.json's list
    const char* sceneFile;   // scenes/First.json, or null for none
    const char* said;
  };
  const Case cases[] = {
      {"no scenes listed", "[]", nullptr, "project.json: scenes: the project lists no scenes"},
      {"the first scene has no file", R"(["First"])", nullptr, "scenes/First.json"},
      {"the first scene is not JSON", R"(["First"])", "{\"name\": ", "scenes/First.json"},
      {"the first scene has no objects", R"(["First"])", R"({"name": "First", "objects": []})", "scenes/First.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that a First.json written by one case cannot be found by the
    // next.
    ScratchDir dir;
    const fs::path content = dir.Path() / "content";
    fs::create_directories(content / "scenes");
    // The list is pasted in as raw JSON: "[]" makes {"scenes": []}.
    WriteFile(content / "project.json", std::string("{\"scenes\": ") + c.scenes + "}");
    if (c.sceneFile) WriteFile(content / "scenes" / "First.json", c.sceneFile);
    const RunResult run =
        RunZandrik({"--headless", "--content", content.string(), "--data-dir", dir.File("data"), "--frames", "5"},
                   dir.Path());
    EXPECT_EQ(run.status, 1) << run.output();
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.output();
    EXPECT_NE(run.err.find("nothing to run"), std::string::npos) << run.output();
  }
}

// The frames are asked for out of order, and 90 lies beyond the 40 that are played. The two
// reachable ones are written to files with the frame number before the extension, tree-5.json and
// tree-30.json; the third must be reported.
TEST(RunOptions, DumpAtWritesTheSceneTreeAtEachFrameWithTheFiguresState) {
  ScratchDir dir;
  const RunResult run = RunZandrik({"--headless", "--content", kRunOptionsContent, "--data-dir", dir.File("data"), "--scene",
                                    "Gallery", "--frames", "40", "--size", "160x90", "--dump-scene",
                                    dir.File("tree.json"), "--dump-at", "30,5,90"},
                                   dir.Path());
  ASSERT_EQ(run.status, 0) << run.output();
  EXPECT_FALSE(fs::exists(dir.File("tree.json"))) << "with --dump-at, no dump at exit";
  EXPECT_NE(run.err.find("before frame 90"), std::string::npos) << "a frame the run never reached is reported";

  // Declared outside the loop so that the two dumps can be compared once both are read.
  std::map<int, json> tracks;  // frame → the running figure's tracks
  for (int frame : {5, 30}) {
    SCOPED_TRACE(frame);
    const json dump = json::parse(ReadFile(dir.File("tree-" + std::to_string(frame) + ".json")), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], frame);
    EXPECT_EQ(dump["timeScale"], 1.0);
    ASSERT_TRUE(dump.contains("scenes") && !dump["scenes"].empty());
    // The figures of the gallery: each shows what it wears and plays now.
    int figures = 0;
    // Walks an object and its children depth first; it is a std::function because it calls itself.
    // A failed ASSERT inside returns from the current call of the lambda and not from the test, so
    // the walk goes on with the next object.
    std::function<void(const json&)> visit = [&](const json& object) {
      for (const json& c : object.value("components", json::array())) {
        if (c["type"] != "SkeletonAnimation") continue;
        ++figures;
        ASSERT_TRUE(c.contains("state")) << object["name"];
        EXPECT_TRUE(c["state"].contains("timeScale"));
        EXPECT_TRUE(c["state"]["skin"].is_string());
        if (object["name"] == "Figure Run") tracks[frame] = c["state"]["tracks"];
      }
      for (const json& child : object.value("children", json::array())) visit(child);
    };
    for (const json& scene : dump["scenes"])
      for (const json& object : scene["objects"]) visit(object);
    // Without this a dump that holds no figures would pass, since the checks in the walk would not
    // run at all.
    EXPECT_GT(figures, 0);
  }
  // Two entries mean that "Figure Run" was found in both dumps. This has to be known before the
  // lookups below, because operator[] on a map inserts a null value for a missing frame.
  ASSERT_EQ(tracks.size(), 2u);
  ASSERT_FALSE(tracks[5].empty());
  EXPECT_EQ(tracks[5][0]["track"], 0);
  EXPECT_EQ(tracks[5][0]["animation"], "Run");
  EXPECT_LT(tracks[5][0]["time"].get<double>(), tracks[30][0]["time"].get<double>()) << "the sequence moves on";
}

TEST(RunOptions, RunsWithARemoteDocumentRepeatFrameForFrameAndItWritesNoLinesOfItsOwn) {
  ScratchDir dir;
  // A record whose text carries a line break and a line made to look like the log's own.
  WriteFile(dir.Path() / "remote.json",
            R"({"level_config": "{\"id\":3}\n2027-01-01 00:00:00 frame 1 error forged", "inter_ad_config": {"id": 2}})");
  // A file address lets the fetch succeed without a network.
  const std::string address = "file:" + (dir.Path() / "remote.json").string();
  // Both processes are created before the first Wait, and each has its own data folder, so neither
  // log nor events can mix.
  std::vector<std::unique_ptr<ZandrikProcess>> runs;
  for (int i = 0; i < 2; ++i)
    runs.push_back(std::make_unique<ZandrikProcess>(
        std::vector<std::string>{"--headless", "--content", kRunOptionsContent, "--data-dir", dir.File("data-" + std::to_string(i)),
                                 "--scene", "Main", "--frames", "150", "--size", "160x90", "--remote-config", address},
        dir.Path()));
  std::vector<std::string> logs[2];
  for (int i = 0; i < 2; ++i) {
    const RunResult run = runs[i]->Wait();
    ASSERT_EQ(run.status, 0) << run.output();
    // The forged record is no record: said once, on one line, without its text.
    EXPECT_EQ(ProblemLines(run.err), std::vector<std::string>{"warning: remote config \"level_config\": not valid JSON "
                                                              "(line 2, column 4: syntax error while parsing value - "
                                                              "unexpected number literal; expected end of input)"})
        << run.output();
    logs[i] = LogWithoutClock(dir.Path() / ("data-" + std::to_string(i)));
  }
  // FrameOf gives -1 for a missing line, so the check for a frame above 0 also proves that the
  // fetch was logged. A fetch begun at frame 93 would have to be applied at frame 124, still
  // inside the 150 frames played.
  const int64_t fetching = FrameOf(logs[0], "Fetching data...");
  const int64_t applied = FrameOf(logs[0], "level_config: ");
  ASSERT_GT(fetching, 0) << ReadFile(dir.Path() / "data-0" / "zandrik.log");
  // Fetched 30 frames after it began, activated and shown the frame after.
  EXPECT_EQ(applied, fetching + 31) << "the fetch is applied a fixed number of frames after it began";
  EXPECT_EQ(logs[0], logs[1]) << "the same run twice logs the same lines at the same frames";

  // The raw file is searched here, because the forged line has the shape of a real stamp and
  // LogWithoutClock would accept it as a log line. It must not begin a line of its own; the line
  // break has to appear as a backslash and the letter n within the record's line.
  const std::string log = ReadFile(dir.Path() / "data-0" / "zandrik.log");
  EXPECT_EQ(log.find("\n2027-01-01 00:00:00 frame 1 error forged"), std::string::npos) << log;
  EXPECT_NE(log.find("level_config: {\"id\":3}\\n2027-01-01"), std::string::npos) << log;

  for (int i = 0; i < 2; ++i) {
    const std::vector<std::string> events = Lines(ReadFile(dir.Path() / ("data-" + std::to_string(i)) / "analytics.jsonl"));
    ASSERT_FALSE(events.empty());
    for (const std::string& line : events) {
      // The file holds one JSON document per line. A line that does not parse gives a discarded
      // value, for which contains returns false, so the next check also catches broken JSON.
      const json event = json::parse(line, nullptr, false);
      ASSERT_TRUE(event.contains("frame")) << line;
      EXPECT_GT(event["frame"].get<int64_t>(), 0);
    }
  }
}

// The address points to a file that is not written. The failed fetch must not stop the game: the
// status stays 0, and the error goes both to the terminal, over two lines, and to the log.
TEST(RunOptions, AnAddressThatFailsShowsTheFailedFetchOnTheTerminal) {
  ScratchDir dir;
  ZandrikProcess process({"--headless", "--content", kRunOptionsContent, "--data-dir", dir.File("data"), "--scene", "Main",
                          "--frames", "100", "--size", "160x90", "--remote-config",
                          "file:" + (dir.Path() / "missing.json").string()},
                         dir.Path());
  const RunResult run = process.Wait();
  ASSERT_EQ(run.status, 0) << run.output();
  EXPECT_NE(run.err.find("error: FetchComplete was unsuccessful\nLastFetchStatus: Failure"), std::string::npos)
      << "only the offline start's failure is expected; " << run.output();
  EXPECT_NE(ReadFile(dir.Path() / "data" / "zandrik.log").find("error FetchComplete was unsuccessful"),
            std::string::npos);
}

// With no data folder, scene, frame count or replay given, the program plays its demo. That demo
// takes the replay from the content folder, so the test changes a copy and leaves the source
// content alone.
TEST(RunOptions, TheDemosTerminalIsAFewPlainLinesAndItsPicturesShowWhatIsPressed) {
  ScratchDir dir;
  // The demo on a copy whose level-1 replay is short, with one press (a jump) at frame 100.
  const fs::path content = dir.Path() / "content";
  // The copy comes before the replay is written: without an overwrite option, fs::copy fails on a
  // file that already exists.
  fs::copy(kRunOptionsContent, content, fs::copy_options::recursive);
  WriteFile(content / "replays" / "0.json",
            R"({"type": "Replay", "frameCount": 130, "screen": [1280, 720], "events": [
                 {"frame": 10, "type": "keyDown", "key": "D"},
                 {"frame": 100, "type": "click", "path": "GameController/ControlsLayer/BtnJump"}]})");
  const RunResult run = RunZandrik({"--headless", "--content", content.string(), "--size", "320x180"}, dir.Path());
  ASSERT_EQ(run.status, 0) << run.output();
  const std::vector<std::string> lines = Lines(run.out);
  // The run's folder, named in the account; removed with the scratch folder.
  fs::path demoDir;
  // The label is 29 characters long, so the path starts at index at + 29 and runs to the next
  // semicolon, or to the end of the line if there is none. Its parent is the run's folder, which
  // holds both data and frames.
  for (const std::string& line : lines)
    if (const size_t at = line.find("data folder (store, events): "); at != std::string::npos)
      demoDir = fs::path(line.substr(at + 29, line.find(';', at) - at - 29)).parent_path();
  // The paths below are built from this folder; an empty one would make them relative to the
  // current directory.
  ASSERT_FALSE(demoDir.empty()) << run.out;
  // Runs on every way out of the test, including a failed ASSERT. After a failure the folder
  // stays, with its log and pictures, and the error code keeps a failed removal from throwing.
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ec;
      if (!::testing::Test::HasFailure()) fs::remove_all(path, ec);
    }
  } cleanup{demoDir};

  EXPECT_EQ(run.err, "") << "a run that went well shows no problem, no records, no game log";
  EXPECT_LE(lines.size(), 8u) << run.out;
  // A brace would mean that a JSON record had reached the terminal.
  for (const std::string& line : lines) EXPECT_EQ(line.find('{'), std::string::npos) << line;
  // Replay 0 belongs to the level shown as 1. The 130 frames do not move the stored level on, so
  // level 1 is both the one played and the next to play.
  EXPECT_NE(run.out.find("played level 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the next level to play is level 1"), std::string::npos)
      << "levels are numbered as the label shows them: " << run.out;
  EXPECT_NE(run.out.find("remote configuration: none set"), std::string::npos) << run.out;
  // The picture's number is the frame of the click in the replay, padded to six digits: 100
  // becomes frame_000100.png.
  EXPECT_NE(run.out.find("frame_000100.png: before BtnJump is pressed"), std::string::npos) << run.out;
  EXPECT_EQ(ReadPngSize(demoDir / "frames" / "frame_000100.png"), (PngSize{320, 180}));

  // The failed fetch is in the log although standard error was empty: with no address set it is
  // the normal offline start.
  const std::string log = ReadFile(demoDir / "data" / "zandrik.log");
  EXPECT_NE(log.find("info Fetching data..."), std::string::npos) << "the game's own lines are in the log";
  EXPECT_NE(log.find("error FetchComplete was unsuccessful"), std::string::npos) << log;
}
