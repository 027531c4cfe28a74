// ElevatorCtrl: a path lift. Its moving part (child 0) shuttles between point
// A (child 1) and point B (child 2), waiting _timeDelay at each, or, as a
// Circle lift, turns about its hub at _speed degrees per second with the deck
// kept upright. A paused lift (_hasDelay) neither moves nor counts its wait;
// linked lifts (_nearElevator) pause and resume with it.
//
// Layout: child 0 the moving part, whose child 0 is the deck (with an
// AddChildPlatform); child 1 point A; child 2 point B; child 3 the drawing of
// a straight track. A Circle lift draws its orbit on its own line instead.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/LineRenderer.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;
class TypeRegistry;

class ElevatorCtrl : public Behaviour {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1, Circle = 2 };

  // Arrival tolerances: a vertical lift counts as arrived a whole unit short.
  static constexpr float kArriveVertical = 1.0f;
  static constexpr float kArriveOther = 0.05f;
  static constexpr int kOrbitPoints = 100;

  static void RegisterEnums(TypeRegistry& r);
  static void Reflect(ClassBuilder<ElevatorCtrl>& b);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnValidate() override;

  // Pauses (true) or resumes this lift and every linked lift.
  void OnSetDelay(bool delay);
  // Pauses or resumes this lift alone.
  void OnDelayToo(bool delay);

  bool hasDelay() const { return _hasDelay; }
  bool isTargetA() const { return _isTargetA; }
  float countDelay() const { return _countDelay; }

 private:
  void FindParts();
  void Layout();
  void Turn(Transform& hub, float dt) const;

  Direction _direct = Direction::Vertical;
  float _speed = 0;
  float _timeDelay = 0;
  float _radius = 0;
  std::vector<Ref<ElevatorCtrl>> _nearElevator;
  Ref<Transform> _elevator;
  Ref<Transform> _pointA;
  Ref<Transform> _pointB;
  bool _isTargetA = false;
  Ref<Transform> _currentTarget;
  float _abs = 0;
  float _countDelay = 0;
  Ref<LineRenderer> _lineCircle;
  bool _hasDelay = false;
};
