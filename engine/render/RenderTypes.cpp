/*
 * Describes the render enums, structs, components and vector sprite loader to a type registry;
 * RegisterRenderComponents hands that description to the global registry as the body of the
 * "render" module.
 */
#include "engine/render/RenderTypes.h"

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render.h"
#include "platform/runtime/render/VectorSprite.h"

namespace {
std::unique_ptr<Asset> LoadVectorSprite(const AssetFile& file, std::string& error) {
  std::vector<std::string> warnings;
  std::unique_ptr<VectorSprite> sprite = VectorSprite::Parse(file.text, file.path, error, warnings);
  // Warnings are logged whether or not Parse gave a sprite; the error text goes back to the caller
  // through `error`.
  for (const std::string& w : warnings) Debug::LogWarning(w);
  return sprite;
}
}  // namespace

void RegisterRenderTypes(TypeRegistry& r) {
  // Each pair ties a numeric enum value to its name, so these tables must change along with the
  // enums.
  r.RegisterEnum<SpriteShape>("SpriteShape",
                              {{0, "Box"}, {1, "RoundedBox"}, {2, "Circle"}, {3, "Polygon"}, {4, "Capsule"}});
  r.RegisterEnum<ParticleEmitShape>("ParticleEmitShape", {{0, "Point"}, {1, "Circle"}, {2, "Box"}});
  r.RegisterEnum<ParticleLook>("ParticleLook", {{0, "Circle"}, {1, "Square"}, {2, "Streak"}});
  r.RegisterEnum<ParticleSpace>("ParticleSpace", {{0, "World"}, {1, "Local"}});
  r.RegisterStruct<ParticleBurst>("ParticleBurst");
  r.RegisterAbstract<Renderer>("Renderer");
  r.RegisterComponent<SpriteRenderer>("SpriteRenderer");
  r.RegisterComponent<LineRenderer>("LineRenderer");
  r.RegisterComponent<ParticleSystem>("ParticleSystem");
  r.RegisterComponent<Camera>("Camera");
  r.RegisterComponent<CameraFollow>("CameraFollow");
  r.RegisterAbstract<VectorSprite>("VectorSprite");
  // VectorSprite assets come from this loader, which turns a file's text into the object.
  r.RegisterAssetLoader("VectorSprite", LoadVectorSprite);
}

void RegisterRenderComponents() { TypeRegistry::Global().RegisterModule("render", RegisterRenderTypes); }
