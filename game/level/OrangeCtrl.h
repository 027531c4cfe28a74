// OrangeCtrl: the stick figure that strolls about the menu. It walks to random
// spots between x = -5 and 6, idles there for 5 to 10 s with a flourish now
// and then, and when the player presses go it runs to the portal icon, jumps
// in and, once that animation has played, calls the start-game action the
// game controller handed it.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton/SkeletonAnimation.h"

class OrangeCtrl : public Behaviour {
 public:
  static constexpr const char* ANIM_WALK = "Menu Movement/Walk";  // followed by 2 to 4 for the variants
  static constexpr const char* ANIM_RUN = "Menu Movement/Run";
  static constexpr const char* ANIM_IDLE = "Menu Movement/Idle";  // followed by 1 to 7
  static constexpr const char* ANIM_IDLE_LOOP = "Menu Movement/Idle1";
  static constexpr const char* ANIM_JUMP_IN = "Menu Movement/Jump_In_MineCraft";
  // Walks land between these x; a walk ends within ARRIVE_DISTANCE of its target.
  static constexpr float TARGET_MIN_X = -5.0f;
  static constexpr float TARGET_MAX_X = 6.0f;
  static constexpr float ARRIVE_DISTANCE = 0.1f;
  // Units per second: strolling, and running to the portal.
  static constexpr float WALK_SPEED = 1.2f;
  static constexpr float RUN_SPEED = 3.0f;

  static void Reflect(ClassBuilder<OrangeCtrl>& b);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // The go button: run to the portal icon from wherever the figure is,
  // interrupting an idle, and jump in.
  void OnMoveToMineCraft();
  // The action run once the jump into the portal has played (the game
  // controller's start of play). With an `owner`, it is skipped once that
  // object is gone. Replaces an earlier one.
  void OnSetEvtStart(std::function<void()> action, Object* owner = nullptr);

  // State, for tools and tests.
  float target() const { return _target; }
  bool isMove() const { return _isMove; }
  bool moveToIcon() const { return _moveToIcon; }
  bool startGame() const { return _startGame; }
  bool freeDone() const { return _freeDone; }
  float timeIdle() const { return _timeIdle; }
  const std::string& animWalk() const { return _animWalk; }

 private:
  // Loops `name` on track 0 unless it already loops there.
  void PlayLoop(const std::string& name);
  void Arrive();
  void JumpIn();
  void OnJumpedIn();
  void SetHorizontalVelocity(float vx);

  Ref<GameObject> _mineCraftIcon;
  Ref<SkeletonAnimation> _skeleton;
  float _countIdle = 0;
  float _timeIdle = 0;
  float _target = 0;
  bool _isMove = true;
  Ref<Rigidbody2D> _myRigid;
  float _countFree = 0;
  float _timeFree = 0;
  bool _freeDone = true;
  bool _moveToIcon = false;
  bool _startGame = false;
  std::function<void()> _evtStartGame;
  Ref<Object> _evtOwner;
  bool _evtHasOwner = false;
  std::string _animWalk = ANIM_WALK;
};
