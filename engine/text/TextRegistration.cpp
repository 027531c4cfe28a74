#include "engine/render/RenderTypes.h"
#include "platform/runtime/registry.h"
#include "platform/text.h"

namespace {
void RegisterTextTypes(TypeRegistry& r) {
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
