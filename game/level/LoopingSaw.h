// LoopingSaw: a spinning blade on a carriage that shuttles along a track,
// between -_radius and +_radius of the carriage's parent, along the
// carriage's own up axis (_isVertical) or right axis. The blade always turns
// clockwise at 100 degrees per second.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class LoopingSaw : public Behaviour {
 public:
  static constexpr float kBladeSpin = -100.0f;  // degrees per second

  static void Reflect(ClassBuilder<LoopingSaw>& b);

  void Start() override;
  void Update() override;

  float currentSpeed() const { return _currentSpeed; }

 private:
  Ref<Transform> _saw;
  Ref<Transform> _mover;
  float _radius = 0;
  bool _isVertical = false;
  float _speed = 0;
  float _currentSpeed = 0;
};
