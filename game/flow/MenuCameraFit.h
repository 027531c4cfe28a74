// MenuCameraFit: keeps the menu's world (the house, the runner, the band and
// their price bubbles) whole on screens narrower than the one it was laid out
// for. The camera's authored size holds at that aspect and wider; on a
// narrower screen (4:3 tablets) the view grows taller so that its width stays.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class Camera;

class MenuCameraFit : public Behaviour {
 public:
  static void Reflect(ClassBuilder<MenuCameraFit>& b);

  // The size for a screen of `aspect` (width / height) of a camera authored
  // at `size` for `minAspect`.
  static float FittedSize(float size, float minAspect, float aspect);

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<Camera> _camera;      // this object's camera when unset
  float _minAspect = 16.0f / 9.0f;  // the narrowest aspect shown at the authored size
  float _baseSize = 0;      // the authored size, read once
};
