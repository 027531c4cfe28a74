/*
 * Finds the camera that game code means by the main one, and converts points between the screen
 * and the world. Conversions use the camera's position, the pixel size set by SetPixelSize and
 * unitsPerPixel(); the camera's rotation plays no part. The setters refuse or clamp sizes that
 * make no sense, so the conversions can rely on them. Reflect lists the properties under the names
 * the registry uses.
 */
#include "platform/runtime/render/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"

void Camera::Reflect(ClassBuilder<Camera>& b) {
  b.Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Property("useGradient", &Camera::useGradient, &Camera::SetUseGradient)
      .Property("backgroundTop", &Camera::backgroundTop, &Camera::SetBackgroundTop)
      .Property("backgroundBottom", &Camera::backgroundBottom, &Camera::SetBackgroundBottom);
}

Camera* Camera::main() {
  // Game code asks every frame. The live cameras, in scene order, change only
  // with the hierarchy (activation, components, destroys, loads), so they are
  // found again only then; tags may change at any time and are read here.
  static const World* worldSeen = nullptr;
  // The list holds plain pointers, so it must be rebuilt before use whenever the hierarchy
  // revision or the current world differs from what was last seen.
  static uint64_t revisionSeen = 0;
  static std::vector<Camera*> live;
  if (revisionSeen != GameObject::hierarchyRevision() || worldSeen != World::Current()) {
    live.clear();
    for (Scene* s : detail::LoadedScenes())
      for (auto& go : s->objects()) {
        if (go->IsDestroyPending() || !go->activeInHierarchy()) continue;
        for (auto& owned : go->components())
          if (auto* c = dynamic_cast<Camera*>(owned.get()); c && !c->IsDestroyPending() && c->isActiveAndEnabled())
            live.push_back(c);
      }
    revisionSeen = GameObject::hierarchyRevision();
    worldSeen = World::Current();
  }
  Camera* first = nullptr;
  for (Camera* c : live) {
    // A tagged camera wins at once, even after untagged ones; otherwise the first live camera in
    // scene order is returned, or null when there is none.
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::SetOrthographicSize(float size) {
  // Written as a negated test so that NaN, for which every comparison is false, is refused along
  // with zero and negative sizes.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    std::string who = gameObject() ? gameObject()->name() : std::string("?");
    Debug::LogWarning("Camera on '" + who + "': orthographicSize must be above 0, got " + std::to_string(size) +
                      "; keeping " + std::to_string(_orthographicSize));
    return;
  }
  _orthographicSize = size;
}

void Camera::SetPixelSize(int width, int height) {
  _pixelWidth = width > 0 ? width : 1;
  _pixelHeight = height > 0 ? height : 1;
}

Vector2 Camera::center() const {
  if (!gameObject()) return {0, 0};
  Vector3 p = transform()->position();
  return {p.x, p.y};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // With 800x600 pixels, 0.01 units per pixel and the camera at (2, 1), screen (500, 300) gives x
  // = 2 + (500 - 400) * 0.01 = 3 and y = 1. WorldToScreenPoint must stay the exact inverse.
  float upp = unitsPerPixel();
  Vector2 c = center();
  float z = gameObject() ? transform()->position().z : 0.0f;
  return {c.x + (screen.x - _pixelWidth * 0.5f) * upp, c.y + (screen.y - _pixelHeight * 0.5f) * upp, z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  float upp = unitsPerPixel();
  Vector2 c = center();
  float z = gameObject() ? transform()->position().z : 0.0f;
  return {(world.x - c.x) / upp + _pixelWidth * 0.5f, (world.y - c.y) / upp + _pixelHeight * 0.5f, world.z - z};
}
