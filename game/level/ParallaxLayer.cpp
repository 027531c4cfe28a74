/*
 * Places a layer after the camera each frame, working from both starting positions and not from
 * the previous frame, so rounding errors don't add up.
 */
#include "game/level/ParallaxLayer.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/transform.h"

void ParallaxLayer::Reflect(ClassBuilder<ParallaxLayer>& b) { b.Field("_factor", &ParallaxLayer::_factor); }

void ParallaxLayer::Start() {
  _home = transform()->position();
  if (Camera* cam = Camera::main()) {
    _cameraHome = cam->transform()->position();
    _anchored = true;
  }
}

void ParallaxLayer::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  // Start found no main camera; the first frame with one becomes the zero point.
  if (!_anchored) {
    _cameraHome = cam->transform()->position();
    _anchored = true;
  }
  const Vector3 moved = cam->transform()->position() - _cameraHome;
  transform()->SetPosition({_home.x + moved.x * _factor.x, _home.y + moved.y * _factor.y, _home.z});
}
