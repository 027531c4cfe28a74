// The world button of the menu band's prices: what a step's price reads, the
// click action and its animation, and the 0.55 s hide, which a button asked
// back in the meantime survives.
#include <string>

#include "game/flow/ColliderButton.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {
// The fixture builds a price object with an animator, an icon and a text, and sets the last two as
// fields of the button through the registry. The tests call the button's methods directly, then
// let Run advance the world in 0.01 s frames and read back the animator's state name, the active
// flags and a click counter. The object starts inactive, so the tests that look at presses or
// animation call Show first. Delays add up over successive Run calls.
class ColliderButtonTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Between BeginBuild and EndBuild nothing wakes, so the button finds its icon and text fields
    // already set.
    world.BeginBuild();
    go = GameObject::Create("Price");
    go->SetActive(false);
    go->AddComponent<Animator>()->SetController(Controller("animators/price_button.json"));
    GameObject::Create("Body", go->transform());
    icon = GameObject::Create("Ads", go->transform());
    price = GameObject::Create("Text", go->transform())->AddComponent<TextMesh>();
    button = go->AddComponent<ColliderButton>();
    Set(button, "_icAds", icon);
    Set(button, "_txtPrice", price);
    world.EndBuild();
  }
  std::string State() { return go->GetComponent<Animator>()->currentStateName(); }

  GameObject* go = nullptr;
  GameObject* icon = nullptr;
  TextMesh* price = nullptr;
  ColliderButton* button = nullptr;
};
}  // namespace

TEST_F(ColliderButtonTest, APriceReadsAsItsStepIsPaid) {
  struct Case {
    Unlock step;
    std::string text;
    bool adsIcon;
  } cases[] = {
      {{UnlockTypes::Ads, 0}, "看广告", true},
      {{UnlockTypes::Coin, 500}, "500 <sprite=3>", false},
      {{UnlockTypes::Ads, 300}, "看广告", true},  // an advert step's price is not shown
      {{UnlockTypes::Free, 0}, "0 <sprite=3>", false},
  };
  for (const Case& c : cases) {
    button->OnSetPrice(c.step);
    EXPECT_EQ(price->text(), c.text) << ToString(c.step.Type) << " " << c.step.Price;
    EXPECT_EQ(icon->activeSelf(), c.adsIcon) << ToString(c.step.Type) << " " << c.step.Price;
  }
}

TEST_F(ColliderButtonTest, ItPopsInWhenShownAndAPressRunsItsActionThenItsClick) {
  int clicks = 0;
  button->SetEventClick([&] { ++clicks; });
  button->Show();
  EXPECT_TRUE(go->activeSelf());
  // Five frames are short enough to catch the pop-in still playing; the next half second carries
  // it past the end into the floating state.
  Run(0.05);
  EXPECT_EQ(State(), "show");
  Run(0.5);
  EXPECT_EQ(State(), "bob") << "it floats once it has popped in";

  button->OnMouseDown();
  EXPECT_EQ(clicks, 1);
  Run(0.02);
  EXPECT_EQ(State(), "click");
  button->PressFromBinding();  // a replay or key presses it like a finger
  button->ReleaseFromBinding();
  EXPECT_EQ(clicks, 2);

  button->SetEventClick(nullptr);
  button->OnMouseDown();  // no action: only the click animation
  EXPECT_EQ(clicks, 2);
}

TEST_F(ColliderButtonTest, HiddenItLeavesAndSwitchesOffAfterItsAnimation) {
  int clicks = 0;
  button->SetEventClick([&] { ++clicks; });
  button->Show();
  Run(0.4);
  button->OnHide();
  Run(0.02);
  EXPECT_EQ(State(), "hide");
  button->OnMouseDown();
  EXPECT_FALSE(button->AcceptsBindingPress());
  EXPECT_EQ(clicks, 0) << "a leaving button takes no press";
  // Counted from OnHide, 0.02 + 0.5 = 0.52 s, just before the switch-off; the next 0.05 s reaches
  // 0.57 s, just after it.
  Run(0.5);
  EXPECT_TRUE(go->activeSelf()) << "still leaving at 0.52 s";
  Run(0.05);
  EXPECT_FALSE(go->activeSelf()) << "off at 0.55 s";

  button->Show();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(button->AcceptsBindingPress());
  button->OnMouseDown();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ColliderButtonTest, AButtonAskedBackWhileLeavingStays) {
  button->Show();
  Run(0.4);
  button->OnHide();
  Run(0.3);
  button->Show();  // upgrade mode left and entered again at once
  Run(0.02);
  EXPECT_EQ(State(), "show");
  // The first hide would have fallen due 0.25 s after the second Show, so a full second proves
  // that it was dropped.
  Run(1.0);
  EXPECT_TRUE(go->activeSelf()) << "the earlier hide no longer switches it off";
  EXPECT_FALSE(button->isHiding());
}

TEST_F(ColliderButtonTest, HiddenUnderAnInactiveParentItIsOffAtOnce) {
  GameObject* parent = GameObject::Create("Layer");
  go->transform()->SetParent(parent->transform());
  button->Show();
  parent->SetActive(false);
  button->OnHide();
  EXPECT_FALSE(go->activeSelf());
  // With the parent active again, only the button's own flag can keep it out of the hierarchy.
  parent->SetActive(true);
  EXPECT_FALSE(go->activeInHierarchy());
}
