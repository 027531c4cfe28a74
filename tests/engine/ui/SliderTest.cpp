// Sliders: pressing and dragging set the value along the track, the fill and
// handle follow, onValueChanged reaches listeners and scene-bound operations
// with the value, and a non-interactable slider stays put.
#include "UiTestSupport.h"
#include "platform/runtime/registry.h"

namespace {
using uitest::UiRig;

// A settings panel's volume handler, bound from data as the scene binds it.
class VolumeSink : public Behaviour {
 public:
  static void Reflect(ClassBuilder<VolumeSink>& b) { b.Operation("OnChangeVolume", &VolumeSink::OnChangeVolume); }
  void OnChangeVolume(float v) { heard.push_back(v); }
  std::vector<float> heard;
};

void RegisterSliderTestTypes(TypeRegistry& r) { r.RegisterComponent<VolumeSink>("VolumeSink"); }

class SliderTest : public UiRig {
 protected:
  SliderTest() {
    RegisterUiComponents();
    TypeRegistry::Global().RegisterModule("ui-slider-test", RegisterSliderTestTypes);
    GameObject* canvas = MakeCanvas();
    // A 1000-unit track from x = 460 to 1460 at y = 540.
    RectTransform* rt = MakeRect("Volume", canvas, {960, 540}, {1000, 40});
    rt->gameObject()->AddComponent<Image>();
    slider = rt->gameObject()->AddComponent<Slider>();
    auto* fillArea = GameObject::Create("Fill Area", rt->transform())->AddComponent<RectTransform>();
    fillArea->Stretch();
    fill = GameObject::Create("Fill", fillArea->transform())->AddComponent<RectTransform>();
    fill->SetSizeDelta({0, 0});
    fill->gameObject()->AddComponent<Image>()->SetColor(Color::RGB8(80, 200, 90));
    auto* slideArea = GameObject::Create("Handle Slide Area", rt->transform())->AddComponent<RectTransform>();
    slideArea->Stretch();
    handle = GameObject::Create("Handle", slideArea->transform())->AddComponent<RectTransform>();
    handle->SetSizeDelta({40, 20});
    handle->gameObject()->AddComponent<Image>()->SetShape(ImageShape::Ellipse);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->AddValueChangedListener([this](float v) { values.push_back(v); });
  }
  float HandleX() {
    auto c = handle->GetScreenCorners();
    return (c[0].x + c[2].x) * 0.5f;
  }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, PressingAndDraggingSetTheValueAndMoveFillAndHandle) {
  EXPECT_EQ(slider->value(), 0.0f);
  Down({710, 540});
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
  EXPECT_NEAR(fill->size().x, 250.0f, 0.01f);
  EXPECT_NEAR(HandleX(), 710.0f, 0.01f);
  MoveTo({1210, 600});  // off the track vertically still drags
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  MoveTo({2000, 540});  // past the end: clamped
  EXPECT_EQ(slider->value(), 1.0f);
  Up({2000, 540});
  MoveTo({460, 540});  // released: moving does nothing
  EXPECT_EQ(slider->value(), 1.0f);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4f);
  EXPECT_NEAR(values[1], 0.75f, 1e-4f);
  EXPECT_EQ(values[2], 1.0f);
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotJump) {
  slider->SetValue(0.5f);
  values.clear();
  Down({970, 540});  // 10 units right of the handle's centre
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(values.empty());
  MoveTo({1070, 540});
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
  EXPECT_NEAR(HandleX(), 1060.0f, 0.01f);
}

TEST_F(SliderTest, ValueChangesReachBoundOperationsWithTheValue) {
  auto* sink = GameObject::Create("Settings")->AddComponent<VolumeSink>();
  slider->onValueChanged().AddPersistentCall(sink, "OnChangeVolume");
  int plain = 0;
  slider->onValueChanged().AddListener([&] { ++plain; });
  slider->SetValue(0.3f);
  slider->SetValue(0.3f);  // no change, no call
  slider->SetValueWithoutNotify(0.9f);
  Down({1360, 540});  // at 0.9 already: nothing changes
  ASSERT_EQ(sink->heard.size(), 1u);
  EXPECT_NEAR(sink->heard[0], 0.3f, 1e-6f);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(values.size(), 1u);
  MoveTo({460, 540});
  ASSERT_EQ(sink->heard.size(), 2u);
  EXPECT_EQ(sink->heard[1], 0.0f);
  EXPECT_EQ(plain, 2);
  // A call to an operation that is gone is reported once, and the rest still runs.
  uitest::LogCapture log;
  slider->onValueChanged().AddPersistentCall(sink, "NoSuchOperation");
  slider->SetValue(0.5f);
  slider->SetValue(0.6f);
  EXPECT_EQ(sink->heard.back(), 0.6f);
  EXPECT_EQ(plain, 4);
  EXPECT_EQ(log.Count("Slider 'Volume': onValueChanged call to 'Settings'.NoSuchOperation failed"), 1);
}

TEST_F(SliderTest, RangeWholeNumbersAndDirection) {
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  Down({743, 540});  // 28.3% of the track
  EXPECT_EQ(slider->value(), 3.0f);
  EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-5f);
  Up({743, 540});
  slider->SetDirection(SliderDirection::RightToLeft);
  Down({743, 540});
  EXPECT_EQ(slider->value(), 7.0f);
  EXPECT_NEAR(fill->anchorMin().x, 0.3f, 1e-5f);
  EXPECT_EQ(fill->anchorMax().x, 1.0f);
  Up({743, 540});
  // Shrinking the range pulls the value in and says so.
  values.clear();
  slider->SetMaxValue(5);
  EXPECT_EQ(slider->value(), 5.0f);
  ASSERT_EQ(values.size(), 1u);
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointerButTakesCode) {
  slider->SetInteractable(false);
  Down({1210, 540});
  MoveTo({1310, 540});
  Up({1310, 540});
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(values.empty());
  // The boot bar is driven by code.
  slider->SetValue(0.5f);
  EXPECT_NEAR(fill->size().x, 500.0f, 0.01f);
  // A key binding holding the slider does not move it either.
  slider->SetInteractable(true);
  slider->PressFromBinding();
  slider->ReleaseFromBinding();
  EXPECT_EQ(slider->value(), 0.5f);
}

}  // namespace
