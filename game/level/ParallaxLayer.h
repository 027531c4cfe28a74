// ParallaxLayer: a background layer that follows the camera by a fraction of
// its motion, so far hills drift slower than the level (0 stays put with the
// level, 1 moves with the camera).
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;

class ParallaxLayer : public Behaviour {
 public:
  static void Reflect(ClassBuilder<ParallaxLayer>& b);

  void Start() override;
  void LateUpdate() override;

 private:
  // Share of the camera's motion the layer takes, along x and along y.
  Vector2 _factor{0.5f, 0.8f};
  Vector3 _home{0, 0, 0};
  Vector3 _cameraHome{0, 0, 0};
  bool _anchored = false;
};
