// Keys, the pointer, touches and gamepads across frames, from scripted events.
#include "InputTestSupport.h"

namespace {

using InputTest = InputWorld;
using T = InputEvent::Type;

// Each row is one frame: its events are queued, the world ticks once, and the three queries are
// compared with the row. The tap row matters most: W goes down and up before the tick, so it reads
// as not held while both edges are reported. Edges found by comparing the held state of two frames
// would miss that tap.
TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilUpAndUpForOneFrame) {
  struct Step {
    std::vector<std::pair<KeyCode, bool>> events;
    bool held, down, up;
  } script[] = {
      {{}, false, false, false},
      {{{KeyCode::W, true}}, true, true, false},
      {{}, true, false, false},
      {{{KeyCode::W, true}}, true, false, false},  // a repeated down is no new press
      {{{KeyCode::W, false}}, false, false, true},
      {{}, false, false, false},
      {{{KeyCode::W, true}, {KeyCode::W, false}}, false, true, true},  // a tap inside one frame
      {{}, false, false, false},
  };
  int frame = 0;
  for (const Step& s : script) {
    // Queued ahead of the tick, so this frame's queries already see the row's events.
    for (auto [k, d] : s.events) Key(k, d);
    Frame();
    EXPECT_EQ(Input::GetKey(KeyCode::W), s.held) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::W), s.down) << "frame " << frame;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::W), s.up) << "frame " << frame;
    // Space is in no row, so a true here would mean that one key's state leaks into another's.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "frame " << frame;
    ++frame;
  }
}

TEST_F(InputTest, KeyNamesReadBothWays) {
  // The loop starts at 1 to leave out the zero value. A code below Count whose name does not lead
  // back to it fails here, which catches a key added without a name of its own.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
  EXPECT_EQ(KeyCodeFromName("ESCAPE"), KeyCode::Escape);
  // An unknown name and the name "None" give the same answer, so a caller that must report a
  // misspelt key cannot tell the two apart by the result.
  EXPECT_EQ(KeyCodeFromName("Spacebar"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("None"), KeyCode::None);
  EXPECT_EQ(GamepadButtonFromName("stickleft"), GamepadButton::StickLeft);
  // Button lookup signals an unknown name differently from key lookup: the result itself tests
  // false.
  EXPECT_FALSE(GamepadButtonFromName("A"));
}

TEST_F(InputTest, MouseIsThePrimaryPointer) {
  input.Queue(InputEvent::Pointer(T::PointerMove, {10, 20}));
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A press carries its own position, so the pointer jumps from (10, 20) to (30, 40) without a
  // move event in between.
  input.Queue(InputEvent::Pointer(T::PointerDown, {30, 40}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
  input.Queue(InputEvent::Pointer(T::PointerUp, {35, 45}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0));
  // A tick without events ends the release edge, which lasts a single frame.
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // A button number with nothing behind it reads as not pressed.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

// Finger 1 drives both the touch list and mouse button 0, so code written for the mouse also works
// by touch. Finger 2 appears in the touch list but neither moves the pointer nor releases it.
TEST_F(InputTest, TheFirstFingerIsThePointerLaterFingersAreTouchesOnly) {
  input.Queue(InputEvent::Touch(T::TouchDown, 1, {100, 100}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  // Finger 2 lands before finger 1 moves, yet the pointer follows finger 1 to (110, 100). The
  // delta of finger 1 is 110 - 100 = 10 across and 0 up.
  input.Queue(InputEvent::Touch(T::TouchDown, 2, {500, 500}));
  input.Queue(InputEvent::Touch(T::TouchMove, 1, {110, 100}));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vector3(110, 100, 0));

  input.Queue(InputEvent::Touch(T::TouchUp, 2, {500, 500}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));  // the second finger is not the pointer
  // A lifted finger keeps its place in the list for the frame in which it ends, so index 1 is
  // still valid here.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  input.Queue(InputEvent::Touch(T::TouchUp, 1, {120, 90}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(120, 90, 0));
  // One tick after the last finger lifted, the list is empty.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

// A button's state is combined over the pads: it goes down when the first pad presses it and comes
// up when no pad holds it any more. Presses and releases in between make no edge.
TEST_F(InputTest, GamepadButtonsCountOnAnyPadAndAPadPulledOutLetsGo) {
  input.Queue(InputEvent::Pad(1, true));
  input.Queue(InputEvent::Pad(2, true));
  input.Queue(InputEvent::PadButton(1, GamepadButton::South, true));
  Frame();
  EXPECT_EQ(Input::gamepadCount(), 2);
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  input.Queue(InputEvent::PadButton(2, GamepadButton::South, true));
  Frame();
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::South));  // already held on pad 1
  input.Queue(InputEvent::PadButton(1, GamepadButton::South, false));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));  // pad 2 still holds it
  EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::South));
  // Pad 2 goes away without a button event of its own. The disconnection alone must end the hold
  // and report the release, or the button would stay down for good.
  input.Queue(InputEvent::Pad(2, false));
  Frame();
  EXPECT_EQ(Input::gamepadCount(), 1);
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
}

// Past the dead zone of 0.2 the stick is rescaled to start from 0: 0.9 gives (0.9 - 0.2) / 0.8 =
// 0.875. The direction buttons need a firmer push than the stick value does, since 0.55 moves the
// stick but presses nothing, while 0.9 presses up.
TEST_F(InputTest, TheLeftStickHasADeadZoneAndFourDirectionButtons) {
  struct Case {
    float x, y;
    Vector2 stick;
    bool left, right, up, down;
  } cases[] = {
      {0.15f, 0.0f, {0, 0}, false, false, false, false},      // inside the dead zone
      {0.55f, 0.0f, {0.4375f, 0}, false, false, false, false},  // rescaled: (0.55-0.2)/0.8
      {1.0f, 0.0f, {1, 0}, false, true, false, false},
      {-1.0f, 0.0f, {-1, 0}, true, false, false, false},
      {0.0f, -1.0f, {0, -1}, false, false, false, true},
      {0.0f, 0.9f, {0, 0.875f}, false, false, true, false},
  };
  input.Queue(InputEvent::Pad(7, true));
  for (const Case& c : cases) {
    // Both axes are sent in each case, so no value lingers from the case before.
    input.Queue(InputEvent::PadMotion(7, InputEvent::LeftX, c.x));
    input.Queue(InputEvent::PadMotion(7, InputEvent::LeftY, c.y));
    Frame();
    const Vector2 s = Input::gamepadLeftStick();
    EXPECT_NEAR(s.x, c.stick.x, 1e-5f) << c.x << "," << c.y;
    EXPECT_NEAR(s.y, c.stick.y, 1e-5f) << c.x << "," << c.y;
    EXPECT_EQ(Input::GetGamepadButton(GamepadButton::StickLeft), c.left) << c.x << "," << c.y;
    EXPECT_EQ(Input::GetGamepadButton(GamepadButton::StickRight), c.right) << c.x << "," << c.y;
    EXPECT_EQ(Input::GetGamepadButton(GamepadButton::StickUp), c.up) << c.x << "," << c.y;
    EXPECT_EQ(Input::GetGamepadButton(GamepadButton::StickDown), c.down) << c.x << "," << c.y;
  }
  // Pushing right again after the last case: the right direction goes down in that frame.
  input.Queue(InputEvent::PadMotion(7, InputEvent::LeftX, 1.0f));
  // The last case left Y at 0.9, so returning it to 0 is what releases the up direction in the
  // same frame.
  input.Queue(InputEvent::PadMotion(7, InputEvent::LeftY, 0.0f));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::StickRight));
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::StickUp));
  // A dead zone of 5 is held to 0.9, which keeps the divisor of the rescaling above zero.
  Input::SetGamepadDeadZone(5.0f);
  EXPECT_FLOAT_EQ(Input::gamepadDeadZone(), 0.9f);
}

// A plain test without the InputWorld fixture, so no input system is attached. The static queries
// must then answer with neutral values instead of reaching through a null system.
TEST(InputWithoutSystemTest, EverythingReadsAsNotPressed) {
  EXPECT_EQ(InputSystem::Current(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::gamepadLeftStick(), Vector2(0, 0));
}

}  // namespace

// Scroll events add up within a frame, 1 + 2.5 = 3.5 lines, unlike pointer positions, where the
// latest one counts.
TEST_F(InputTest, TheWheelCountsTheLinesTurnedInAFrame) {
  input.Queue(InputEvent::Pointer(T::Scroll, {0, 1}));
  input.Queue(InputEvent::Pointer(T::Scroll, {0, 2.5f}));
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3.5f));
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0)) << "a frame without turning reads 0";
}
