// Keys and gamepad buttons hold user-interface controls like a finger: the
// topmost control that answers gets the press, and the same control the release.
#include "InputTestSupport.h"

namespace {

// Canvas
//   BtnPause        (Escape)
//   PanelPause      (inactive until paused)
//     BtnContinue   (Escape)
class BindingTest : public InputWorld {
 protected:
  BindingTest() {
    canvas = GameObject::Create("Canvas");
    pause = Control("BtnPause", canvas->transform(), {KeyCode::Escape});
    panel = GameObject::Create("PanelPause", canvas->transform());
    resume = Control("BtnContinue", panel->transform(), {KeyCode::Escape});
    panel->SetActive(false);
  }
  GameObject* canvas;
  GameObject* panel;
  JournalButton* pause;
  JournalButton* resume;
};

TEST_F(BindingTest, TheKeyGoesToTheTopmostActiveControlThatAnswersIt) {
  Key(KeyCode::Escape, true);
  Frame();
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause", "release BtnPause"}));

  journal.clear();
  panel->SetActive(true);  // the open panel's button is drawn over the pause button
  Key(KeyCode::Escape, true);
  Frame();
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnContinue", "release BtnContinue"}));

  // A later sibling is drawn over an earlier one, whatever the depth.
  journal.clear();
  panel->transform()->SetAsFirstSibling();
  Key(KeyCode::Escape, true);
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause", "release BtnPause"}));

  // A control drawn in a higher sorting order (a canvas of its own) is over
  // the others, wherever it is in the hierarchy.
  journal.clear();
  panel->transform()->SetAsLastSibling();
  pause->sortingOrder = 5;
  Key(KeyCode::Escape, true);
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause", "release BtnPause"}));
}

TEST_F(BindingTest, HeldUntilTheKeyComesUpAndReleasedWhereItWasPressed) {
  // Pressing pause opens the panel at once; the release still belongs to pause.
  pause->onPress = [this] { panel->SetActive(true); };
  Key(KeyCode::Escape, true);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause"}));
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause", "release BtnPause"}));
}

TEST_F(BindingTest, TwoKeysOnOneControlPressItOnceAndReleaseItWhenBothAreUp) {
  JournalButton* jump = Control("BtnJump", canvas->transform(), {KeyCode::W, KeyCode::Space});
  (void)jump;
  Key(KeyCode::W, true);
  Frame();
  Key(KeyCode::Space, true);
  Frame();
  Key(KeyCode::W, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnJump"}));
  Key(KeyCode::Space, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnJump", "release BtnJump"}));
}

TEST_F(BindingTest, AControlThatWouldIgnoreAFingerPassesTheKeyOn) {
  panel->SetActive(true);
  resume->accepts = false;
  Key(KeyCode::Escape, true);
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnPause", "release BtnPause"}));
  resume->accepts = true;
  EXPECT_EQ(input.bindings().Topmost(KeyCode::Escape), resume->GetComponent<InputBinding>());
  resume->GetComponent<InputBinding>()->SetEnabled(false);  // a disabled binding does not answer
  EXPECT_EQ(input.bindings().Topmost(KeyCode::Escape), pause->GetComponent<InputBinding>());
}

TEST_F(BindingTest, GamepadButtonsAndStickDirectionsPressControlsToo) {
  Control("BtnLeft", canvas->transform(), {KeyCode::LeftArrow}, {GamepadButton::StickLeft, GamepadButton::DpadLeft});
  Control("BtnJump", canvas->transform(), {}, {GamepadButton::South});
  input.Queue(InputEvent::Pad(1, true));
  input.Queue(InputEvent::PadMotion(1, InputEvent::LeftX, -1.0f));
  input.Queue(InputEvent::PadButton(1, GamepadButton::South, true));
  Frame();
  input.Queue(InputEvent::PadMotion(1, InputEvent::LeftX, 0.0f));
  Frame();
  input.Queue(InputEvent::PadButton(1, GamepadButton::South, false));
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnJump", "press BtnLeft", "release BtnLeft", "release BtnJump"}));
}

TEST_F(BindingTest, AControlDestroyedWhileHeldIsForgotten) {
  panel->SetActive(true);
  Key(KeyCode::Escape, true);
  Frame();
  Object::Destroy(panel);
  Frame();
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press BtnContinue"}));
  Key(KeyCode::Escape, true);
  Frame();
  EXPECT_EQ(journal.back(), "press BtnPause");
}

TEST(BindingDataTest, KeysAndButtonsAreSceneDataByName) {
  RegisterInputComponents();
  World world;
  world.ResetActiveScene("Data");
  const TypeRegistry& r = TypeRegistry::Global();
  GameObject* go = GameObject::Create("Btn");
  auto* b = go->AddComponent<InputBinding>();
  std::string why;
  ASSERT_TRUE(r.SetField(b, "keys", Value::MakeList({Value::MakeString("Escape"), Value::MakeString("Space")}), why))
      << why;
  ASSERT_TRUE(r.SetField(b, "buttons", Value::MakeList({Value::MakeString("StickLeft")}), why)) << why;
  EXPECT_EQ(b->keys(), (std::vector<KeyCode>{KeyCode::Escape, KeyCode::Space}));
  EXPECT_TRUE(b->Answers(GamepadButton::StickLeft));
  EXPECT_FALSE(r.SetField(b, "keys", Value::MakeList({Value::MakeString("Spacebar")}), why));
  EXPECT_NE(why.find("Spacebar"), std::string::npos) << why;
  EXPECT_EQ(b->keys().size(), 2u);  // a refused value changes nothing
}

}  // namespace
