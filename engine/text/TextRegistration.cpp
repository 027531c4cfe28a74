/*
 * Makes the text types known to the type registry: the TextMesh component, the TextAnchor enum and
 * a loader for icon sheets. RegisterTextComponents is the entry point; it hands RegisterTextTypes
 * to the global registry as the "text" module.
 */
#include <memory>

#include "engine/render/RenderTypes.h"
#include "engine/text/IconSheet.h"
#include "platform/runtime/registry.h"
#include "platform/text.h"

namespace {
// The icon sheet as content: what `zandrik validate` checks (the text engine
// reads the same file through IconSheet).
class IconSheetAsset final : public Asset {
 public:
  IconSheet sheet;
};

std::unique_ptr<Asset> LoadIconSheet(const AssetFile& file, std::string& error) {
  auto asset = std::make_unique<IconSheetAsset>();
  asset->sheet.LoadFromText(file.text, file.path);
  // Success is judged by the icons that were read, so a sheet with some icons passes and one with
  // none is reported as an error.
  if (asset->sheet.count() == 0) {
    error = "no usable icon";
    return nullptr;
  }
  return asset;
}

void RegisterTextTypes(TypeRegistry& r) {
  r.RegisterAssetLoader("IconSheet", LoadIconSheet);
  // The numbers run row by row, three columns to a row, and tie each name to its enum value.
  r.RegisterEnum<TextAnchor>("TextAnchor", {{0, "UpperLeft"},
                                            {1, "UpperCenter"},
                                            {2, "UpperRight"},
                                            {3, "MiddleLeft"},
                                            {4, "MiddleCenter"},
                                            {5, "MiddleRight"},
                                            {6, "LowerLeft"},
                                            {7, "LowerCenter"},
                                            {8, "LowerRight"}});
  r.RegisterComponent<TextMesh>("TextMesh");
}
}  // namespace

void RegisterTextComponents() {
  RegisterRenderComponents();  // TextMesh is described with its Renderer base
  TypeRegistry::Global().RegisterModule("text", RegisterTextTypes);
}
