// The level kit's own behaviours with the runner: a checkpoint fires once and
// still lets the runner store it, a melon is paid once and hops away, pikes
// lay themselves out and sink and rise with their box, the pads and the arrow
// trap's sensor drive their animators, blocks size their parts, and parallax
// layers follow the camera by their share.
#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/level/AutoArrow.h"
#include "game/level/BlockLayout.h"
#include "game/level/CheckPointCtrl.h"
#include "game/level/MelonCtrl.h"
#include "game/level/ParallaxLayer.h"
#include "game/level/PikeTrapCtrl.h"
#include "game/level/PushGround.h"
#include "game/level/ThrowGround.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {
// An animator controller with the triggers the kit sets, each leading to a
// state of the same name.
constexpr const char* kTriggers = R"({"type": "AnimatorController",
  "parameters": [{"name": "push", "type": "trigger"}, {"name": "delay", "type": "trigger"}],
  "states": [{"name": "idle"}, {"name": "push"}, {"name": "delay"}],
  "transitions": [
    {"from": "any", "to": "push", "conditions": [{"trigger": "push"}]},
    {"from": "any", "to": "delay", "conditions": [{"trigger": "delay"}]}]})";

// Adds one animator controller to the runner fixture, shared by the pads and the trap. They are
// handed a raw pointer to it, so the fixture keeps ownership for the whole test.
class LevelKit : public RunnerTest {
 protected:
  LevelKit() {
    std::string error;
    std::vector<std::string> warnings;
    triggers = AnimatorController::Parse(kTriggers, "triggers.json", error, warnings);
    EXPECT_TRUE(triggers) << error;
  }
  Animator* AnimatorOn(GameObject* go) {
    auto* a = go->AddComponent<Animator>();
    a->SetController(triggers.get());
    return a;
  }
  // Runs the runner right until it reaches x, then two frames more so the touch and what follows
  // from it are handled. It does not stop the run, and it gives up quietly after 300 frames, so
  // the caller's own checks must catch a runner that never arrived.
  void WalkInto(float x) {
    runner->OnControllMove(1);
    for (int i = 0; i < 300 && Position().x < x; ++i) Frames(1);
    Frames(2);
  }
  std::unique_ptr<AnimatorController> triggers;
};
}  // namespace

TEST_F(LevelKit, ACheckpointFiresOnceAndTheRunnerStillStoresIt) {
  LandedRunner({-3, 1});
  // The tag is for the runner and the component below for the checkpoint: each handles its own
  // half of the same touch. The trigger spans x 1.5 to 2.5, so walking to 2 ends inside it.
  GameObject* flag = Trigger("CheckPoint", "CheckPoint", {2, 1.5f}, {1, 3});
  auto* check = flag->AddComponent<CheckPointCtrl>();
  GameObject* fx = GameObject::Create("Fx", flag->transform());
  auto* burst = fx->AddComponent<ParticleSystem>();
  burst->SetPlayOnAwake(false);
  Set(check, "_fxRegenarate", burst);
  WalkInto(2);
  EXPECT_EQ(runner->OpenDoor(), flag->transform()) << "the runner's half of the touch";
  EXPECT_TRUE(check->HasCheck());
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_FALSE(flag->GetComponent<BoxCollider2D>()->enabled()) << "switched off after the touch";
  EXPECT_FALSE(check->enabled());
}

TEST_F(LevelKit, AMelonIsPaidOnceThenHopsOffAndBursts) {
  LandedRunner({-3, 1});
  GameObject* melon = Trigger("WaterMelon", "Item", {2, 0.8f}, {0.8f, 0.8f}, 12);
  melon->AddComponent<MelonCtrl>();
  GameObject* fx = GameObject::Create("Juice", melon->transform());
  auto* juice = fx->AddComponent<ParticleSystem>();
  juice->SetPlayOnAwake(false);
  Set(melon->GetComponent<MelonCtrl>(), "_fxMelon", juice);
  // Turns false once the melon is destroyed. The plain pointer cannot tell, so it must not be used
  // after the hops.
  Ref<GameObject> alive(melon);
  WalkInto(2);
  EXPECT_EQ(runner->CountCoin(), 5);
  // Fatal, because the next line reads through the melon.
  ASSERT_TRUE(alive);
  EXPECT_EQ(melon->transform()->parent(), runner->transform()) << "it rides on the runner";
  Seconds(0.5f);
  EXPECT_FALSE(alive) << "gone after its two hops";
  EXPECT_TRUE(juice->isPlaying());
  // The effect began as the melon's child. It has to be moved to the root before the melon goes,
  // or it would be destroyed along with it and never be seen.
  EXPECT_EQ(juice->transform()->parent(), nullptr);
  EXPECT_EQ(runner->CountCoin(), 5);
}

TEST_F(LevelKit, MelonsStayHiddenWhileTheMelonSwitchIsOff) {
  LogCapture quiet;
  GameObject* gc = GameObject::Create("GameController");
  gc->AddComponent<GameController>();
  // The rest of the test depends on the switch being off by default.
  ASSERT_FALSE(GameController::Instance->IsShowMelon());
  GameObject* melon = GameObject::Create("WaterMelon");
  melon->AddComponent<MelonCtrl>();
  // Checked without running a frame: the melon hides itself as soon as its component is added.
  EXPECT_FALSE(melon->activeSelf());
  // The frame lets the controller go, so the second melon is created with none around.
  Object::Destroy(gc);
  Frames(1);
  GameObject* placed = GameObject::Create("WaterMelon");
  placed->AddComponent<MelonCtrl>();
  EXPECT_TRUE(placed->activeSelf()) << "without a game controller it stays as placed";
}

TEST_F(LevelKit, PikesLayThemselvesOutAndSinkAndRiseWithTheirBox) {
  // The strip lays itself out from its fields when it starts, so they are all set inside one
  // build.
  world->BeginBuild();
  GameObject* strip = GameObject::Create("Pikes");
  GameObject* blades = GameObject::Create("Blades", strip->transform());
  blades->SetTag("Pike");
  auto* box = blades->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  auto* drawn = blades->AddComponent<SpriteRenderer>();
  auto* base = GameObject::Create("Base", strip->transform())->AddComponent<SpriteRenderer>();
  auto* pikes = strip->AddComponent<PikeTrapCtrl>();
  std::string why;
  ASSERT_TRUE(TypeRegistry::Global().FindFor(pikes)->FindField("_totalPike")->set(pikes, Value::MakeInt(5), why));
  ASSERT_TRUE(TypeRegistry::Global().FindFor(pikes)->FindField("_isMotion")->set(pikes, Value::MakeBool(true), why));
  for (auto [field, seconds] : {std::pair{"_timeAppear", 1.5}, {"_timeFade", 1.5}, {"_timeMotionAppear", 0.2},
                                {"_timeMotionHide", 0.4}})
    ASSERT_TRUE(TypeRegistry::Global().FindFor(pikes)->FindField(field)->set(pikes, Value::MakeFloat(seconds), why));
  world->EndBuild();
  // Five pikes of 0.56 each make 2.8. No frame has run yet, so the layout is done by the end of
  // the build.
  EXPECT_NEAR(box->size().x, 5 * 0.56f, 1e-4);
  EXPECT_NEAR(box->size().y, 0.98f, 1e-4);
  EXPECT_NEAR(drawn->tiledWidth(), 5 * 0.56f, 1e-4);
  EXPECT_NEAR(base->size().x, 5 * 0.56f, 1e-4);

  // Up for 1.5 s, down over 0.4 s: the box goes off at the bottom...
  Seconds(1.5f);
  EXPECT_TRUE(box->enabled());
  Seconds(0.45f);
  EXPECT_NEAR(blades->transform()->localPosition().y, -1, 1e-3);
  EXPECT_FALSE(box->enabled());
  // ...down for 1.5 s, up over 0.2 s: and back on at the top.
  Seconds(1.75f);
  EXPECT_NEAR(blades->transform()->localPosition().y, 0, 1e-3);
  EXPECT_TRUE(box->enabled());
}

TEST_F(LevelKit, PadsAndTheArrowSensorSetTheirTriggers) {
  LandedRunner({-3, 1});
  GameObject* pad = Block("Launch", {2, 0.2f}, {1, 0.4f}, "PushGround");
  Animator* padAnim = AnimatorOn(pad);
  pad->AddComponent<PushGround>();
  GameObject* throwPad = Trigger("Throw", "ThrowGround", {8, 0.3f}, {1.4f, 0.6f});
  Animator* throwAnim = AnimatorOn(throwPad);
  throwPad->AddComponent<ThrowGround>();
  GameObject* trap = GameObject::Create("ArrowTrap");
  Animator* trapAnim = AnimatorOn(trap);
  GameObject* sensor = Trigger("Sensor", "Untagged", {14, 1}, {1.5f, 3});
  // The sensor sits on a child while the Animator is on the trap above it, so AutoArrow has to set
  // the trigger on its parent's animator. Passing true keeps the sensor's world position.
  sensor->transform()->SetParent(trap->transform(), true);
  sensor->AddComponent<AutoArrow>();
  Frames(2);

  WalkInto(1.5f);
  Frames(2);
  // The controller has no transition back to idle, so the state still shows a trigger that was set
  // some frames earlier.
  EXPECT_EQ(padAnim->currentStateName(), "push") << "the runner landed on the launch pad";
  // Moved straight to the next pad, just above the floor, so the test does not depend on running
  // there.
  runner->transform()->SetPosition({8, 0.02f, 0});
  Frames(4);
  EXPECT_EQ(throwAnim->currentStateName(), "push");
  runner->transform()->SetPosition({14, 0.02f, 0});
  Frames(4);
  EXPECT_EQ(trapAnim->currentStateName(), "delay");
}

TEST_F(LevelKit, BlocksSizeTheirColliderAndDrawings) {
  world->BeginBuild();
  GameObject* block = GameObject::Create("Ground");
  block->AddComponent<BoxCollider2D>();
  SpriteRenderer* parts[4];
  const char* names[4] = {"Body", "Top", "Edge", "Shade"};
  for (int i = 0; i < 4; ++i) parts[i] = GameObject::Create(names[i], block->transform())->AddComponent<SpriteRenderer>();
  // Nothing but the size is given to the layout, so it has to find the four drawings among the
  // block's children by itself.
  auto* layout = block->AddComponent<BlockLayout>();
  std::string why;
  ASSERT_TRUE(TypeRegistry::Global().FindFor(layout)->FindField("_size")->set(layout, Value::MakeVector2({6, 2}), why));
  world->EndBuild();
  EXPECT_EQ(block->GetComponent<BoxCollider2D>()->size(), Vector2(6, 2));
  EXPECT_EQ(parts[0]->size(), Vector2(6, 2));
  EXPECT_NEAR(parts[1]->size().y, 0.35f, 1e-5);
  // The block is 2 high around its centre, so its top is at 1. A strip 0.35 high that ends there
  // has its centre at 1 - 0.175 = 0.825.
  EXPECT_NEAR(parts[1]->transform()->localPosition().y, 1 - 0.175f, 1e-5) << "the strip sits on the top edge";
  EXPECT_NEAR(parts[2]->transform()->localPosition().y + parts[2]->size().y / 2, 1, 1e-5) << "the lit edge is the top";
  EXPECT_NEAR(parts[3]->transform()->localPosition().y - parts[3]->size().y / 2, -1, 1e-5) << "the shade is the bottom";
}

TEST_F(LevelKit, ParallaxLayersFollowTheCameraByTheirShare) {
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* hills = GameObject::Create("Hills");
  hills->transform()->SetPosition({1, 2, 0});
  auto* layer = hills->AddComponent<ParallaxLayer>();
  std::string why;
  ASSERT_TRUE(TypeRegistry::Global().FindFor(layer)->FindField("_factor")->set(layer, Value::MakeVector2({0.5f, 0.25f}), why));
  // Lets the layer start with the camera still at the origin; the later move is then the whole
  // shift it has to follow.
  Frames(1);
  cam->transform()->SetPosition({10, 4, -10});
  Frames(1);
  // The camera moved by (10, 4), so the layer moves by 10 * 0.5 = 5 and 4 * 0.25 = 1, added to
  // where it was placed and not replacing it.
  EXPECT_NEAR(hills->transform()->position().x, 1 + 5, 1e-4);
  EXPECT_NEAR(hills->transform()->position().y, 2 + 1, 1e-4);
}
