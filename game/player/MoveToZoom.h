// MoveToZoom: the level camera's zoom and parallax. While the runner moves the
// camera eases out to an orthographic size of 6 and the background layer
// shrinks to 90 % and drifts with the camera; while the runner stands the
// camera eases in to 5 and the layer grows back to its first scale, staying
// where it is. It sits on the camera object and runs after every frame
// update of the scene; it offers no operations.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;
class Camera;

class MoveToZoom : public Behaviour {
 public:
  // Orthographic sizes (half the view height, world units).
  static constexpr float kMovingSize = 6.0f;
  static constexpr float kStandingSize = 5.0f;
  // The layer's scale while the runner moves, relative to its first scale.
  static constexpr float kMovingScale = 0.9f;
  // A runner that moved less than this (squared distance) since the last
  // frame counts as standing.
  static constexpr float kStillSqr = 1e-10f;

  static void Reflect(ClassBuilder<MoveToZoom>& b);

  void Start() override;
  void LateUpdate() override;

  // Read-outs for tools and tests.
  float CamSize() const { return _camSize; }
  float TargetSize() const { return _targetSize; }
  // Whether it found everything it needs before its first frame.
  bool IsReady() const { return _ready; }

 private:
  Ref<Transform> _stickMan;  // the runner
  Ref<Transform> _parallax;  // the background layer moved and scaled
  float _speed = 0.0f;       // layer x per unit of camera x
  Vector3 _oldPosition{0, 0, 0};
  Vector3 _beginParallax{0, 0, 0};
  float _camSize = 0.0f;
  float _targetSize = 0.0f;
  Ref<Camera> _myCam;
  Vector3 _beginScale{1, 1, 1};
  bool _ready = false;
};
