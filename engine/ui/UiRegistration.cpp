/*
 * Makes the interface types known to the type registry by name, so that they can be reflected.
 * RegisterUiComponents is the entry point: it registers the text types first and then hands the
 * list of interface types to the global registry as one module.
 */
#include "platform/runtime/registry.h"
#include "platform/runtime/ui.h"
#include "platform/text.h"

namespace {
void RegisterUiTypes(TypeRegistry& r) {
  // The enums and ColorBlock come ahead of the components whose properties use them.
  r.RegisterEnum<CanvasScaleMode>("CanvasScaleMode", {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}});
  r.RegisterEnum<ScreenMatchMode>("ScreenMatchMode", {{0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"}});
  r.RegisterEnum<ImageShape>("ImageShape", {{0, "Box"}, {1, "RoundedBox"}, {2, "Ellipse"}, {3, "Icon"}});
  r.RegisterEnum<FillMethod>("FillMethod", {{0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Radial360"}});
  r.RegisterEnum<SelectableTransition>("SelectableTransition", {{0, "None"}, {1, "ColorTint"}});
  r.RegisterEnum<SliderDirection>("SliderDirection",
                                  {{0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}});
  r.RegisterStruct<ColorBlock>("ColorBlock");
  r.RegisterComponent<RectTransform>("RectTransform");
  r.RegisterComponent<Canvas>("Canvas");
  // Graphic is registered as abstract because it serves as a base, as in Text's Reflect, and not
  // as a component of its own.
  r.RegisterAbstract<Graphic>("Graphic");
  r.RegisterComponent<Image>("Image");
  r.RegisterComponent<Text>("Text");
  r.RegisterComponent<Selectable>("Selectable");
  r.RegisterComponent<Button>("Button");
  r.RegisterComponent<Slider>("Slider");
  r.RegisterComponent<TabGroup>("TabGroup");
}
}  // namespace

void RegisterUiComponents() {
  RegisterTextComponents();  // Text fields use TextAnchor
  TypeRegistry::Global().RegisterModule("ui", RegisterUiTypes);
}
