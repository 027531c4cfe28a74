// UIButton's pointer feedback and click sound, and the hold button of the
// on-screen controls.
#include "engine/audio/AudioSystem.h"
#include "game/flow/UIHoldButton.h"
#include "game/player/SoundManager.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
// Puts buttons on a canvas and calls their pointer handlers directly, then reads the scale and the
// number of sounds played. SetUp wires a sound manager with a single click sound to sfx, whose
// one-shot count shows whether a click was heard. Make builds a button and ticks once so that it
// knows its size and scale before a test touches it. Settle then gives the scale animation time to
// finish.
class UIButtonTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    world.AddSystem(&audio);
    GameObject* go = GameObject::Create("SoundManager");
    go->AddComponent<AudioSource>();
    // A child object holds the effects source, apart from the source on the manager itself, so the
    // count covers effects alone.
    sfx = GameObject::Create("Sfx", go->transform())->AddComponent<AudioSource>();
    SoundManager* sound = go->AddComponent<SoundManager>();
    Set(sound, "_audioSound", sfx);
    Set(sound, "_listAudio",
        Value::MakeList({Value::MakeStruct({{"Name", Value::MakeString("click")},
                                            {"Audio", Value::MakeAsset(Assets::LoadAny("sounds/sfx/Click.json"))},
                                            {"Type", Value::MakeString("Click")}})}));
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    // Objects are destroyed and given a frame while the audio system is still attached.
    for (Scene* sc : world.loadedScenes())
      for (GameObject* go : sc->GetRootGameObjects()) Object::Destroy(go);
    world.Tick(kFrame);
    world.RemoveSystem(&audio);
  }

  template <class B = UIButton>
  B* Make(float width, Vector3 scale = {1, 1, 1}) {
    // Size and scale are set before the button component is added, inside one build, so its first
    // frame reads the final values and not the defaults.
    world.BeginBuild();
    GameObject* go = GameObject::Create("Button", canvas->transform());
    go->AddComponent<RectTransform>()->SetSizeDelta({width, 160});
    go->transform()->SetLocalScale(scale);
    go->AddComponent<Image>();
    B* b = go->AddComponent<B>();
    world.EndBuild();
    world.Tick(kFrame);  // Start takes the size
    return b;
  }
  float ScaleX(const UIButton* b) { return b->transform()->localScale().x; }
  // Longer than the scale animation, which is still under way after 0.05 s.
  void Settle() { Run(0.15); }

  static PointerEventData Pointer() { return {}; }

  AudioSystem audio;
  AudioSource* sfx = nullptr;
  GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(UIButtonTest, GrowsByWidthShrinksWhilePressedAndReturnsToItsOwnScaleWithAClick) {
  struct Case {
    float width;
    Vector3 own;
    float hover;
  };
  // The width limit is 800: 799 still grows to 1.1, while 800 grows to 1.05. The targets are
  // absolute: a button of scale 0.8 also goes to 1.1 and 0.9, not to 0.88 and 0.72.
  for (const Case& c : {Case{300, {1, 1, 1}, 1.1f}, Case{900, {1, 1, 1}, 1.05f}, Case{799, {0.8f, 0.8f, 1}, 1.1f},
                        Case{800, {1, 1, 1}, 1.05f}}) {
    SCOPED_TRACE(c.width);
    UIButton* b = Make(c.width, c.own);
    EXPECT_EQ(b->buttonSize.x, c.width);
    EXPECT_EQ(b->vec3Default.x, c.own.x);
    // The counter runs on across the cases, so each compares with its own starting count.
    const int clicks = sfx->oneShotCount();

    b->OnPointerEnter(Pointer());
    Run(0.05);
    EXPECT_GT(ScaleX(b), c.own.x) << "on its way";
    EXPECT_LT(ScaleX(b), c.hover);
    Settle();
    EXPECT_FLOAT_EQ(ScaleX(b), c.hover);
    b->OnPointerDown(Pointer());
    Settle();
    EXPECT_FLOAT_EQ(ScaleX(b), 0.9f);
    // The press shrinks the button in its plane and leaves the depth scale alone.
    EXPECT_FLOAT_EQ(b->transform()->localScale().z, 1.0f);
    EXPECT_EQ(sfx->oneShotCount(), clicks);
    b->OnPointerUp(Pointer());
    EXPECT_EQ(sfx->oneShotCount(), clicks + 1) << "the click sounds on release";
    Settle();
    EXPECT_FLOAT_EQ(ScaleX(b), c.own.x);
    // The release already brought back the button's own scale, so leaving must not change it.
    b->OnPointerExit(Pointer());
    Settle();
    EXPECT_FLOAT_EQ(ScaleX(b), c.own.x);
    Object::Destroy(b->gameObject());
    Run(1.0);  // let the clicks die away
  }
}

TEST_F(UIButtonTest, ANonInteractableButtonNeitherMovesNorSounds) {
  UIButton* b = Make(300);
  b->SetInteractable(false);
  const int clicks = sfx->oneShotCount();
  // Handlers are called directly, so the button itself has to check whether it is interactable.
  for (auto event : {&UIButton::OnPointerEnter, &UIButton::OnPointerDown, &UIButton::OnPointerUp})
    (b->*event)(Pointer());
  Settle();
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
  EXPECT_EQ(sfx->oneShotCount(), clicks);
}

TEST_F(UIButtonTest, FeedbackRunsWhileTheGameIsPausedAndIsDroppedWhenThePanelCloses) {
  UIButton* b = Make(300);
  Time::SetTimeScale(0);
  b->OnPointerDown(Pointer());
  Settle();
  EXPECT_FLOAT_EQ(ScaleX(b), 0.9f) << "the pause panel's buttons answer at time scale 0";
  // Time runs again before the panel closes, so the reset below does not depend on the pause.
  Time::SetTimeScale(1);
  b->gameObject()->SetActive(false);  // the panel closes under the finger
  // No frame has passed since hiding, so the scale is reset at once and not by an animation.
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
  b->gameObject()->SetActive(true);
  // Waiting here would reveal an old press animation that resumed when the button came back.
  Settle();
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "it comes back at its own size";
}

TEST_F(UIButtonTest, AKeyBindingPressesLikeAFinger) {
  UIButton* b = Make(300);
  int clicks = 0;
  b->onClick().AddListener([&] { ++clicks; });
  b->PressFromBinding();
  Settle();
  EXPECT_FLOAT_EQ(ScaleX(b), 0.9f);
  b->ReleaseFromBinding();
  Settle();
  EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
  // Press and release together make one click, counted after both.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonTest, AHoldButtonReportsPressAndReleaseAndLetsGoWhenHidden) {
  UIHoldButton* b = Make<UIHoldButton>(220);
  int downs = 0, ups = 0;
  b->onPointerDown().AddListener([&] { ++downs; });
  b->onPointerUp().AddListener([&] { ++ups; });

  // The events are raised inside the call, so no frame is needed before checking.
  b->PressFromBinding();
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(b->isHeld());
  b->ReleaseFromBinding();
  EXPECT_EQ(ups, 1);

  b->OnPointerDown(Pointer());
  // Hiding ends the press and reports the release. The pointer's own release arrives later, finds
  // nothing held and is not counted again.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(ups, 2) << "a hidden control is let go";
  EXPECT_FALSE(b->isHeld());
  b->gameObject()->SetActive(true);
  b->OnPointerUp(Pointer());
  EXPECT_EQ(ups, 2) << "one release per press";

  b->SetInteractable(false);
  b->OnPointerDown(Pointer());
  // The count is still 2, one press from the binding and one from the pointer.
  EXPECT_EQ(downs, 2) << "a control that is switched off does nothing";
}
