// The SDL event pump: real SDL events (pushed onto SDL's queue, no window)
// reach the input state, the handlers and the world.
#include <SDL.h>

#include "InputTestSupport.h"

namespace {

// The helpers only place events on SDL's queue; a following Frame() pumps them through to the
// input state, the handlers and the world.
class EventPumpTest : public InputWorld {
 protected:
  // The result is stored because a constructor cannot use GoogleTest's fatal assertions; SetUp
  // reports it before the test body runs.
  EventPumpTest() { _ok = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }
  ~EventPumpTest() override {
    // Events left on the queue would reach the next test, so they are flushed while the subsystem
    // is still up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (_ok) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  void SetUp() override { ASSERT_TRUE(_ok) << SDL_GetError(); }

  // Only the scancode is filled in and the key symbol stays zero, so keys must be recognised by
  // scancode.
  static void PushKey(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // SDL_Event is a union, so only the member that matches the type is written. The which value
  // tells a real mouse from the copies SDL makes of a finger.
  static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    SDL_PushEvent(&e);
  }

  bool _ok = false;
};

TEST_F(EventPumpTest, KeyboardEventsReachTheKeysAndRepeatsAreNoPresses) {
  PushKey(SDL_SCANCODE_W, true);
  PushKey(SDL_SCANCODE_SPACE, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  PushKey(SDL_SCANCODE_W, true, /*repeat=*/true);
  PushKey(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  PushKey(SDL_SCANCODE_AC_BACK, true);  // Android's back key
  Frame();
  // The back key has no code of its own here: it arrives as Escape.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(EventPumpTest, MousePointsTurnYUpOnTheScreenAndTouchCopiesAreIgnored) {
  input.SetScreenSize(800, 600);
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top, so 50 becomes 600 - 50 = 550.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));
  // SDL's mouse copy of a finger: the finger itself is what counts.
  PushMouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_TOUCH_MOUSEID);
  PushMouse(SDL_MOUSEMOTION, 300, 300, SDL_TOUCH_MOUSEID);
  Frame();
  // Had the copied release counted, the button would be up and the pointer at (300, 300).
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger positions run from 0 to 1 with y downwards: 0.25 * 800 = 200 and (1 - 0.25) * 600 =
  // 450.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
}

TEST_F(EventPumpTest, HandlersSeeEveryEventAndQuitAsksTheWorldToEnd) {
  std::vector<Uint32> seen;
  // The handler writes to a local vector by reference, so it must be removed before that vector
  // goes out of scope.
  const int id = input.pump().AddHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&window);
  PushKey(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_KEYDOWN}));
  EXPECT_FALSE(world.quitRequested());

  input.pump().RemoveHandler(id);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(world.quitRequested());
  // Still two: the quit event reached the world but not the removed handler.
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
