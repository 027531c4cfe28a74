// AICtrl: a rival runner. It always runs right at its own speed, drawn once
// per level, and never looks at the level: "JumpBox" triggers make it jump
// (now and then after stepping back for a run-up), its wall sensor makes it
// climb over whatever it runs into, launch pads throw it up, the kill floor
// puts it back at its start and the finish stops it, cheering or, when the
// finish already reads "lose", hanging its head. It waits motionless until a
// StartAI trigger starts it. Hazards have no hold on it.
#pragma once

#include <vector>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

template <class C>
class ClassBuilder;
class TypeRegistry;
class SkeletonAnimation;
class GroundCheck;
class WallJump;
class Rigidbody2D;
class BoxCollider2D;
class Collider2D;
struct Collision2D;

class AICtrl : public Behaviour {
 public:
  enum class AIState { Idle = 0, Move, Gear, Ready, Climb, Finish };

  // Running speed, units per second, drawn from this range once per level.
  static constexpr float kMinSpeed = 4.2f;
  static constexpr float kMaxSpeed = 5.0f;
  // Running back to the jump point after a run-up.
  static constexpr float kGearFactor = 1.2f;
  // Within this distance in x of the jump point the run-up ends in a jump.
  static constexpr float kJumpPointTolerance = 0.05f;
  // A draw from 0 to 99 at a jump trigger: this or more starts a run-up.
  static constexpr int kRunUpDraw = 81;
  static constexpr float kMinJumpForce = 600.0f;
  static constexpr float kMaxJumpForce = 700.0f;
  // A launch pad throws a rival with 1.6 times the runner's jump force.
  static constexpr float kPadForce = 960.0f;
  static constexpr float kClimbForce = 600.0f;
  // The rivals' purple.
  static constexpr Color kTint{0.9f, 0.0f, 1.0f, 1.0f};

  static void RegisterEnums(TypeRegistry& r);
  static void Reflect(ClassBuilder<AICtrl>& b);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  // Lets the rival run; called by its StartAI trigger. A rival at the finish
  // stays there: a runner crossing the start again does not send it on.
  void OnStart() {
    if (_state != AIState::Finish) _canStart = true;
  }

  // Sensor reactions.
  void OnGround();
  void OnExitGround() { _isGround = false; }
  void OnCheckWall(WallType type);

  AIState state() const { return _state; }
  bool canStart() const { return _canStart; }
  float mySpeed() const { return _mySpeed; }
  Vector2 beginPosition() const { return _beginPosition; }
  size_t usedJumpBoxes() const { return _listJumpBox.size(); }

 private:
  Routine IERunUp();
  Routine IEClimb();
  void AddUpForce(float force);
  void SetVelocityX(float vx);
  void SetAnimationName(const char* name);
  void PlayOnce(const char* name);
  void ReportMissing() const;

  Ref<SkeletonAnimation> _skeleton;
  Ref<GroundCheck> _checkGround;
  Ref<WallJump> _wallCheck;
  // Kept with the rival's data; nothing reads them.
  float _countDelayJump = 0, _timeDelayJump = 0, _countDelayIdle = 0, _timeIdle = 0;
  bool _isGround = false;
  Ref<Rigidbody2D> _rigid2D;
  Ref<BoxCollider2D> _myBox;
  Vector2 _jumpPosition{0, 0};
  std::vector<Ref<Collider2D>> _listJumpBox;
  AIState _state = AIState::Idle;
  bool _canStart = false;
  Vector2 _beginPosition{0, 0};
  bool _hasPush = false;
  float _mySpeed = 0;
};

// StartAI: a trigger that starts its rival when the player's runner (any body
// tagged "Player") enters it; entering again changes nothing for a rival that
// already runs.
class StartAI : public Behaviour {
 public:
  static void Reflect(ClassBuilder<StartAI>& b);
  void OnTriggerEnter2D(Collider2D* other) override;

  Ref<AICtrl> _aiCtrl;
};
