// PetFollower: the selected pet in a level. The runner's set-up creates it at
// the runner's feet and hands it the runner with SetWitcher; from then on it
// trots after the runner (2 units or more away), jumps onto it (beyond 10)
// and otherwise stands by or wanders around where the runner stands.
#pragma once

#include <string>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class PetFollower : public Behaviour {
 public:
  static constexpr float kFollowDistance = 2.0f;
  static constexpr float kJumpDistance = 10.0f;
  static constexpr float kSpeed = 5.0f;
  static constexpr float kArrived = 0.2f;

  static void Reflect(ClassBuilder<PetFollower>& b);

  // Which runner to follow and which pet to be (skin and animation folder).
  void SetWitcher(Transform* witcher, PetTypes pet);

  void Start() override;
  void Update() override;

  // For tests and the dump: the pet's animation folder and last animation.
  const std::string& petName() const { return _petName; }
  const std::string& cacheAnim() const { return _cacheAnim; }
  bool moveAround() const { return _moveAround; }
  const Vector3& positionAround() const { return _positionAround; }
  float timeIdle() const { return _timeIdle; }

 private:
  // The figure is the first child's skeletal view (set up before the first
  // frame, or at SetWitcher if that comes first).
  void TakeFigure();
  void PlayAnim(const std::string& anim);
  void RandomMoveround();
  void Face(float targetX);

  Ref<SkeletonAnimation> _skeletonElement;
  Ref<Transform> _witcher;
  std::string _cacheAnim;
  float _timeCount = 0;
  float _timeIdle = 0;
  bool _randomState = false;
  bool _moveAround = false;
  Vector3 _positionAround{0, 0, 0};
  std::string _petName;
};
