// ChickenJockyCtrl: a big bird with a small rider that strolls back and forth
// behind a level's start (world x -7.5 to -2), pausing 5 to 10 s at each stop,
// and carries an offer bubble: 200 coins for a rewarded advert. A tap target
// (ChickenClick) on it calls OnClickJockey.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/transform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/text.h"

template <class C>
class ClassBuilder;

class ChickenJockyCtrl : public Behaviour {
 public:
  static constexpr const char* ANIM_IDLE = "Idle";
  static constexpr const char* ANIM_RUN = "Run";
  static constexpr const char* PRICE_TEXT = "200<sprite=3>";
  static constexpr int REWARD_COINS = 200;
  // Stops are drawn between these world x; a walk ends within ARRIVE_DISTANCE.
  static constexpr float TARGET_MIN_X = -7.5f;
  static constexpr float TARGET_MAX_X = -2.0f;
  static constexpr float ARRIVE_DISTANCE = 0.1f;
  static constexpr float WALK_SPEED = 1.5f;  // units per second
  static constexpr float IDLE_MIN = 5.0f, IDLE_MAX = 10.0f;

  static void Reflect(ClassBuilder<ChickenJockyCtrl>& b);

  void Start() override;
  void Update() override;

  // The offer: a rewarded advert, then 200 coins and the offer shown again.
  // Nothing is granted when the advert is unavailable, skipped or fails.
  void OnClickJockey();

  // State, for tools and tests.
  float target() const { return _target; }
  bool isMove() const { return _isMove; }
  float timeIdle() const { return _timeIdle; }

 private:
  void ShowOffer();
  void SetHorizontalVelocity(float vx);
  void Face(bool right);

  Ref<SkeletonAnimation> _skeleton;
  Ref<Transform> _contentAds;
  Ref<TextMesh> _txtPrice;
  Ref<GameObject> _icWatchAds;
  float _countMove = 0, _timeMove = 0;
  float _countIdle = 0, _timeIdle = 0;
  float _target = 0;
  bool _isMove = true;
  Ref<Rigidbody2D> _myRigid;
};
