/*
 * Start records the camera's size, then LateUpdate refits it each frame so that a changed aspect
 * is followed.
 */
#include "game/flow/MenuCameraFit.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"

void MenuCameraFit::Reflect(ClassBuilder<MenuCameraFit>& b) {
  b.Field("_camera", &MenuCameraFit::_camera).Field("_minAspect", &MenuCameraFit::_minAspect);
}

float MenuCameraFit::FittedSize(float size, float minAspect, float aspect) {
  // Written as negations so that NaN is caught along with zero and negative values.
  if (!(aspect > 0) || !(minAspect > 0)) return size;
  // Size 5 authored for 16:9 becomes about 6.67 on 4:3 (factor 1.333); wider screens give a factor
  // below 1, held at 1.
  return size * std::max(1.0f, minAspect / aspect);
}

void MenuCameraFit::Start() {
  if (!_camera) _camera = GetComponent<Camera>();
  Camera* cam = _camera.get();
  if (!cam) {
    Debug::LogWarning("MenuCameraFit on '" + gameObject()->name() + "': no Camera; the view keeps its size");
    SetEnabled(false);
    return;
  }
  _baseSize = cam->orthographicSize();
  LateUpdate();
}

void MenuCameraFit::LateUpdate() {
  Camera* cam = _camera.get();
  if (!cam || _baseSize <= 0) return;
  // Computed from the recorded size, not the current one, or the enlargement would compound every
  // frame.
  const float want = FittedSize(_baseSize, _minAspect, cam->aspect());
  if (std::fabs(cam->orthographicSize() - want) > 1e-5f) cam->SetOrthographicSize(want);
}
