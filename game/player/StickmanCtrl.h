// StickmanCtrl: the runner the player steers. It owns the runner's state and
// the one rule by which it changes, the animation each state enters with, the
// run, jump, landing and take-off, the launches and knock-backs level objects
// use, its reactions to tagged level objects (finish, death and respawn,
// checkpoints, pick-ups) and its skins.
//
// The runner object carries a Rigidbody2D and a BoxCollider2D; a child carries
// the SkeletonAnimation whose local rotation is the facing ((0, 0, 0) right,
// (0, 180, 0) left); four sensor children report ground and walls. World
// units, seconds; forces are continuous (velocity change = force × step ÷ mass).
//
// Sources by concern: StickmanCtrl.cpp (state rule, entry actions, frame and
// physics step, input), StickmanCtrlContacts.cpp (contacts, death, respawn,
// finish), StickmanCtrlSkins.cpp (skins), StickmanCtrlMoves.cpp (the special
// moves and the pendulum grab).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/flow/Enums.h"
#include "game/player/FxPremium.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;
class BoxCollider2D;
class GroundCheck;
class Rigidbody2D;
enum class RigidbodyType2D;
class SkeletonAnimation;
class StandCheck;
class TopCheck;
class FadeSwitchCtrl;
class WallJump;

class StickmanCtrl : public Behaviour {
 public:
  // Obstacle layer (10): what the runner pushes against at _stopWall.
  static constexpr int kObstacleMask = 1024;
  // Move input at or below this (absolute) counts as none.
  static constexpr float kAxisDeadZone = 0.1f;
  // Units of input per second the smoothed axis moves towards the request.
  static constexpr float kAxisRate = 5.0f;
  static constexpr float kIronFactor = 0.3f;
  static constexpr float kIceFactor = 0.8f;
  // Seconds in Idle before the fidget, and between fidgets.
  static constexpr float kIdleFidget = 4.0f;
  static constexpr float kFlyTime = 0.2f;
  static constexpr float kPushTime = 0.1f;
  static constexpr float kGrowTime = 0.5f;
  // Spring and launch pad strength relative to the jump force.
  static constexpr float kPadLaunch = 1.5f;
  static constexpr float kThrowForce = 600.0f;
  static constexpr float kArrowForce = 1000.0f;
  static constexpr float kBlastForce = 720.0f;
  static constexpr int kMelonCoins = 5;

  static void Reflect(ClassBuilder<StickmanCtrl>& b);

  // ---- properties
  State MyState() const { return _state; }
  // The state rule: a value equal to the current state, or any value while the
  // state is Finish, changes nothing; otherwise the old state is kept as the
  // previous one and the new state's entry actions run.
  void SetMyState(State v);
  bool ObstacleAhead() const { return _obstacleAhead; }
  // A different value is stored and reruns the current state's entry actions.
  void SetObstacleAhead(bool v);

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

  // ---- called by level objects
  // Launch upward with 600 × force (the spring, the cloud).
  void OnSpringPush(float force);
  // Struck down by a creature: dies at once and respawns 1 s after "Lose".
  void OnBeHit();

  // ---- controls (registered with the game controller and InputMgr)
  // axis: -1 (left) to 1 (right).
  void OnControllMove(float axis);
  void OnStop();
  void OnUpMove();
  // Jumps only with the feet on the ground or hanging on a pendulum.
  void OnClickJump();
  void OnJump();

  // ---- sensor events
  void OnHitGround();
  void OnExitGround();
  void OnWallJump(WallType type);
  void OnPendulum(GameObject* obj);

  // ---- internals other parts of the runner use
  // The entry actions of the current state.
  void UpdateStateAnimation();
  // Plays `curent` once on track 0; when it completes, runs `callback` (if
  // any) and then, only while Idle, loops `next`.
  void OnPlayAnim(const std::string& curent, const std::string& next, std::function<void()> callback = {});
  // Launch (Fly) or knock-back (Push): ignored entirely in Fly or Push.
  void OnOtherPushMe(State st, Vector2 force);
  // Back to the respawn point: hidden, growing, kinematic for 0.5 s, in Jump.
  void OnReset();
  // Death by pikes: frozen in Finish until the respawn 2 s later.
  void OnDead();
  // Waits `timeDelay` seconds, then the fish-eye and OnReset; the pause button
  // is ignored meanwhile and for 1 s after.
  Routine IESpawn(float timeDelay);

  // ---- skins
  // Wears `skin` tinted `cl`; only hero `hero`'s effects stay on.
  void OnChangeSkin(const std::string& skin, Color cl, HeroType hero);
  // A random default figure: orange, or one of four tints.
  void OnRandomSkin();

  // ---- read-outs for tools and tests
  State PrevState() const { return _prevState; }
  int CountCoin() const { return _countCoin; }
  Transform* OpenDoor() const { return _openDoor.get(); }
  GameObject* OldPlatform() const { return _oldPlatform.get(); }
  float AxisMove() const { return _axisMove; }
  float MaxAxis() const { return _maxAxis; }
  float TimeIdle() const { return _timeIdle; }
  bool JustFall() const { return _justFall; }
  bool IsSlippery() const { return _isSlippery; }
  bool IsIronBars() const { return _isIronBars; }
  bool IsFly() const { return _isFly; }
  bool IsPendulum() const { return _isPendulum; }
  bool IsDefaulSkin() const { return _isDefaulSkin; }
  Rigidbody2D* Body() const;
  SkeletonAnimation* Figure() const;

 private:
  Routine IEFlyTimer();
  Routine IEPushTimer();
  Routine IEShowEndGame(float delay);
  Routine IEPressSwitch(Ref<FadeSwitchCtrl> fadeSwitch);

  // ---- the special moves (StickmanCtrlMoves.cpp)
  Routine IEWallJump();   // ledge climb
  Routine IEClimbWall();  // wall climb
  Routine IEMonkey();     // monkey bars
  Routine IECandle();     // candle pull-up
  Routine IEDash();       // dash through a low tunnel
  // The figure's right axis in the plane: (1, 0) facing right, (-1, 0) left.
  Vector2 Facing() const;
  // Velocity zero and kinematic: the body waits for the move.
  void HoldStill();
  // Any collider of the ground layer within `radius` of `point`.
  static bool GroundAround(Vector2 point, float radius);

  void ReportMissing() const;
  void EnterJump();
  void ReactToTrigger(Collider2D* other);
  void OnFinish(GameObject* gate);
  void OnTrySkin(Component* stand);
  void TakeSkin(Ref<Component> stand);
  void RunLoop(bool play);
  // Seconds of the figure's animation `name`; 0 without a figure or that animation.
  float AnimationLength(const std::string& name) const;
  // Off the pendulum: unparented (world position kept), upright, no push armed.
  void LetGoOfPendulum();
  bool Grounded() const;
  // The body and its box; each does nothing without them.
  void SetVelocityX(float x);
  void SetVelocity(Vector2 v);
  void AddForce(Vector2 force);
  void SetBodyType(RigidbodyType2D type);
  void SetBodyColliderOn(bool on);
  void SetAnimationName(const std::string& name);
  void PlayOnce(const std::string& name);
  std::string CurrentAnimation() const;

  // ---- scene data
  Ref<SkeletonAnimation> _skeleton;
  Ref<GroundCheck> _groundCheck;
  Ref<WallJump> _wallCheck;
  Ref<StandCheck> _standCheck;
  Ref<TopCheck> _topCheck;
  Ref<Transform> _openDoor;
  // The pet follower's prefab under content/prefabs/ ("Pets/PetFollower").
  std::string _prfPet;
  Ref<Transform> _stopWall;
  std::vector<FxPremium> _fxPremiums;

  // ---- state
  State _state = State::Jump;
  State _prevState = State::Idle;
  float _moveSpeed = 5.25f;
  float _jumpForce = 600.0f;
  int _countCoin = 0;
  Ref<Rigidbody2D> _rigid2D;
  Ref<BoxCollider2D> _myCollider;
  float _axisMove = 0;
  float _maxAxis = 0;
  bool _justFall = false;
  bool _isSlippery = false;
  bool _isFly = false;
  bool _isIronBars = false;
  bool _isPendulum = false;
  bool _hasTap = false;
  Ref<GameObject> _objPendulum;
  Ref<GameObject> _oldPlatform;
  float _timeIdle = 0;
  bool _isDefaulSkin = true;
  bool _obstacleAhead = false;
  // This runner started the run source and has not stopped it.
  bool _runLoopOn = false;
};
