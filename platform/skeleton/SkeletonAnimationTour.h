// SkeletonAnimationTour: plays every animation of the figure on its object in
// turn, once each, and writes the playing name into a label. For galleries and
// for checking new art by eye.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/registry.h"

class SkeletonAnimation;
class TextMesh;

class SkeletonAnimationTour : public Behaviour {
 public:
  static void Reflect(ClassBuilder<SkeletonAnimationTour>& b);

  void Start() override;
  void Update() override;

  int index() const { return _index; }

 private:
  void PlayCurrent();

  Ref<TextMesh> _label;
  float _minimumSeconds = 1.0f;  // short clips still stay on screen this long
  float _pauseSeconds = 0.3f;    // between two animations
  int _index = 0;
  float _elapsed = 0;
  float _showFor = 0;
};
