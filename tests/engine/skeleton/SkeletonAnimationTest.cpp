// The skeletal figure components in a running world: the animation-name
// shortcut, completions in the frame, waiting routines, time scales, skins,
// tint, mirroring and the asset loader.
#include <gtest/gtest.h>

#include <algorithm>

#include "SkeletonTestSupport.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/UiDrawContext.h"
#include "platform/runtime.h"
#include "platform/runtime/registry.h"

namespace {
// Sixty frames make one second, so Frames(30) plays half a second.
constexpr float kFrame = 1.0f / 60.0f;

// A world with one figure named "Runner" and the system that advances figures on each tick. Tests
// change the figure through its component, then either run frames or call Refresh before they look
// at the pose or the drawing.
class SkeletonWorldTest : public ::testing::Test {
 protected:
  SkeletonWorldTest() : skeletons(world) {
    // The scene is made ready before the first object is created in it.
    world.ResetActiveScene("Test");
    go = GameObject::Create("Runner");
    figure = go->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(data.get());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // The drawn colours of the figure, as 8-bit values.
  std::vector<Rgba8> DrawnColors() {
    DrawList list;
    list.SetWorldUnitsPerPixel(0.01f);
    figure->BuildDrawCommands(list, RenderView{});
    std::vector<Rgba8> out;
    // Only fully opaque vertices are collected, so the colour checks compare the solid parts of a
    // shape and not any partly transparent ones.
    for (const DrawVertex& v : list.vertices())
      if (v.color.a == 255) out.push_back(v.color);
    return out;
  }
  static bool Has(const std::vector<Rgba8>& colors, Rgba8 c) {
    return std::find(colors.begin(), colors.end(), c) != colors.end();
  }

  // The figure gets a plain pointer to this data. Declared before the world, the data is destroyed
  // after it and outlives the figure.
  std::unique_ptr<SkeletonData> data = skeltest::ParseOrFail(skeltest::kArmJson);
  World world;
  SkeletonSystem skeletons;
  GameObject* go = nullptr;
  SkeletonAnimation* figure = nullptr;
};

// Waits on an entry the way game routines do.
class Waiter : public Behaviour {
 public:
  // Must be set before IEWait is started, since the routine reads it when it begins to wait.
  std::shared_ptr<TrackEntry> entry;
  bool resumed = false;
  Routine IEWait() {
    co_await WaitFor(entry);
    resumed = true;
  }
};
}  // namespace

TEST_F(SkeletonWorldTest, SettingTheSameNameAgainChangesNothing) {
  figure->SetAnimationName("Spin");
  Frames(30);
  auto playing = figure->animationState()->GetCurrent(0);
  ASSERT_NE(playing, nullptr);
  // Half a second in, a restart would be easy to see: the track time would fall back to about
  // 0.017 s instead of going on to 0.517 s.
  const float time = playing->trackTime();
  EXPECT_NEAR(time, 0.5f, 1e-3f);
  figure->SetAnimationName("Spin");  // as a behaviour would, every frame
  Frames(1);
  EXPECT_EQ(figure->animationState()->GetCurrent(0), playing);
  EXPECT_NEAR(playing->trackTime(), time + kFrame, 1e-4f);
}

TEST_F(SkeletonWorldTest, NameWithAnotherLoopSettingOrAnExplicitPlayRestarts) {
  figure->SetAnimationName("Spin");
  Frames(10);
  auto looping = figure->animationState()->GetCurrent(0);
  figure->SetLoop(false);
  // The loop setting is compared along with the name, so the same name now starts a new entry that
  // does not loop. No frame has run since, which is why its track time is exactly 0.
  figure->SetAnimationName("Spin");
  auto once = figure->animationState()->GetCurrent(0);
  EXPECT_NE(once, looping);
  EXPECT_FALSE(once->loop());
  EXPECT_FLOAT_EQ(once->trackTime(), 0.0f);

  // An explicit play always restarts, even the same animation.
  auto again = figure->animationState()->SetAnimation(0, "Spin", false);
  EXPECT_NE(again, once);
  // The remembered name is compared, not what plays: with the same loop
  // setting on track 0, setting "Spin" leaves the explicit "Wave" alone.
  figure->animationState()->SetAnimation(0, "Wave", false);
  figure->SetAnimationName("Spin");
  EXPECT_EQ(figure->animationState()->GetCurrent(0)->animationName(), "Wave");
}

TEST_F(SkeletonWorldTest, NameSetBeforeTheDataPlaysOnceBuilt) {
  auto* other = GameObject::Create("Late")->AddComponent<SkeletonAnimation>();
  // Without data there is no skeleton to play on. The name is only remembered, and it starts when
  // SetSkeletonData builds the figure.
  other->SetAnimationName("Wave");
  EXPECT_EQ(other->skeleton(), nullptr);
  other->SetSkeletonData(data.get());
  ASSERT_NE(other->animationState(), nullptr);
  EXPECT_EQ(other->animationState()->GetCurrent(0)->animationName(), "Wave");
  // The fixture's own figure and this one.
  EXPECT_EQ(skeletons.figureCount(), 2);
}

TEST_F(SkeletonWorldTest, CompletionRunsInTheFrameAndReleasesWaitingRoutines) {
  auto* waiter = go->AddComponent<Waiter>();
  int completions = 0;
  waiter->entry = figure->animationState()->SetAnimation(0, "Wave", false);
  // The last argument names the owner of the callback. Once that owner is destroyed the callback
  // is no longer run.
  waiter->entry->AddCompleteListener([&](TrackEntry&) { ++completions; }, waiter);
  waiter->StartCoroutine(waiter->IEWait());
  Frames(28);  // 0.467 s of a 0.5 s animation
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(waiter->resumed);
  // Now 31 frames have run, 0.517 s, so the end at 0.5 s is passed whichever way the sum of the
  // frames is rounded.
  Frames(3);
  EXPECT_EQ(completions, 1);
  Frames(1);  // routines resume before the animation step of the next frame
  EXPECT_TRUE(waiter->resumed);
}

TEST_F(SkeletonWorldTest, CallbackOfADestroyedOwnerIsSkipped) {
  auto* owner = GameObject::Create("Owner")->AddComponent<Waiter>();
  bool called = false;
  auto entry = figure->animationState()->SetAnimation(0, "Wave", false);
  // The flag belongs to the test and not to the owner, so a call made after the owner is gone
  // would still be seen here.
  entry->AddCompleteListener([&called](TrackEntry&) { called = true; }, owner);
  Object::Destroy(owner->gameObject());
  // 40 frames are 0.667 s, enough for "Wave" to complete. The entry itself is not tied to the
  // owner and finishes normally.
  Frames(40);
  EXPECT_TRUE(entry->isComplete());
  EXPECT_FALSE(called);
}

TEST_F(SkeletonWorldTest, TimeScalesAndPause) {
  auto entry = figure->animationState()->SetAnimation(0, "Spin", true);
  figure->SetTimeScale(0.5f);
  // One second of frames at half speed gives 0.5 s of track time.
  Frames(60);
  EXPECT_NEAR(entry->trackTime(), 0.5f, 1e-3f);
  figure->SetTimeScale(0.0f);  // the pose freezes
  Frames(10);
  EXPECT_NEAR(entry->trackTime(), 0.5f, 1e-3f);
  // The figure's own scale goes back to 1 first, so the stop that follows can come only from the
  // world's scale.
  figure->SetTimeScale(1.0f);
  world.SetTimeScale(0.0f);  // the pause panel
  Frames(10);
  EXPECT_NEAR(entry->trackTime(), 0.5f, 1e-3f);
  figure->SetUseUnscaledTime(true);  // a menu figure keeps moving
  // Six frames add 6 / 60 = 0.1 s although the world's time scale is still 0.
  Frames(6);
  EXPECT_NEAR(entry->trackTime(), 0.6f, 1e-3f);
}

TEST_F(SkeletonWorldTest, InactiveFiguresDoNotAdvance) {
  auto entry = figure->animationState()->SetAnimation(0, "Spin", true);
  Frames(6);
  go->SetActive(false);
  // The half second spent inactive is not caught up later. The entry is kept and goes on from 0.1
  // s.
  Frames(30);
  EXPECT_NEAR(entry->trackTime(), 0.1f, 1e-3f);
  go->SetActive(true);
  Frames(6);
  EXPECT_NEAR(entry->trackTime(), 0.2f, 1e-3f);
}

TEST_F(SkeletonWorldTest, NewSkinAndSetupPoseShowInTheSameFrame) {
  figure->animationState()->SetAnimation(0, "Blush", true);
  Frames(40);  // the arm slot is red and shows "other"
  EXPECT_EQ(figure->skeleton()->FindSlot("arm")->attachment, "other");
  // The track is cleared first so that "Blush" cannot key the slot's colour and attachment again
  // after they have been reset.
  figure->animationState()->ClearTracks();
  ASSERT_TRUE(figure->skeleton()->SetSkin("red"));
  figure->skeleton()->SetSlotsToSetupPose();
  // No frame runs after this, so the drawing has to show the new skin and the setup pose from this
  // call alone.
  figure->Refresh();
  // Setup slot colour green times the red skin's attachment: black; the
  // setup attachment "stick" is back.
  EXPECT_EQ(figure->skeleton()->FindSlot("arm")->attachment, "stick");
  EXPECT_EQ(figure->skeleton()->FindSlot("arm")->color, Color(0, 1, 0, 1));
  // Attachments are looked up by slot index. The worn skin is asked for the name the slot shows,
  // so "stick" now means the red skin's version.
  const Attachment* stick = figure->skeleton()->GetAttachment(figure->skeleton()->FindSlot("arm")->data->index);
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(Has(DrawnColors(), Rgba8{0, 0, 0, 255}));
  // Pure green would mean that the arm is still drawn with the default skin's white "stick".
  EXPECT_FALSE(Has(DrawnColors(), Rgba8{0, 255, 0, 255}));

  // Unknown skins keep what is worn; combined skins fall back to default.
  skeltest::LogCatcher log;
  EXPECT_FALSE(figure->skeleton()->SetSkin("Skin99"));
  EXPECT_TRUE(log.Contains("no skin named \"Skin99\""));
  EXPECT_EQ(figure->skeleton()->skinName(), "red");
  // The two skins fill different slots: "hat" has a polygon for the hand, slot 1, and "red" has
  // the line for the arm, slot 0.
  ASSERT_TRUE(figure->skeleton()->SetSkins({"hat", "red"}));
  EXPECT_EQ(figure->skeleton()->GetAttachment(1)->type, Attachment::Type::Polygon);  // hat
  EXPECT_EQ(figure->skeleton()->GetAttachment(0)->color, Color(1, 0, 0, 1));         // red
  figure->skeleton()->SetSkin("default");
  EXPECT_EQ(figure->skeleton()->GetAttachment(0)->color, Color::White());
}

TEST_F(SkeletonWorldTest, TintMultipliesEverySlot) {
  figure->Refresh();
  EXPECT_TRUE(Has(DrawnColors(), Rgba8{0, 255, 0, 255}));    // the green arm
  EXPECT_TRUE(Has(DrawnColors(), Rgba8{255, 255, 255, 255}));  // the white hand
  // The tint is multiplied in when the figure is drawn, so no Refresh is needed. White times (1,
  // 0.5, 0) gives 255, 127.5 and 0, and the half rounds up to 128.
  figure->SetColor(Color(1, 0.5f, 0, 1));
  const auto colors = DrawnColors();
  EXPECT_TRUE(Has(colors, Rgba8{0, 128, 0, 255}));
  EXPECT_TRUE(Has(colors, Rgba8{255, 128, 0, 255}));
  EXPECT_FALSE(Has(colors, Rgba8{255, 255, 255, 255}));
  // The tint survives a rebuild of the figure.
  figure->Initialize(true);
  EXPECT_EQ(figure->skeleton()->color(), Color(1, 0.5f, 0, 1));
}

TEST_F(SkeletonWorldTest, TurningAboutYMirrorsTheDrawing) {
  auto extent = [&] {
    DrawList list;
    list.SetWorldUnitsPerPixel(0.01f);
    figure->BuildDrawCommands(list, RenderView{});
    // The limits start the wrong way round, so the first vertex replaces both of them.
    float lo = 1e9f, hi = -1e9f;
    for (const DrawVertex& v : list.vertices()) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    return std::pair{lo, hi};
  };
  go->transform()->SetPosition({10, 0, 0});
  figure->Refresh();
  auto [lo, hi] = extent();
  EXPECT_GT(lo, 10.5f);  // the arm starts one unit right of the root
  // The arm runs from 11 to 12 and the hand's circle adds its radius of 0.1.
  EXPECT_NEAR(hi, 12.1f, 0.2f);
  // The turn shows without another Refresh, because the object's transform is read when the figure
  // is drawn. Mirrored about x = 10, the far end at 12.1 lands at 7.9.
  go->transform()->SetLocalEulerAngles({0, 180, 0});
  auto [mlo, mhi] = extent();
  EXPECT_NEAR(mlo, 7.9f, 0.2f);
  EXPECT_LT(mhi, 9.5f);
}

TEST_F(SkeletonWorldTest, DrawParamsPlaceTheCommand) {
  figure->Refresh();
  DrawList list;
  SkeletonDrawParams params;
  params.toSpace = Affine2::Scale({100, -100});  // a screen view: pixels, y down
  params.space = DrawSpace::Screen;
  params.sortingLayer = 4;
  params.orderInLayer = 7;
  AppendSkeleton(list, *figure->skeleton(), params);
  // Both slots end up in a single draw command.
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].space, DrawSpace::Screen);
  EXPECT_EQ(list.commands()[0].sortingLayer, 4);
  EXPECT_EQ(list.commands()[0].orderInLayer, 7);
  EXPECT_GT(list.triangleCount(), 0u);
  float hi = 0;
  // Starting from 0 is enough here, since the figure lies to the right of its root. The hand ends
  // at 2.1 units, which makes 210 pixels.
  for (const DrawVertex& v : list.vertices()) hi = std::max(hi, v.position.x);
  EXPECT_NEAR(hi, 210.0f, 15.0f);
}

TEST_F(SkeletonWorldTest, GraphicDrawsOnTheCanvasAtItsPivotInItsColour) {
  auto* preview = GameObject::Create("Preview")->AddComponent<SkeletonGraphic>();
  preview->SetSkeletonData(data.get());
  preview->SetAnimationName("Spin");
  preview->SetColor(Color(1, 0, 0, 1));
  Frames(1);  // the skeleton system advances user-interface figures too
  EXPECT_GT(preview->animationState()->GetCurrent(0)->trackTime(), 0.0f);
  // After one frame "Spin" has already tilted the arm by 1.5 degrees. Clearing the track and
  // refreshing lays it flat again, as the row check on y expects.
  preview->animationState()->ClearTracks();
  preview->Refresh();

  UiDrawContext ctx;
  ctx.localToScreen = {1, 0, 0, -1, 500, 300};  // pivot at pixel (500, 300), y down
  ctx.sortingLayer = 4;
  ctx.orderInLayer = 2;
  DrawList list;
  preview->BuildUiCommands(list, ctx);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].space, DrawSpace::Screen);
  EXPECT_EQ(list.commands()[0].orderInLayer, 2);
  float lo = 1e9f, hi = -1e9f;
  std::vector<Rgba8> colors;
  for (const DrawVertex& v : list.vertices()) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
    if (v.color.a == 255) colors.push_back(v.color);
    EXPECT_NEAR(v.position.y, 300.0f, 25.0f);  // a flat arm along the pivot's row
  }
  // The arm starts one unit from the pivot, at pixel 600, and its end reaches half the 0.2 line
  // width further, to 590. The hand's circle ends at 2.1 units, pixel 710.
  EXPECT_NEAR(lo, 590.0f, 2.0f);  // 100 canvas units per skeleton unit
  EXPECT_NEAR(hi, 710.0f, 2.0f);
  EXPECT_TRUE(Has(colors, Rgba8{0, 0, 0, 255}));    // green arm times red
  EXPECT_TRUE(Has(colors, Rgba8{255, 0, 0, 255}));  // white hand times red
}

TEST(SkeletonAssets, LoadsThroughTheAssetDatabaseAndTheRegistry) {
  // The field names used below are known to the registry only after this call.
  RegisterSkeletonComponents();
  World world;
  SkeletonSystem skeletons(world);
  // Assets::Load is given no database. It finds this one because it exists, so it has to be
  // created before the load.
  AssetDatabase db(ZK_SOURCE_CONTENT_DIR);
  const auto* data = Assets::Load<SkeletonData>("skeletons/testfigure.json");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->name(), "testfigure");

  GameObject* go = GameObject::Create("Figure");
  auto* fig = go->AddComponent<SkeletonAnimation>();
  const TypeRegistry& r = TypeRegistry::Global();
  std::string why;
  // The fields are set by name, as scene data would set them, and a refused value explains itself
  // in why. The skin and the animation are given after the data and must still have taken effect
  // once a frame has run.
  ASSERT_TRUE(r.SetField(fig, "skeletonData", Value::MakeAsset(data), why)) << why;
  ASSERT_TRUE(r.SetField(fig, "initialSkinName", Value::MakeString("Skin2"), why)) << why;
  ASSERT_TRUE(r.SetField(fig, "animationName", Value::MakeString("Run"), why)) << why;
  EXPECT_EQ(r.GetField(fig, "animationName"), Value::MakeString("Run"));
  world.Tick(kFrame);
  ASSERT_NE(fig->animationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(fig->animationState()->GetCurrent(0)->animationName(), "Run");
  EXPECT_EQ(fig->skeleton()->skinName(), "Skin2");
  EXPECT_GT(fig->animationState()->GetCurrent(0)->trackTime(), 0.0f);
}
