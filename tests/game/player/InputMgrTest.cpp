// The control relay: each operation, as a control's click list calls it,
// reaches only its own callback; the handler registered last is the one
// called; and a handler whose owner is gone (an unloaded level's runner) is
// never called again, while an unowned callback keeps working.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/player/InputMgr.h"
#include "platform/runtime.h"
#include "platform/runtime/event.h"
#include "platform/runtime/registry.h"

namespace {
constexpr float kInputFrame = 1.0f / 60.0f;

// Stands in for a level's runner: it registers its handlers when created,
// the way the runner does.
class Listener : public Behaviour {
 public:
  void Awake() override {
    InputMgr::ActJump = InputMgr::Callback::Bind(this, &Listener::OnJump);
    InputMgr::ActUpMove = InputMgr::Callback::Bind(this, &Listener::OnUpMove);
  }
  void OnJump() { ++jumps; }
  void OnUpMove() { ++stops; }
  int jumps = 0;
  int stops = 0;
};

class InputMgrTest : public ::testing::Test {
 protected:
  InputMgrTest() {
    RegisterGameTypes();
    InputMgr::ClearAll();
    world = std::make_unique<World>();
    world->ResetActiveScene("Level");
    relay = GameObject::Create("Controls")->AddComponent<InputMgr>();
  }
  ~InputMgrTest() override {
    InputMgr::ClearAll();
    world.reset();
  }

  // A control's click list bound to `operation` of the relay, clicked once.
  void Click(const char* operation) {
    EventList onClick;
    onClick.AddPersistentCall(relay, operation);
    onClick.Invoke();
  }
  Listener* MakeRunner(const std::string& name) { return GameObject::Create(name)->AddComponent<Listener>(); }
  void Gone(Object* obj) {
    Object::Destroy(obj);
    world->Tick(kInputFrame);
  }

  std::unique_ptr<World> world;
  InputMgr* relay = nullptr;
};
}  // namespace

TEST_F(InputMgrTest, EachControlReachesOnlyItsOwnCallbackAndUnsetOnesDoNothing) {
  const std::vector<std::pair<const char*, InputMgr::Callback*>> controls = {
      {"OnMoveLeft", &InputMgr::ActMoveLeft}, {"OnMoveRight", &InputMgr::ActMoveRight},
      {"OnUpMove", &InputMgr::ActUpMove},     {"OnAttack", &InputMgr::ActAttack},
      {"OnJump", &InputMgr::ActJump},
  };
  for (auto& control : controls) Click(control.first);  // nothing set: nothing happens

  std::vector<int> calls(controls.size(), 0);
  for (size_t i = 0; i < controls.size(); ++i) *controls[i].second = [&calls, i] { ++calls[i]; };
  for (size_t i = 0; i < controls.size(); ++i) {
    Click(controls[i].first);
    for (size_t j = 0; j < controls.size(); ++j)
      EXPECT_EQ(calls[j], j <= i ? 1 : 0) << controls[i].first << " clicked, " << controls[j].first << " counted";
  }

  // Cleared, a control is silent again.
  InputMgr::ActJump = nullptr;
  EXPECT_FALSE(InputMgr::ActJump);
  Click("OnJump");
  EXPECT_EQ(calls[4], 1);
}

TEST_F(InputMgrTest, TheRunnerCreatedLastReceivesTheControls) {
  Listener* first = MakeRunner("Runner");
  relay->OnJump();
  Listener* second = MakeRunner("Runner (next level)");
  relay->OnJump();
  relay->OnUpMove();
  relay->OnUpMove();
  EXPECT_EQ(first->jumps, 1);
  EXPECT_EQ(first->stops, 0);
  EXPECT_EQ(second->jumps, 1);
  EXPECT_EQ(second->stops, 2);
  EXPECT_EQ(InputMgr::ActJump.owner(), second);

  // A handler may hand the control on while it runs.
  int handedOn = 0;
  InputMgr::ActJump = [&] { InputMgr::ActJump = [&] { ++handedOn; }; };
  relay->OnJump();
  relay->OnJump();
  EXPECT_EQ(handedOn, 1);
}

TEST_F(InputMgrTest, AHandlerWhoseOwnerIsGoneIsNeverCalled) {
  // Bound to the runner's method, or any lambda handed over with its owner.
  for (bool bound : {true, false}) {
    const char* how = bound ? "bound to a method" : "a lambda with its owner";
    Listener* runner = MakeRunner("Runner");
    int calls = 0;
    if (!bound) InputMgr::ActJump = InputMgr::Callback(runner, [&calls] { ++calls; });
    relay->OnJump();
    EXPECT_EQ(runner->jumps + calls, 1) << how;
    EXPECT_TRUE(InputMgr::ActJump) << how;

    Gone(runner->gameObject());
    EXPECT_FALSE(InputMgr::ActJump) << how << ": reads as unset";
    EXPECT_EQ(InputMgr::ActJump.owner(), nullptr) << how;
    relay->OnJump();  // a bound method would run on freed memory
    relay->OnUpMove();
    // New objects may take the freed slot; the old handler stays dead.
    for (int i = 0; i < 4; ++i) GameObject::Create("Newcomer")->AddComponent<InputMgr>();
    relay->OnJump();
    EXPECT_EQ(calls, bound ? 0 : 1) << how;
  }

  // A null owner never calls; an unowned callback survives any object and
  // the next level.
  InputMgr::ActUpMove = InputMgr::Callback(nullptr, [] { ADD_FAILURE() << "null owner called"; });
  relay->OnUpMove();
  int unowned = 0;
  InputMgr::ActUpMove = [&] { ++unowned; };
  Gone(GameObject::Create("Passer-by"));
  world->ResetActiveScene("Next level");
  relay = GameObject::Create("Controls")->AddComponent<InputMgr>();
  relay->OnUpMove();
  EXPECT_EQ(unowned, 1);
}
