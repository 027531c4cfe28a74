#include "engine/render/RenderTypes.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/render.h"

void RegisterRenderTypes(TypeRegistry& r) {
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
}

void RegisterRenderComponents() { TypeRegistry::Global().RegisterModule("render", RegisterRenderTypes); }
