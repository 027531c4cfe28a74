// Pointer events from scripted mouse and touch input: buttons click on down
// and up on the same control, behaviours on the button's object hear enter,
// leave, down and up, the topmost target wins, non-interactable buttons do
// not click, key bindings hold buttons like a finger, and presses that miss
// the user interface go to the world.
#include <functional>

#include "UiTestSupport.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/runtime/physics/BoxCollider2D.h"

namespace {
using uitest::PointerJournal;
using uitest::UiRig;
using Strings = std::vector<std::string>;

class EventSystemTest : public UiRig {
 protected:
  EventSystemTest() {
    canvas = MakeCanvas();
    button = MakeButton("Play", canvas, {400, 300}, {200, 100});
    button->onClick().AddListener([this] { ++clicks; });
    Journal(button->gameObject(), "play");
  }
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(EventSystemTest, APressAndReleaseOnTheButtonClicksAndItsBehavioursHearEveryStep) {
  MoveTo({100, 100});
  EXPECT_TRUE(journal.empty());
  MoveTo({420, 310});
  EXPECT_EQ(journal, Strings{"play:enter"});
  EXPECT_EQ(EventSystem::hoveredObject(), button->gameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
  EXPECT_EQ(button->targetGraphic()->targetTint(), button->colors().highlightedColor);

  Down({420, 310});
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(EventSystem::pressedObject(), button->gameObject());
  EXPECT_EQ(clicks, 0);
  Up({420, 310});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down", "play:up", "play:click"}));
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);

  MoveTo({900, 900});
  EXPECT_EQ(journal.back(), "play:exit");
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // The tint fades over the fade time, in real time.
  Frame();
  Frame();
  Frame();
  Frame();
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(button->targetGraphic()->currentTint(), button->colors().normalColor);
}

TEST_F(EventSystemTest, OnlyDownAndUpOnTheSameControlIsAClick) {
  // Pressed on the button, released outside: up reaches it, no click.
  Down({420, 310});
  MoveTo({900, 900});
  Up({900, 900});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down", "play:exit", "play:up"}));
  journal.clear();
  // Pressed outside, released on the button: no click either.
  Down({900, 900});
  MoveTo({420, 310});
  Up({420, 310});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(journal, Strings{"play:enter"});
  // Sliding off and back on before releasing still clicks.
  journal.clear();
  Down({420, 310});
  MoveTo({900, 900});
  MoveTo({420, 310});
  Up({420, 310});
  EXPECT_EQ(clicks, 1);
  // A press and release within one frame (a replayed tap) clicks too.
  input.Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, {430, 300}));
  input.Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, {430, 300}));
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ANonInteractableButtonDoesNotClickButShowsDisabled) {
  button->SetInteractable(false);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(button->targetGraphic()->targetTint(), button->colors().disabledColor);
  Tap({420, 310});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  // Behaviours still hear the pointer (they decide for themselves, as the
  // game's buttons do), and the press stops at the button.
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down", "play:up", "play:click"}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  // Neither does a key binding or code get a click through.
  EXPECT_FALSE(button->AcceptsBindingPress());
  button->Click();
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  Tap({421, 311});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheTopmostTargetTakesThePress) {
  // A later sibling overlapping the button is drawn above it.
  Button* over = MakeButton("Over", canvas, {500, 300}, {200, 100});
  int overClicks = 0;
  over->onClick().AddListener([&] { ++overClicks; });
  Tap({450, 300});
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks, 0);
  Tap({350, 300});
  EXPECT_EQ(clicks, 1);

  // A label on the button does not block it; a plain image does, and keeps
  // the press from the world too.
  auto* label = MakeRect("Label", button->gameObject(), {100, 50}, {200, 100})->gameObject()->AddComponent<Text>();
  label->SetText("开始");
  Tap({350, 300});
  EXPECT_EQ(clicks, 2);
  int worldPresses = 0;
  ui.SetWorldPressHandler([&](Vector2) { ++worldPresses; });
  MakeRect("Blocker", canvas, {300, 300}, {100, 100})->gameObject()->AddComponent<Image>();
  Tap({300, 300});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(worldPresses, 0);
  EXPECT_EQ(EventSystem::RaycastAt({300, 300})->name(), "Blocker");
  EXPECT_EQ(EventSystem::ControlAt({300, 300}), nullptr);

  // A canvas with a higher sorting order is above, even when built first.
  GameObject* top = MakeCanvas("Popup", 5);
  GameObject* low = MakeCanvas("Hud", 1);
  Button* onTop = MakeButton("Close", top, {1500, 500}, {300, 300});
  Button* below = MakeButton("Jump", low, {1500, 500}, {300, 300});
  int topClicks = 0, lowClicks = 0;
  onTop->onClick().AddListener([&] { ++topClicks; });
  below->onClick().AddListener([&] { ++lowClicks; });
  Tap({1500, 500});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  // Closing the popup uncovers the button below.
  top->SetActive(false);
  Tap({1500, 500});
  EXPECT_EQ(lowClicks, 1);
}

TEST_F(EventSystemTest, PressesThatMissTheInterfaceGoToTheWorld) {
  std::vector<Vector2> presses;
  ui.SetWorldPressHandler([&](Vector2 p) { presses.push_back(p); });
  Tap({1200, 800});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], Vector2(1200, 800));
  Tap({420, 310});
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(clicks, 1);
  // A second finger never presses the world; the first does.
  Touch(InputEvent::Type::TouchDown, 1, {1000, 900});
  Touch(InputEvent::Type::TouchDown, 2, {1100, 900});
  Touch(InputEvent::Type::TouchUp, 2, {1100, 900});
  Touch(InputEvent::Type::TouchUp, 1, {1000, 900});
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[1], Vector2(1000, 900));
}

// A band member of the menu: touched in the world, not through the canvas.
class Touchable : public Behaviour {
 public:
  int presses = 0;
  void OnMouseDown() override { ++presses; }
};

TEST_F(EventSystemTest, WithoutAHandlerAMissedPressReachesTheColliderUnderIt) {
  PhysicsSystem physics(world);
  MakeMainCamera();  // 108 pixels per unit
  auto makeMember = [&](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    return go->AddComponent<Touchable>();
  };
  Touchable* drummer = makeMember("Drummer", {3, 0, 0});
  Touchable* front = makeMember("Front", {-3, 0, -1});
  Touchable* back = makeMember("Back", {-3, 0, 1});
  Frame();
  Tap({960 + 3 * 108, 540});  // over the drummer
  EXPECT_EQ(drummer->presses, 1);
  Tap({960 - 3 * 108, 540 + 50});  // two overlap there: the one nearer the camera
  EXPECT_EQ(front->presses, 1);
  EXPECT_EQ(back->presses, 0);
  // A button over the drummer takes the press instead.
  MakeButton("Over", canvas, {960 + 3 * 108, 540}, {300, 300});
  Tap({960 + 3 * 108, 540});
  EXPECT_EQ(drummer->presses, 1);
  Tap({100, 1000});  // nothing there
  EXPECT_EQ(drummer->presses + front->presses + back->presses, 2);
}

TEST_F(EventSystemTest, FingersEnterOnTouchLeaveOnLiftAndHoldButtonsApart) {
  Button* jump = MakeButton("Jump", canvas, {1600, 300}, {200, 200});
  Journal(jump->gameObject(), "jump");
  int jumps = 0;
  jump->onClick().AddListener([&] { ++jumps; });
  // Finger 1 holds the move button while finger 2 taps jump.
  Touch(InputEvent::Type::TouchDown, 1, {420, 310});
  Touch(InputEvent::Type::TouchDown, 2, {1600, 300});
  Touch(InputEvent::Type::TouchUp, 2, {1600, 300});
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->isPointerDown());
  Touch(InputEvent::Type::TouchMove, 1, {430, 320});
  Touch(InputEvent::Type::TouchUp, 1, {430, 320});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down", "jump:enter", "jump:down", "jump:up", "jump:click",
                              "jump:exit", "play:up", "play:click", "play:exit"}));
  // After the fingers the pointer does not hover where the last one lifted.
  Frame();
  EXPECT_EQ(journal.back(), "play:exit");
  EXPECT_EQ(EventSystem::hoveredObject(), nullptr);
  // A finger that slides off before lifting does not click.
  Touch(InputEvent::Type::TouchDown, 3, {420, 310});
  Touch(InputEvent::Type::TouchMove, 3, {900, 900});
  Touch(InputEvent::Type::TouchUp, 3, {900, 900});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AKeyBindingHoldsTheButtonAsAFingerWould) {
  IPressable* pressable = button->gameObject()->GetComponent<IPressable>();
  ASSERT_NE(pressable, nullptr);
  EXPECT_TRUE(pressable->AcceptsBindingPress());
  pressable->PressFromBinding();
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down"}));
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(clicks, 0);
  pressable->ReleaseFromBinding();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal, (Strings{"play:enter", "play:down", "play:up", "play:click", "play:exit"}));
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  // By object, as replays name controls by path.
  EXPECT_TRUE(EventSystem::Click(GameObject::Find("Canvas/Play")));
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(EventSystem::Click(canvas));  // nothing there takes pointers
  EXPECT_FALSE(EventSystem::Press(nullptr));
}

// A key presses a button only where a finger could: a screen drawn over its
// centre (a loading curtain, a panel's dim) keeps the key from it.
TEST_F(EventSystemTest, AKeyReachesAButtonOnlyWhereAFingerCould) {
  IPressable* pressable = button->gameObject()->GetComponent<IPressable>();
  ASSERT_NE(pressable, nullptr);
  MakeRect("Label", button->gameObject(), {100, 50}, {200, 100})->gameObject()->AddComponent<Text>()->SetText("开始");
  Frame();
  EXPECT_TRUE(pressable->AcceptsBindingPress()) << "its own label is part of it";

  GameObject* curtain = MakeCanvas("Curtain", 50);
  MakeRect("Cover", curtain, {960, 540}, {1920, 1080})->gameObject()->AddComponent<Image>();
  Frame();
  EXPECT_FALSE(pressable->AcceptsBindingPress()) << "covered";
  curtain->SetActive(false);
  Frame();
  EXPECT_TRUE(pressable->AcceptsBindingPress()) << "uncovered";

  // Covered only at its edge: a finger still reaches its centre.
  MakeRect("Corner", canvas, {310, 260}, {20, 20})->gameObject()->AddComponent<Image>();
  Frame();
  EXPECT_TRUE(pressable->AcceptsBindingPress());
  button->SetInteractable(false);
  EXPECT_FALSE(pressable->AcceptsBindingPress());
}

// A game button in the style of UIButton: the toolkit's handling comes first.
class GrowingButton : public Button {
 public:
  bool sawInside = false;
  bool sawDown = false;
  void OnPointerEnter(const PointerEventData& e) override {
    Button::OnPointerEnter(e);
    sawInside = isPointerInside();
    if (interactable()) transform()->SetLocalScale({1.1f, 1.1f, 1});
  }
  void OnPointerExit(const PointerEventData& e) override {
    Button::OnPointerExit(e);
    if (interactable()) transform()->SetLocalScale({1, 1, 1});
  }
  void OnPointerDown(const PointerEventData& e) override {
    Button::OnPointerDown(e);
    sawDown = isPointerDown();
  }
};

TEST_F(EventSystemTest, ADerivedButtonRunsAfterTheToolkitAndItsScaleMovesTheHitArea) {
  RectTransform* rt = MakeRect("Grow", canvas, {1000, 700}, {200, 100});
  rt->gameObject()->AddComponent<Image>();
  auto* grow = rt->gameObject()->AddComponent<GrowingButton>();
  int grows = 0;
  grow->onClick().AddListener([&] { ++grows; });
  MoveTo({1000, 700});
  EXPECT_TRUE(grow->sawInside);
  EXPECT_EQ(grow->transform()->localScale(), Vector3(1.1f, 1.1f, 1));
  // 105 units right of the centre is inside only while grown.
  MoveTo({1105, 700});
  EXPECT_EQ(EventSystem::hoveredObject(), rt->gameObject());
  Down({1105, 700});
  EXPECT_TRUE(grow->sawDown);
  Up({1105, 700});
  EXPECT_EQ(grows, 1);
  MoveTo({1300, 700});
  EXPECT_EQ(grow->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(EventSystemTest, HandlersMayCloseThePanelOrDestroyTheirButton) {
  GameObject* panel = MakeRect("Panel", canvas, {960, 540}, {1920, 1080})->gameObject();
  Button* close = MakeButton("Close", panel, {100, 100}, {100, 100});
  close->onClick().AddListener([panel] { panel->SetActive(false); });
  Button* once = MakeButton("Once", canvas, {1800, 1000}, {100, 100});
  int onceClicks = 0;
  once->onClick().AddListener([&onceClicks, once] {
    ++onceClicks;
    Object::Destroy(once->gameObject());
  });
  Tap({100, 100});
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(close->isPointerInside());  // a closed control forgets the pointer
  Tap({1800, 1000});
  Tap({1800, 1000});
  EXPECT_EQ(onceClicks, 1);
  // Held down while its panel closes: the press is dropped, no click later.
  panel->SetActive(true);
  MoveTo({100, 100});
  Down({100, 100});
  EXPECT_TRUE(close->isPointerDown());
  panel->SetActive(false);
  EXPECT_FALSE(close->isPointerDown());
  Up({100, 100});
  panel->SetActive(true);
  EXPECT_EQ(close->currentSelectionState(), SelectionState::Normal);
}

TEST_F(EventSystemTest, TabsShowTheirPages) {
  auto* group = canvas->AddComponent<TabGroup>();
  std::vector<Ref<Button>> tabs;
  std::vector<Ref<GameObject>> pages;
  for (int i = 0; i < 3; ++i) {
    tabs.push_back(MakeButton("Tab" + std::to_string(i), canvas, {200.0f + 300 * i, 1000}, {250, 80}));
    pages.push_back(MakeRect("Page" + std::to_string(i), canvas, {960, 500}, {800, 600})->gameObject());
  }
  group->SetTabs(tabs);
  group->SetPages(pages);
  group->SetSelectedColor(Color::RGB8(253, 190, 19));
  group->SetNormalColor(Color::RGB8(137, 98, 0));
  int changes = 0;
  group->onTabChanged().AddListener([&] { ++changes; });
  Tap({800, 1000});
  EXPECT_EQ(group->selectedIndex(), 2);
  EXPECT_GE(changes, 1);
  EXPECT_FALSE(pages[0]->activeSelf());
  EXPECT_TRUE(pages[2]->activeSelf());
  EXPECT_EQ(tabs[2]->targetGraphic()->color(), Color::RGB8(253, 190, 19));
  EXPECT_EQ(tabs[0]->targetGraphic()->color(), Color::RGB8(137, 98, 0));
  EXPECT_EQ(changes, 1);

  // A group built inactive (as from a scene) wires itself and shows its start tab when it wakes.
  GameObject* holder = GameObject::Create("Shop", canvas->transform());
  holder->SetActive(false);
  auto* fresh = holder->AddComponent<TabGroup>();
  std::vector<Ref<Button>> shopTabs = {MakeButton("Coin", holder, {200, 200}, {200, 80}),
                                       MakeButton("Ads", holder, {500, 200}, {200, 80})};
  fresh->SetTabs(shopTabs);
  fresh->SetStartIndex(1);
  EXPECT_EQ(fresh->selectedIndex(), -1);
  holder->SetActive(true);
  EXPECT_EQ(fresh->selectedIndex(), 1);
  Tap({200, 200});
  EXPECT_EQ(fresh->selectedIndex(), 0);
  EXPECT_EQ(group->selectedIndex(), 2);
}

// The hit list is kept from frame to frame; every kind of change to a canvas
// is still seen by the very next press. Two buttons, "a" under "b", share a
// place on one canvas; "c" sits there too, on a canvas drawn below.
class HitListTest : public UiRig {
 public:
  using UiRig::MakeButton;
  using UiRig::ui;
  // Builds the rig afresh (the one before, if any, is destroyed).
  void Build() {
    for (GameObject* go : {canvas, lower})
      if (go) Object::Destroy(go);
    ui.SetScreenSize({1920, 1080});
    canvas = MakeCanvas("Main", 0);
    lower = MakeCanvas("Lower", -1);
    a = Clicking(MakeButton("a", canvas, {400, 300}, {200, 100}));
    b = Clicking(MakeButton("b", canvas, {400, 300}, {200, 100}));
    c = Clicking(MakeButton("c", lower, {400, 300}, {200, 100}));
  }
  Button* Clicking(Button* button) {
    const std::string name = button->gameObject()->name();
    button->onClick().AddListener([this, name] { clicked.push_back(name); });
    return button;
  }
  // What a tap at `p` clicks ("none" for nothing).
  std::string TapResult(Vector2 p) {
    clicked.clear();
    Tap(p);
    return clicked.empty() ? "none" : clicked.back();
  }
  GameObject* canvas = nullptr;
  GameObject* lower = nullptr;
  Button *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(HitListTest, AChangedCanvasIsSeenOnTheNextPress) {
  struct Case {
    const char* change;
    std::function<void(HitListTest&)> apply;
    Vector2 press;
    const char* before;  // what the press clicked before the change
    const char* after;
  } cases[] = {
      {"deactivated", [](HitListTest& t) { t.b->gameObject()->SetActive(false); }, {400, 300}, "b", "a"},
      {"destroyed", [](HitListTest& t) { Object::Destroy(t.b->gameObject()); }, {400, 300}, "b", "a"},
      {"sent to the back", [](HitListTest& t) { t.b->transform()->SetAsFirstSibling(); }, {400, 300}, "b", "a"},
      {"no raycast target", [](HitListTest& t) { t.b->GetComponent<Image>()->SetRaycastTarget(false); }, {400, 300},
       "b", "a"},
      {"image switched off", [](HitListTest& t) { t.b->GetComponent<Image>()->SetEnabled(false); }, {400, 300}, "b",
       "a"},
      {"moved", [](HitListTest& t) { t.b->GetComponent<RectTransform>()->SetAnchoredPosition({1000, 300}); },
       {1000, 300}, "none", "b"},
      {"resized", [](HitListTest& t) { t.b->GetComponent<RectTransform>()->SetSizeDelta({400, 100}); }, {580, 300},
       "none", "b"},
      {"scaled", [](HitListTest& t) { t.b->transform()->SetLocalScale({2, 2, 1}); }, {550, 300}, "none", "b"},
      {"turned", [](HitListTest& t) { t.b->transform()->SetLocalEulerAngles({0, 0, 90}); }, {400, 380}, "none", "b"},
      {"anchored elsewhere", [](HitListTest& t) { t.b->GetComponent<RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0}); },
       {960 + 400, 300}, "none", "b"},
      {"reparented", [](HitListTest& t) { t.c->transform()->SetParent(t.canvas->transform(), false); }, {400, 300},
       "b", "c"},
      {"canvas brought forward", [](HitListTest& t) { t.lower->GetComponent<Canvas>()->SetSortingOrder(5); },
       {400, 300}, "b", "c"},
      {"canvas switched off", [](HitListTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, {400, 300},
       "b", "c"},
      {"screen halved", [](HitListTest& t) { t.ui.SetScreenSize({960, 540}); }, {200, 150}, "none", "b"},
      {"button added on top", [](HitListTest& t) { t.Clicking(t.MakeButton("d", t.canvas, {400, 300}, {50, 50})); },
       {400, 300}, "b", "d"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    Build();
    EXPECT_EQ(TapResult(k.press), k.before);
    // Frames in which nothing changed keep the list.
    MoveTo({10, 10});
    const int builds = ui.hitListBuilds();
    MoveTo({20, 20});
    Frame();
    EXPECT_EQ(ui.hitListBuilds(), builds);
    k.apply(*this);
    EXPECT_EQ(TapResult(k.press), k.after);
  }
}

}  // namespace
