// Scene data for the user interface: the registered classes take their fields
// by name (enums by their names), refuse what does not fit with a reason, and
// the icon sheet loads as content.
#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "platform/runtime/registry.h"

namespace {
using uitest::UiRig;

class UiRegistryTest : public UiRig {
 protected:
  UiRegistryTest() { RegisterUiComponents(); }
  TypeRegistry& reg = TypeRegistry::Global();
};

TEST_F(UiRegistryTest, ComponentsAreMadeAndFilledByName) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = GameObject::Create("Curtain", canvas->transform());
  const ClassInfo* imageInfo = reg.Find("Image");
  ASSERT_NE(imageInfo, nullptr);
  ASSERT_TRUE(imageInfo->makeComponent);
  auto* image = static_cast<Image*>(go->AddComponentRaw(imageInfo->makeComponent()));
  std::string why;
  struct Case {
    Object* target;
    const char* field;
    Value value;
    Value readBack = {};  // when it differs: enums read back as their numbers
  };
  Text* label = go->AddComponent<Text>();
  Button* button = go->AddComponent<Button>();
  const std::vector<Case> good = {
      {image, "fillMethod", Value::MakeString("Radial360"), Value::MakeInt(3)},
      {image, "fillAmount", Value::MakeFloat(0.25)},
      {image, "shape", Value::MakeString("Icon"), Value::MakeInt(3)},
      {image, "icon", Value::MakeInt(3)},
      {image, "color", Value::MakeColor(Color::RGB8(10, 20, 30))},
      {image, "raycastTarget", Value::MakeBool(false)},
      {label, "text", Value::MakeString("关卡 1")},
      {label, "alignment", Value::MakeString("LowerRight"), Value::MakeInt(8)},
      {label, "autoSize", Value::MakeBool(true)},
      {button, "interactable", Value::MakeBool(false)},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(reg.SetField(c.target, c.field, c.value, why)) << why;
    EXPECT_EQ(reg.GetField(c.target, c.field), c.readBack.isNone() ? c.value : c.readBack);
  }
  EXPECT_EQ(image->fillMethod(), FillMethod::Radial360);
  EXPECT_EQ(label->alignment(), TextAnchor::LowerRight);
  EXPECT_FALSE(button->interactable());
  // Bad values are refused with a reason, and the field keeps its value.
  EXPECT_FALSE(reg.SetField(label, "alignment", Value::MakeString("Diagonal"), why));
  EXPECT_NE(why.find("MiddleCenter"), std::string::npos) << why;
  EXPECT_FALSE(reg.SetField(image, "fillAmount", Value::MakeString("half"), why));
  EXPECT_EQ(image->fillAmount(), 0.25f);
  // Setters check data as they check code.
  EXPECT_TRUE(reg.SetField(image, "fillAmount", Value::MakeFloat(7), why));
  EXPECT_EQ(image->fillAmount(), 1.0f);
  // Operations the scene's click lists name.
  EXPECT_NE(reg.Find("Button")->FindOperation("Click"), nullptr);
  EXPECT_NE(reg.Find("Text")->FindOperation("SetText"), nullptr);
  EXPECT_NE(reg.Find("Slider")->FindOperation("SetValue"), nullptr);
  EXPECT_NE(reg.Find("Button")->FindField("onClick"), nullptr);
  EXPECT_NE(reg.Find("TextMesh"), nullptr);
  for (const char* name : {"RectTransform", "Canvas", "Selectable", "Slider", "TabGroup"})
    EXPECT_TRUE(reg.Find(name) && reg.Find(name)->makeComponent) << name;
}

TEST_F(UiRegistryTest, TheIconSheetLoadsAsContent) {
  const AssetLoader* loader = reg.FindAssetLoader("IconSheet");
  ASSERT_NE(loader, nullptr);
  std::ifstream in(std::string(ZK_SOURCE_CONTENT_DIR) + "/icons/icons.json");
  std::stringstream ss;
  ss << in.rdbuf();
  uitest::LogCapture log;
  AssetFile file{"icons/icons.json", "", ss.str(), "IconSheet"};
  std::string error;
  EXPECT_NE((*loader)(file, error), nullptr) << error;
  EXPECT_TRUE(log.lines.empty());
  file.text = R"({"type": "IconSheet", "icons": [{"index": 0, "shapes": []}]})";
  EXPECT_EQ((*loader)(file, error), nullptr);
  EXPECT_EQ(log.Count("icons/icons.json"), 1);
}

}  // namespace
