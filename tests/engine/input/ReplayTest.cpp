// Replays: the file format, its faults, delivery frame by frame in place of the
// devices, and recording a session into one.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "InputTestSupport.h"
#include "engine/input/Replay.h"

namespace {

// Parses text that is expected to be flawless and hands back the replay. A failed parse is
// recorded as a test failure and yields an empty Replay, so the calling test runs on instead of
// dereferencing nothing.
Replay ParseOk(const std::string& json) {
  std::vector<std::string> problems;
  InputLogCapture log;
  auto r = Replay::Parse(json, "test.json", problems);
  EXPECT_TRUE(r);
  // The message is evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return r ? *r : Replay();
}

// The entries are listed out of order on purpose, to show that parsing sorts them by frame. Ten
// entries become eleven events, because the "key" tap at frame 12 is split into a down at 12 and
// an up at 13. The click stays one event that carries its release frame.
TEST(ReplayFormatTest, ReadsEveryKindOfEventInFrameOrder) {
  Replay r = ParseOk(R"({
    "frameCount": 120, "screen": [1920, 1080],
    "events": [
      {"frame": 30, "type": "click", "path": "Canvas/Controls/BtnJump", "up": 45},
      {"frame": 10, "type": "keyDown", "key": "D"},
      {"frame": 12, "type": "key", "key": "space"},
      {"frame": 90, "type": "keyUp", "key": "D"},
      {"frame": 50, "type": "pointerDown", "x": 960, "y": 540},
      {"frame": 51, "type": "pointerMove", "x": 970.5, "y": 540},
      {"frame": 52, "type": "pointerUp", "x": 970.5, "y": 540},
      {"frame": 60, "type": "padDown", "button": "South"},
      {"frame": 61, "type": "stick", "x": -1, "y": 0.5},
      {"frame": 62, "type": "padUp", "button": "South"}
    ]})");
  EXPECT_EQ(r.frameCount(), 120);
  EXPECT_EQ(r.screenSize(), Vector2(1920, 1080));
  std::vector<int64_t> frames;
  for (const ReplayEvent& e : r.events()) frames.push_back(e.frame);
  EXPECT_EQ(frames, (std::vector<int64_t>{10, 12, 13, 30, 50, 51, 52, 60, 61, 62, 90}));
  EXPECT_EQ(r.events()[1].type, ReplayEvent::Type::KeyDown);  // the tap: down, then up the next frame
  EXPECT_EQ(r.events()[1].key, KeyCode::Space);
  EXPECT_EQ(r.events()[2].type, ReplayEvent::Type::KeyUp);
  // Indices are those after sorting: the click comes first in the text but fourth in the list.
  EXPECT_EQ(r.events()[3].path, "Canvas/Controls/BtnJump");
  EXPECT_EQ(r.events()[3].upFrame, 45);
  EXPECT_EQ(r.events()[5].position, Vector2(970.5f, 540));
  // A stick event keeps its two axes in the same position field that pointer events use.
  EXPECT_EQ(r.events()[8].position, Vector2(-1, 0.5f));

  // What ToJson writes reads back the same.
  Replay again = ParseOk(r.ToJson());
  // Fatal, because the loop below indexes both lists with one counter.
  ASSERT_EQ(again.events().size(), r.events().size());
  for (size_t i = 0; i < r.events().size(); ++i) {
    EXPECT_EQ(again.events()[i].frame, r.events()[i].frame);
    EXPECT_EQ(again.events()[i].type, r.events()[i].type);
    EXPECT_EQ(again.events()[i].key, r.events()[i].key);
    EXPECT_EQ(again.events()[i].path, r.events()[i].path);
    EXPECT_EQ(again.events()[i].position, r.events()[i].position);
  }
  EXPECT_EQ(again.frameCount(), 120);
}

// Each row pairs one faulty entry with a good one behind it. The fault must be reported once and
// the good entry must survive.
TEST(ReplayFormatTest, BadEventsAreNamedByIndexAndFieldAndTheRestIsKept) {
  // A problem starts with the entry's index, then its type in brackets. The brackets are absent
  // when the type is missing or the entry is no object, as the rows for a bare frame and for 17
  // show.
  struct Case {
    const char* event;
    const char* problem;
  } cases[] = {
      {R"({"frame": 3, "type": "keyDown", "key": "Spacebar"})", "event 0 (keyDown): \"key\": \"Spacebar\" is not a key name"},
      {R"({"frame": 3, "type": "keyDown"})", "event 0 (keyDown): \"key\" is missing"},
      {R"({"frame": -2, "type": "keyDown", "key": "W"})", "event 0 (keyDown): \"frame\" should be a frame number"},
      {R"({"frame": "ten", "type": "keyUp", "key": "W"})", "event 0 (keyUp): \"frame\" should be a frame number"},
      {R"({"type": "keyDown", "key": "W"})", "event 0 (keyDown): \"frame\" is missing"},
      {R"({"frame": 3, "type": "jump"})", "event 0 (jump): unknown type"},
      {R"({"frame": 3})", "event 0: \"type\" is missing"},
      {R"({"frame": 3, "type": "click", "path": ""})", "event 0 (click): \"path\" should be a non-empty string"},
      {R"({"frame": 3, "type": "click", "path": "A/B", "up": 3})", "event 0 (click): \"up\" 3 is not after \"frame\" 3"},
      {R"({"frame": 3, "type": "key", "key": "W", "up": 1})", "event 0 (key): \"up\" 1 is not after"},
      {R"({"frame": 3, "type": "pointerDown", "x": 1})", "event 0 (pointerDown): \"y\" is missing"},
      {R"({"frame": 3, "type": "padDown", "button": "A"})", "event 0 (padDown): \"button\": \"A\" is not a gamepad button"},
      {R"({"frame": 3, "type": "stick", "x": 2, "y": 0})", "event 0 (stick): a stick position is -1 to 1"},
      {R"(17)", "event 0: should be an object"},
      // Beyond any frame a run reaches: "up" one past it would overflow.
      {R"({"frame": 9223372036854775807, "type": "key", "key": "W"})", "event 0 (key): \"frame\" should be a frame number"},
      // A tap on the last frame a replay may hold has no frame to come up on.
      {R"({"frame": 1099511627776, "type": "key", "key": "W"})", "event 0 (key): \"frame\" 1099511627776 is the last a replay may hold"},
      // Beyond a float: the pointer would sit at infinity.
      {R"({"frame": 3, "type": "pointerDown", "x": 1e39, "y": 0})", "event 0 (pointerDown): \"x\" should be a number, not 1e+39"},
      // A bad value is quoted as a short, flat excerpt.
      {R"({"frame": 3, "type": "click", "path": [[[[[[[[1]]]]]]], 2, "a very long string that goes on and on and on"]})",
       "event 0 (click): \"path\" should be a non-empty string, not [[...], 2, \"a very long string that goes o...\"]"},
  };
  for (const Case& c : cases) {
    // The faulty entry goes first, which is why the expected texts say event 0. A frame count of
    // 10 leaves room for the good event at frame 4, so it adds no problem about running past the
    // end.
    const std::string json = std::string(R"({"frameCount": 10, "events": [)") + c.event +
                             R"(, {"frame": 4, "type": "keyDown", "key": "W"}]})";
    std::vector<std::string> problems;
    InputLogCapture log;
    auto r = Replay::Parse(json, "bad.json", problems);
    ASSERT_TRUE(r) << json;
    // Exactly one problem per faulty entry: a bad field must not set off further reports.
    ASSERT_EQ(problems.size(), 1u) << json;
    // The expected text may be just a part of the message, so some rows leave out its tail.
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << "expected \"" << c.problem << "\", got " << problems[0];
    // The same text goes to the log, prefixed with the name given to Parse, so a reader can tell
    // which replay is meant.
    EXPECT_TRUE(log.Has("replay bad.json: " + problems[0]));
    ASSERT_EQ(r->events().size(), 1u) << json;  // the good event stays
    EXPECT_EQ(r->events()[0].key, KeyCode::W);
  }
}

// Three faults refuse the whole replay: broken JSON, a top level that is no object, and no event
// list. A missing or too small frame count is merely reported, and a replay still comes back.
TEST(ReplayFormatTest, AFileThatIsNoReplayIsRefusedAndAMissingFrameCountIsReported) {
  struct Case {
    const char* json;
    const char* problem;
  } refused[] = {{"{ nope", "not valid JSON"}, {"[]", "should be a JSON object"}, {R"({"frameCount": 3})", "\"events\""}};
  for (const Case& c : refused) {
    std::vector<std::string> problems;
    // A fresh capture per row, so a message logged for an earlier row cannot satisfy the check.
    InputLogCapture log;
    EXPECT_FALSE(Replay::Parse(c.json, "x.json", problems)) << c.json;
    ASSERT_FALSE(problems.empty());
    // The last problem is the one that led to the refusal. The check above is fatal because back()
    // needs a non-empty list.
    EXPECT_NE(problems.back().find(c.problem), std::string::npos) << problems.back();
    EXPECT_TRUE(log.Has("replay x.json"));
  }
  std::vector<std::string> problems;
  InputLogCapture log;
  auto r = Replay::Parse(R"({"events": [{"frame": 8, "type": "key", "key": "W"}]})", "x.json", problems);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->frameCount(), 11);  // up at 9, and one frame to see it
  EXPECT_NE(problems.front().find("\"frameCount\" is missing"), std::string::npos);
  // Emptied so that the count of one below belongs to the next parse alone.
  problems.clear();
  // Five frames are numbered 0 to 4, so an event at frame 8 lies outside them.
  r = Replay::Parse(R"({"frameCount": 5, "events": [{"frame": 8, "type": "keyDown", "key": "W"}]})", "x.json", problems);
  ASSERT_TRUE(r);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("past the last frame 4"), std::string::npos) << problems[0];
  // Load has no problem list to fill here, so a file that cannot be read shows up as an empty
  // result and a log line naming the path.
  EXPECT_FALSE(Replay::Load("/no/such/replay.json"));
  EXPECT_TRUE(log.Has("replay /no/such/replay.json: cannot be read"));
}

using ReplayPlayTest = InputWorld;

// Replay frames count from 0 at the first tick after PlayReplay, so the event at frame 2 shows in
// the third tick. The pointer event is listed after the later key release and still arrives at
// frame 3.
TEST_F(ReplayPlayTest, EventsArriveAtTheirFramesAndTheDevicesAreIgnored) {
  input.PlayReplay(ParseOk(R"({"frameCount": 6, "events": [
      {"frame": 2, "type": "keyDown", "key": "W"},
      {"frame": 4, "type": "keyUp", "key": "W"},
      {"frame": 3, "type": "pointerDown", "x": 5, "y": 6}]})"));
  std::vector<std::string> seen;
  for (int f = 0; f < 6; ++f) {
    Key(KeyCode::Space, true);  // a live key: ignored while the replay plays
    Frame();
    // Edges and held states of one frame are joined into one string, so a single comparison at the
    // end covers both what arrived and when.
    std::string s;
    if (Input::GetKeyDown(KeyCode::W)) s += "Wdown ";
    if (Input::GetKey(KeyCode::W)) s += "W ";
    if (Input::GetKeyUp(KeyCode::W)) s += "Wup ";
    if (Input::GetMouseButtonDown(0)) s += "ptr ";
    if (Input::GetKey(KeyCode::Space)) s += "space ";
    seen.push_back(s);
    // The replay is finished after its last frame has been ticked, not after its last event: the
    // key comes up at frame 4, but the flag turns true at frame 5.
    EXPECT_EQ(input.replayFinished(), f == 5) << "frame " << f;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", "Wdown W ", "W ptr ", "Wup ", ""}));
  // No event follows the pointer press, so its position still stands at the end.
  EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
}

// A click finds its control by hierarchy path rather than by position. The first click names its
// release frame, 3; the second gives none, so its release comes on the next frame, 5.
TEST_F(ReplayPlayTest, ClicksPressTheControlAtItsPathAndReleaseItLater) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* controls = GameObject::Create("Controls", canvas->transform());
  // The button has no InputBinding, which shows that a click reaches the pressable component
  // itself and needs no key bound to it.
  auto* jump = GameObject::Create("BtnJump", controls->transform())->AddComponent<JournalButton>();
  jump->journal = &journal;
  // An object without a pressable component: its path resolves, but there is nothing to press.
  GameObject::Create("Label", controls->transform());
  InputLogCapture log;
  input.PlayReplay(ParseOk(R"({"frameCount": 8, "events": [
      {"frame": 1, "type": "click", "path": "Canvas/Controls/BtnJump", "up": 3},
      {"frame": 4, "type": "click", "path": "Canvas/Controls/BtnJump"},
      {"frame": 5, "type": "click", "path": "Canvas/Controls/BtnGone"},
      {"frame": 6, "type": "click", "path": "Canvas/Controls/Label"}]})"));
  std::vector<std::string> byFrame;
  for (int f = 0; f < 8; ++f) {
    // Cleared before each tick so that an entry of byFrame holds what that one frame caused.
    journal.clear();
    Frame();
    std::string s;
    for (auto& j : journal) s += j + ";";
    byFrame.push_back(s);
  }
  EXPECT_EQ(byFrame, (std::vector<std::string>{"", "press BtnJump;", "", "release BtnJump;", "press BtnJump;",
                                               "release BtnJump;", "", ""}));
  // A click that finds no target is logged with its index and frame, and the replay goes on to the
  // next event.
  EXPECT_TRUE(log.Has("event 2 (click) at frame 5: no active object \"Canvas/Controls/BtnGone\""));
  EXPECT_TRUE(log.Has("event 3 (click) at frame 6: \"Canvas/Controls/Label\" has no control"));
}

// A stick direction or trigger given as a button is turned into axis motion, so the stick reads
// (-1, 0) while StickLeft is down and returns to the centre when it comes up. The replay names no
// pad and needs no connection event.
TEST_F(ReplayPlayTest, StickDirectionsAndTriggersAsButtonsMoveTheirAxes) {
  input.PlayReplay(ParseOk(R"({"frameCount": 3, "events": [
      {"frame": 0, "type": "padDown", "button": "StickLeft"},
      {"frame": 0, "type": "padDown", "button": "RightTrigger"},
      {"frame": 1, "type": "padUp", "button": "StickLeft"}]})"));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::StickLeft));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::RightTrigger));
  EXPECT_EQ(Input::gamepadLeftStick(), Vector2(-1, 0));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::StickLeft));
  EXPECT_EQ(Input::gamepadLeftStick(), Vector2(0, 0));
}

// Positions are stored in the recorded screen's units and scaled on each axis: 1000 * 960 / 1920 =
// 500 and 500 * 540 / 1080 = 250.
TEST_F(ReplayPlayTest, PointsAreScaledToTheScreenTheReplayPlaysOn) {
  input.SetScreenSize(960, 540);
  input.PlayReplay(ParseOk(R"({"frameCount": 2, "screen": [1920, 1080],
      "events": [{"frame": 0, "type": "pointerDown", "x": 1000, "y": 500}]})"));
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(500, 250, 0));
}

// Runs a script live while recording it, sends the recording through a file, and plays it in a
// second world. What the game can query must match frame by frame, although the recording leaves
// out hover moves and merges wheel events.
TEST_F(ReplayPlayTest, ARecordedSessionPlaysBackTheSame) {
  // Live input over 6 frames, recorded.
  std::vector<std::vector<InputEvent>> script = {
      {InputEvent::Key(KeyCode::D, true)},
      {InputEvent::Pointer(InputEvent::Type::PointerMove, {1, 1})},  // hover: not kept
      {InputEvent::Pointer(InputEvent::Type::PointerDown, {10, 20}), InputEvent::Pad(4, true),
       InputEvent::PadButton(4, GamepadButton::South, true),
       // Two wheel notches in one frame, one of them a touchpad's fraction.
       InputEvent::Pointer(InputEvent::Type::Scroll, {0, 1}), InputEvent::Pointer(InputEvent::Type::Scroll, {0.5f, -2.25f})},
      {InputEvent::Pointer(InputEvent::Type::PointerMove, {15, 20}), InputEvent::PadMotion(4, InputEvent::LeftX, -0.8f),
       InputEvent::PadMotion(4, InputEvent::LeftTrigger, 0.9f)},
      {InputEvent::Pointer(InputEvent::Type::PointerUp, {15, 20}), InputEvent::Key(KeyCode::D, false),
       InputEvent::Key(KeyCode::Space, true), InputEvent::Key(KeyCode::Space, false)},
      {InputEvent::PadButton(4, GamepadButton::South, false), InputEvent::PadMotion(4, InputEvent::LeftTrigger, 0.0f),
       InputEvent::Pointer(InputEvent::Type::Scroll, {0, 3})},
  };
  // Condenses what the queries report in one frame into a string. It goes through the static Input
  // functions, so the same closure serves the live run and the playback.
  auto snapshot = [] {
    std::string s;
    for (KeyCode k : {KeyCode::D, KeyCode::Space}) {
      s += Input::GetKeyDown(k) ? "v" : "-";
      s += Input::GetKey(k) ? "#" : "-";
      s += Input::GetKeyUp(k) ? "^" : "-";
    }
    s += Input::GetMouseButtonDown(0) ? " pd" : "";
    s += Input::GetMouseButton(0) ? " p" : "";
    s += Input::GetMouseButtonUp(0) ? " pu" : "";
    // The position is included while the pointer is held or released. Hover moves are not
    // recorded, so comparing it at other times would make a faithful playback differ.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))
      s += "@" + std::to_string(static_cast<int>(Input::mousePosition().x));
    s += Input::GetGamepadButton(GamepadButton::South) ? " S" : "";
    s += Input::GetGamepadButton(GamepadButton::StickLeft) ? " L" : "";
    s += Input::GetGamepadButton(GamepadButton::LeftTrigger) ? " T" : "";
    if (Input::mouseScrollDelta() != Vector2(0, 0))
      s += " wheel " + std::to_string(Input::mouseScrollDelta().x) + "," + std::to_string(Input::mouseScrollDelta().y);
    return s;
  };
  input.SetScreenSize(640, 480);
  // Started before the first tick, so that recorded frame numbers match the indices of the script.
  input.StartRecording();
  std::vector<std::string> live;
  for (auto& frame : script) {
    for (auto& e : frame) input.Queue(e);
    Frame();
    live.push_back(snapshot());
  }
  Replay recorded = input.StopRecording();
  EXPECT_EQ(recorded.frameCount(), 6);
  EXPECT_EQ(recorded.screenSize(), Vector2(640, 480));
  // Frame 1 of the script holds nothing but the hover, so an event recorded there can be nothing
  // else.
  for (const ReplayEvent& e : recorded.events()) EXPECT_NE(e.frame, 1) << "the hover was kept";
  int wheels = 0;
  for (const ReplayEvent& e : recorded.events()) wheels += e.type == ReplayEvent::Type::Scroll ? 1 : 0;
  // Three scroll events were queued: two in frame 2, which become one, and one in frame 5.
  EXPECT_EQ(wheels, 2) << "one wheel event per frame that turned it";
  // Guards against two runs that agree because nothing happened. D is held, the pointer goes down
  // at x 10, South is pressed, and the wheel sums to 0 + 0.5 and 1 - 2.25 = -1.25.
  EXPECT_EQ(live[2], "-#---- pd p@10 S wheel 0.500000,-1.250000") << "the script turns the wheel live";

  // Through a file, into a fresh world.
  char name[] = "/tmp/zk-replay-XXXXXX";
  // mkstemp writes the chosen name over the X characters, so the name must be a writable array. It
  // also creates and opens the file; the descriptor is not needed, as Save takes the name.
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(recorded.Save(name));
  auto loaded = Replay::Load(name);
  // Removed before the result is checked, so a failed load does not leave the file behind.
  std::filesystem::remove(name);
  ASSERT_TRUE(loaded);

  World other;
  other.ResetActiveScene("Playback");
  InputSystem playback;
  other.AddSystem(&playback);
  // The same size as during recording, so the points need no scaling and the x values can be
  // compared directly.
  playback.SetScreenSize(640, 480);
  playback.PlayReplay(*loaded);
  std::vector<std::string> replayed;
  // One tick per script frame gives both lists the same length, which the comparison below depends
  // on.
  for (size_t f = 0; f < script.size(); ++f) {
    other.Tick(1.0f / 60.0f);
    replayed.push_back(snapshot());
  }
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(playback.replayFinished());
  // The world was given a pointer to a local system. The system is declared after the world and so
  // destroyed before it, which means it has to be detached first.
  other.RemoveSystem(&playback);
}

}  // namespace

// A wheel turn is a momentary amount, not a state: it must read -2 in frame 1 and 0 again in frame
// 2 without an event to reset it.
TEST_F(ReplayPlayTest, AWheelEventTurnsTheWheelInItsFrameOnly) {
  Replay r = ParseOk(R"({"frameCount": 4, "events": [{"frame": 1, "type": "scroll", "x": 0, "y": -2}]})");
  // Fatal, because the next line takes the first element of the same round trip.
  ASSERT_EQ(ParseOk(r.ToJson()).events().size(), 1u);
  EXPECT_EQ(ParseOk(r.ToJson()).events()[0].type, ReplayEvent::Type::Scroll);
  // The replay is moved away here, so the round-trip checks that read it have to come first.
  input.PlayReplay(std::move(r));
  std::vector<float> seen;
  for (int f = 0; f < 4; ++f) {
    Frame();
    seen.push_back(Input::mouseScrollDelta().y);
  }
  EXPECT_EQ(seen, (std::vector<float>{0, -2, 0, 0}));
}
