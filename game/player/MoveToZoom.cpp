/*
 * Eases a camera's orthographic size and a background layer's scale and position according to
 * whether a tracked transform has moved. Start records the resting values and sets _ready last, so
 * LateUpdate does nothing until all references were found. Each LateUpdate then picks the targets
 * and goes a fraction of the way towards them.
 */
#include "game/player/MoveToZoom.h"

#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/time.h"

namespace {
Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
}  // namespace

void MoveToZoom::Reflect(ClassBuilder<MoveToZoom>& b) {
  b.Field("_stickMan", &MoveToZoom::_stickMan)
      .Field("_parallax", &MoveToZoom::_parallax)
      .Field("_speed", &MoveToZoom::_speed)
      .Field("_oldPosition", &MoveToZoom::_oldPosition)
      .Field("_beginParallax", &MoveToZoom::_beginParallax)
      .Field("_camSize", &MoveToZoom::_camSize)
      .Field("_targetSize", &MoveToZoom::_targetSize)
      .Field("_myCam", &MoveToZoom::_myCam)
      .Field("_beginScale", &MoveToZoom::_beginScale);
}

void MoveToZoom::Start() {
  // Without a runner or a layer the component stays idle for good.
  Transform* runner = _stickMan.get();
  Transform* layer = _parallax.get();
  if (!runner || !layer) return;
  _myCam = GetComponent<Camera>();
  Camera* cam = _myCam.get();
  if (!cam) {
    Debug::LogWarning("MoveToZoom on '" + gameObject()->name() + "': no Camera on the object; the zoom stays off");
    return;
  }
  _camSize = _targetSize = cam->orthographicSize();
  _oldPosition = runner->position();
  _beginParallax = layer->position();
  _beginScale = layer->localScale();
  _ready = true;
}

void MoveToZoom::LateUpdate() {
  Transform* runner = _stickMan.get();
  Transform* layer = _parallax.get();
  Camera* cam = _myCam.get();
  if (!_ready || !runner || !layer || !cam) return;

  const float dt = Time::deltaTime();
  const Vector3 now = runner->position();
  const Vector3 moved = now - _oldPosition;
  // _oldPosition advances only in the moving branch, so steps too small to count add up until
  // together they pass the threshold. The bound is squared: 1e-10 stands for 0.00001 units.
  if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z < kStillSqr) {
    _targetSize = kStandingSize;
    layer->SetLocalScale(LerpVector(layer->localScale(), _beginScale, dt));
  } else {
    _targetSize = kMovingSize;
    _oldPosition = now;
    layer->SetLocalScale(LerpVector(layer->localScale(), _beginScale * kMovingScale, dt));
    // Measured from the layer's first position, so the offset cannot pile up: start x 3, camera x
    // 10 and _speed 0.5 aim at x 8.
    const Vector3 follow = _beginParallax + Vector3(transform()->position().x * _speed, 0, 0);
    layer->SetPosition(LerpVector(layer->position(), follow, 2.0f * dt));
  }
  // The clamp keeps a long frame from overshooting: at dt 0.02 a size of 5 heading for 6 becomes
  // 5.04, and from dt 0.5 on it lands on 6 at once.
  _camSize += (_targetSize - _camSize) * Mathf::Clamp01(2.0f * dt);
  cam->SetOrthographicSize(_camSize);
}
