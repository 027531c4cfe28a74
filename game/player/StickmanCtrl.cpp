/*
 * Drives the runner: input sets a requested axis, Update turns it into velocity, and sensors and
 * level objects report landings, walls and launches. Nearly all of this meets in SetMyState, which
 * stores the new state and then runs its entry actions, mainly the animation on track 0 and the
 * run sound. Some deaths and OnReset write _state directly, either to skip an entry action or to
 * leave Finish, which SetMyState refuses to do. Timed states end through coroutines or animation
 * listeners, and these hold a Ref because the runner may be gone by then. Awake must find the body
 * and collider before it calls OnReset.
 */
#include "game/player/StickmanCtrl.h"

#include <cmath>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/player/GroundCheck.h"
#include "game/player/InputMgr.h"
#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/player/StandCheck.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/tween.h"

namespace {
// Joins a base name and a number into an animation name: "Jump" and 3 give "Jump3".
std::string Numbered(const char* name, int n) { return name + std::to_string(n); }
}  // namespace

void StickmanCtrl::Reflect(ClassBuilder<StickmanCtrl>& b) {
  b.Field("_skeleton", &StickmanCtrl::_skeleton)
      .Field("_groundCheck", &StickmanCtrl::_groundCheck)
      .Field("_wallCheck", &StickmanCtrl::_wallCheck)
      .Field("_standCheck", &StickmanCtrl::_standCheck)
      .Field("_topCheck", &StickmanCtrl::_topCheck)
      .Field("_openDoor", &StickmanCtrl::_openDoor)
      .Field("_prfPet", &StickmanCtrl::_prfPet)
      .Field("_stopWall", &StickmanCtrl::_stopWall)
      .Field("_fxPremiums", &StickmanCtrl::_fxPremiums)
      // State, so dumps and tools can see it; creation resets it.
      .Field("_state", &StickmanCtrl::_state)
      .Field("_prevState", &StickmanCtrl::_prevState)
      .Field("_moveSpeed", &StickmanCtrl::_moveSpeed)
      .Field("_jumpForce", &StickmanCtrl::_jumpForce)
      .Field("_countCoin", &StickmanCtrl::_countCoin)
      .Field("_axisMove", &StickmanCtrl::_axisMove)
      .Field("_maxAxis", &StickmanCtrl::_maxAxis)
      .Field("_justFall", &StickmanCtrl::_justFall)
      .Field("_isSlippery", &StickmanCtrl::_isSlippery)
      .Field("_isFly", &StickmanCtrl::_isFly)
      .Field("_isIronBars", &StickmanCtrl::_isIronBars)
      .Field("_isPendulum", &StickmanCtrl::_isPendulum)
      .Field("_hasTap", &StickmanCtrl::_hasTap)
      .Field("_objPendulum", &StickmanCtrl::_objPendulum)
      .Field("_oldPlatform", &StickmanCtrl::_oldPlatform)
      .Field("_timeIdle", &StickmanCtrl::_timeIdle)
      .Field("_isDefaulSkin", &StickmanCtrl::_isDefaulSkin)
      .Field("_obstacleAhead", &StickmanCtrl::_obstacleAhead)
      .Operation("OnSpringPush", &StickmanCtrl::OnSpringPush)
      .Operation("OnBeHit", &StickmanCtrl::OnBeHit)
      .Operation("OnControllMove", &StickmanCtrl::OnControllMove)
      .Operation("OnStop", &StickmanCtrl::OnStop)
      .Operation("OnUpMove", &StickmanCtrl::OnUpMove)
      .Operation("OnClickJump", &StickmanCtrl::OnClickJump)
      .Operation("OnJump", &StickmanCtrl::OnJump)
      .Operation("OnHitGround", &StickmanCtrl::OnHitGround)
      .Operation("OnExitGround", &StickmanCtrl::OnExitGround)
      .Operation("OnWallJump", &StickmanCtrl::OnWallJump)
      .Operation("OnPendulum", &StickmanCtrl::OnPendulum)
      .Operation("UpdateStateAnimation", &StickmanCtrl::UpdateStateAnimation)
      .Operation("OnReset", &StickmanCtrl::OnReset)
      .Operation("OnDead", &StickmanCtrl::OnDead)
      .Operation("OnRandomSkin", &StickmanCtrl::OnRandomSkin);
}

// ---------------------------------------------------------------- helpers

Rigidbody2D* StickmanCtrl::Body() const { return _rigid2D.get(); }
SkeletonAnimation* StickmanCtrl::Figure() const { return _skeleton.get(); }

// A missing ground sensor reads as being in the air, so the run animation and the jump from the
// ground both stay off.
bool StickmanCtrl::Grounded() const {
  GroundCheck* g = _groundCheck.get();
  return g && g->OnGround();
}

// Keeps the vertical speed, so steering or stopping in the air does not disturb a jump or a fall.
void StickmanCtrl::SetVelocityX(float x) {
  if (Rigidbody2D* rb = _rigid2D.get()) rb->SetVelocity({x, rb->velocity().y});
}

void StickmanCtrl::SetVelocity(Vector2 v) {
  if (Rigidbody2D* rb = _rigid2D.get()) rb->SetVelocity(v);
}

void StickmanCtrl::AddForce(Vector2 force) {
  if (Rigidbody2D* rb = _rigid2D.get()) rb->AddForce(force);
}

void StickmanCtrl::SetBodyType(RigidbodyType2D type) {
  if (Rigidbody2D* rb = _rigid2D.get()) rb->SetBodyType(type);
}

void StickmanCtrl::SetBodyColliderOn(bool on) {
  if (BoxCollider2D* c = _myCollider.get()) c->SetEnabled(on);
}

void StickmanCtrl::SetAnimationName(const std::string& name) {
  if (SkeletonAnimation* s = _skeleton.get()) s->SetAnimationName(name);
}

// Plays without looping on track 0, the track OnPlayAnim also uses, so each replaces what the
// other started.
void StickmanCtrl::PlayOnce(const std::string& name) {
  if (SkeletonAnimation* s = _skeleton.get())
    if (AnimationState* st = s->animationState()) st->SetAnimation(0, name, false);
}

// Gives an empty string without a figure or with nothing on track 0, so the comparison with
// "Jump1" in EnterJump simply fails.
std::string StickmanCtrl::CurrentAnimation() const {
  SkeletonAnimation* s = _skeleton.get();
  AnimationState* st = s ? s->animationState() : nullptr;
  auto entry = st ? st->GetCurrent(0) : nullptr;
  return entry ? entry->animationName() : std::string();
}

// The flag is stored before the sound service is looked up, so it holds the last request even when
// there is no SoundManager. OnDestroy relies on it.
void StickmanCtrl::RunLoop(bool play) {
  _runLoopOn = play;
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySoundRun(play);
}

float StickmanCtrl::AnimationLength(const std::string& name) const {
  const SkeletonAnimation* s = _skeleton.get();
  const SkeletonData* data = s ? s->skeletonData() : nullptr;
  const auto* anim = data ? data->FindAnimation(name) : nullptr;
  return anim ? anim->duration : 0.0f;
}

// ---------------------------------------------------------------- the state rule

void StickmanCtrl::SetMyState(State v) {
  // Finish is a lock: late timers, sensors and input cannot pull the runner out of it through
  // here. OnReset gets past it by writing _state itself.
  if (v == _state || _state == State::Finish) return;
  _prevState = _state;
  _state = v;
  // Only Move runs (its entry starts the loop again); any other state is
  // standing, in the air, hanging, dying or done.
  if (v != State::Move) RunLoop(false);
  // Must follow the assignment, because the entry actions are chosen by _state.
  UpdateStateAnimation();
}

void StickmanCtrl::SetObstacleAhead(bool v) {
  // FixedUpdate reports on every physics step; this return lets the animation change only when the
  // reading flips.
  if (v == _obstacleAhead) return;
  _obstacleAhead = v;
  // Only Move reads the flag (push or run). Rerunning another state's entry
  // would replay it: the win and its end of level a second time in Finish, a
  // fresh "Fall Die" over a creature hit's "Lose".
  if (_state == State::Move) UpdateStateAnimation();
}

void StickmanCtrl::UpdateStateAnimation() {
  switch (_state) {
    case State::Idle:
      SetAnimationName("Idle1");
      // Starts the fidget clock from the moment of entering Idle, since Update also advances it in
      // other states.
      _timeIdle = 0;
      break;
    case State::Move:
      // After a landing, OnHitGround passes through Idle, so a direction still held makes Update
      // enter Move again, now with ground underfoot and the run animation.
      if (!Grounded()) break;  // steering in the air keeps the jump's pose
      // The order is the priority: pushing beats iron bars, and iron bars beat ice. Update ranks
      // iron above ice for the speed in the same way.
      if (_obstacleAhead) SetAnimationName("Push");
      else if (_isIronBars) SetAnimationName("Careful_walk");
      else if (_isSlippery) SetAnimationName("Run_ice");
      else SetAnimationName("Run");
      RunLoop(true);
      break;
    case State::Jump:
    case State::Fly:
      // A spring launch can come here twice, first on entering Fly and again when IEFlyTimer turns
      // Fly into Jump 0.2 s later.
      EnterJump();
      break;
    case State::Dead:
      // A caller that wants another death animation must set it after SetMyState, as the trap box
      // does with "Die", or write _state directly, as OnBeHit does.
      PlayOnce("Fall Die");
      break;
    case State::Finish: {
      SetVelocityX(0);
      SkeletonAnimation* s = _skeleton.get();
      AnimationState* st = s ? s->animationState() : nullptr;
      if (!st) break;
      auto win = st->SetAnimation(0, Numbered("Win", Random::Range(1, 2)), false);
      Ref<StickmanCtrl> self(this);
      // The end of the level waits for the win animation to complete. OnFinish puts another
      // animation on the same track for some gates and gives those a timer of their own.
      win->AddCompleteListener(
          [self](TrackEntry&) {
            StickmanCtrl* me = self.get();
            if (!me) return;
            if (SkeletonAnimation* sk = me->_skeleton.get())
              if (AnimationState* a = sk->animationState()) a->SetAnimation(0, Numbered("Idle", Random::Range(1, 3)), true);
            ServiceCalls::ShowEndGame(me->_countCoin);
          },
          this);
      break;
    }
    // No animation here: the code that enters this state chooses its own, as the fade switch does
    // with "Idle1".
    case State::WallJump:
      break;
    case State::StandDanger: {
      SkeletonAnimation* s = _skeleton.get();
      AnimationState* st = s ? s->animationState() : nullptr;
      if (!st) break;
      auto entry = st->SetAnimation(0, "Unbalance", false);
      Ref<StickmanCtrl> self(this);
      // The wobble ends in Idle, whose entry sets "Idle1" and restarts the fidget clock.
      entry->AddCompleteListener(
          [self](TrackEntry&) {
            if (StickmanCtrl* me = self.get()) me->SetMyState(State::Idle);
          },
          this);
      break;
    }
    case State::Push:
      // Entering Push again while in Push is ignored by SetMyState, so one knock-back starts one
      // timer.
      StartCoroutine(IEPushTimer());
      break;
  }
}

// Chooses the jump animation by whether something is overhead, stops the run sound and rearms the
// fall animation for the coming descent.
void StickmanCtrl::EnterJump() {
  Vector2 origin{0, 0};
  if (TopCheck* top = _topCheck.get()) {
    const Vector3 p = top->transform()->position();
    origin = {p.x, p.y + 0.5f};
  } else {
    const Vector3 p = transform()->position();
    origin = {p.x, p.y};
  }
  // With a hit above, "Jump1" is played whatever was drawn; with nothing above, a drawn 3 plays
  // "Jump3". No distance or layer is passed, so the defaults of Raycast decide what counts as a
  // ceiling.
  const bool ceiling = static_cast<bool>(Physics2D::Raycast(origin, {0, 1}));
  const std::string formed = Numbered("Jump", Random::Range(1, 3));
  // "Jump1" still playing and "Jump2" drawn: the jump goes on unchanged.
  if (CurrentAnimation() == "Jump1" && formed == "Jump2") return;
  PlayOnce(ceiling ? "Jump1" : formed);
  RunLoop(false);
  if (SoundManager* sound = SoundManager::Instance)
    if (sound->IsTurnSound()) sound->OnPlaySound(SoundType::Jump);
  // Lets Update pick one fall animation for this jump once the rise is over.
  _justFall = false;
}

// Ends a knock-back after 0.1 s. Clearing the velocity is what limits the shove; without it the
// runner would keep sliding with the speed the force gave it.
Routine StickmanCtrl::IEPushTimer() {
  co_await WaitForSeconds(kPushTime);
  SetMyState(State::Idle);
  SetVelocity({0, 0});
}

Routine StickmanCtrl::IEFlyTimer() {
  co_await WaitForSeconds(kFlyTime);
  // The runner may have landed, steered or died within the 0.2 s, so the state is tested again.
  // OnOtherPushMe starts this timer for Push as well, where the test makes it do nothing.
  if (_state == State::Fly) SetMyState(State::Jump);
}

void StickmanCtrl::OnPlayAnim(const std::string& curent, const std::string& next, std::function<void()> callback) {
  SkeletonAnimation* s = _skeleton.get();
  AnimationState* st = s ? s->animationState() : nullptr;
  if (!st) {
    // No figure to wait on: the follow-up still happens, as if it completed.
    if (callback) callback();
    return;
  }
  auto entry = st->SetAnimation(0, curent, false);
  Ref<StickmanCtrl> self(this);
  entry->AddCompleteListener(
      [self, next, callback](TrackEntry&) {
        // Runs before the state test, so a callback that sets Idle, like the one in IEPressSwitch,
        // still gets `next` looped afterwards. It also runs before the runner is checked, so a
        // callback must guard its own references.
        if (callback) callback();
        StickmanCtrl* me = self.get();
        // In any other state the track already belongs to that state's animation, and looping
        // `next` would overwrite it.
        if (!me || me->_state != State::Idle) return;
        if (SkeletonAnimation* sk = me->_skeleton.get())
          if (AnimationState* a = sk->animationState()) a->SetAnimation(0, next, true);
      },
      this);
}

// ---------------------------------------------------------------- lifecycle

void StickmanCtrl::Awake() {
  // These two callbacks are static members of InputMgr, so the runner that wakes last is the one
  // they reach.
  InputMgr::ActUpMove = InputMgr::Callback::Bind(this, &StickmanCtrl::OnUpMove);
  InputMgr::ActJump = InputMgr::Callback::Bind(this, &StickmanCtrl::OnJump);

  _rigid2D = GetComponent<Rigidbody2D>();
  _myCollider = GetComponent<BoxCollider2D>();
  ReportMissing();
  _moveSpeed = Const::MOVE_SPEED;
  _jumpForce = Const::JUMP_FORCE;

  int hero = PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0);
  // Hero 1 wears "Skin3", hero 2 "Skin4"; hero 0 is the default figure and looks up no skin.
  const std::string heroSkin = "Skin" + std::to_string(hero + 2);
  // A stored hero the figure has no skin for (a damaged store, a newer
  // build's hero) wears the default figure; the stored choice is kept.
  const SkeletonAnimation* figure = _skeleton.get();
  const SkeletonData* data = figure ? figure->skeletonData() : nullptr;
  // A negative number is refused without a lookup, because -1 would form "Skin1", which the figure
  // may well have. Without skeleton data a positive hero passes unchecked.
  if (hero != 0 && (hero < 0 || (data && !data->FindSkin(heroSkin)))) {
    Debug::LogWarning(std::string("StickmanCtrl: \"") + Const::KEY_HERO_SELECTED + "\" is " + std::to_string(hero) +
                      ", a hero the figure has no skin \"" + heroSkin + "\" for; the runner wears the default figure");
    hero = 0;
  }
  // Must be settled before OnReset, which draws a random default figure when this is set.
  _isDefaulSkin = hero == 0;
  if (hero != 0) OnChangeSkin(heroSkin, Color::White(), static_cast<HeroType>(hero));

  // Comes last because it uses the body, the collider and the skin flag prepared above.
  OnReset();
}

// What the scene forgot, said once; the runner then skips what needs it.
void StickmanCtrl::ReportMissing() const {
  const std::string at = "StickmanCtrl on '" + gameObject()->name() + "': ";
  if (!_rigid2D) Debug::LogWarning(at + "no Rigidbody2D on its own object; it cannot move");
  if (!_myCollider) Debug::LogWarning(at + "no BoxCollider2D on its own object");
  if (!_skeleton) Debug::LogWarning(at + "_skeleton is not set; the runner is not drawn or animated");
  if (!_groundCheck) Debug::LogWarning(at + "_groundCheck is not set; the runner never lands");
  if (!_standCheck) Debug::LogWarning(at + "_standCheck is not set; every stand counts as safe");
  if (!_wallCheck) Debug::LogWarning(at + "_wallCheck is not set");
  if (!_topCheck) Debug::LogWarning(at + "_topCheck is not set");
  if (!_stopWall) Debug::LogWarning(at + "_stopWall is not set; obstacles ahead go unnoticed");
  if (!_openDoor) Debug::LogWarning(at + "_openDoor is not set; the runner respawns where it is");
}

void StickmanCtrl::OnDestroy() {
  // The run source belongs to the long-lived sound service: a runner that
  // goes with its level while running must not leave it playing.
  if (_runLoopOn) RunLoop(false);
}

void StickmanCtrl::Start() {
  // The handlers below capture this Ref instead of the raw pointer, since the sensors and the game
  // controller may outlive the runner.
  Ref<StickmanCtrl> self(this);
  if (GroundCheck* g = _groundCheck.get())
    g->OnSetEvent(
        [self] {
          if (StickmanCtrl* me = self.get()) me->OnHitGround();
        },
        [self] {
          if (StickmanCtrl* me = self.get()) me->OnExitGround();
        });
  // One handler serves both the wall sensor and the top sensor; the WallType passed along tells
  // OnWallJump what was touched.
  auto wall = [self](WallType type) {
    if (StickmanCtrl* me = self.get()) me->OnWallJump(type);
  };
  if (WallJump* w = _wallCheck.get()) w->OnSetEvent(wall);
  if (TopCheck* t = _topCheck.get())
    t->OnSetEvent(wall, [self](GameObject* obj) {
      if (StickmanCtrl* me = self.get()) me->OnPendulum(obj);
    });

  if (GameController* gc = GameController::Instance) {
    gc->OnSetEvent(
        this,
        [self](float axis) {
          if (StickmanCtrl* me = self.get()) me->OnControllMove(axis);
        },
        [self] {
          if (StickmanCtrl* me = self.get()) me->OnStop();
        },
        [self] {
          if (StickmanCtrl* me = self.get()) me->OnClickJump();
        });
  }

  const int pet = PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0);
  // Pet 0 means none was chosen. The prefab is created at the runner's position and then told to
  // follow its transform.
  if (pet != 0 && !_prfPet.empty()) {
    const Vector3 p = transform()->position();
    if (GameObject* follower = InstantiatePrefab(_prfPet, p)) {
      if (!ServiceCalls::SetWitcher(follower, transform(), pet))
        Debug::LogWarning("StickmanCtrl: the pet prefab '" + _prfPet + "' carries no pet follower");
    }
  }

  // The banner stays hidden in the levels stored as 4 and 6. Without a game
  // controller there is no level to decide by, and nothing is asked.
  if (GameController* gc = GameController::Instance) {
    const int level = gc->Level();
    ServiceCalls::SetBanner(!(level == 4 || level == 6));
  }
}

void StickmanCtrl::Update() {
  // A dead or finished runner takes no steering, jump keys, fall animation or fidget.
  if (_state == State::Dead || _state == State::Finish) return;
  const float dt = Time::deltaTime();
  Rigidbody2D* rb = _rigid2D.get();

  // Inside the dead zone nothing is slowed down here; stopping is the work of OnUpMove.
  if (std::fabs(_maxAxis) > kAxisDeadZone) {
    // In these states a coroutine or a knock-back moves the body, and writing the steering
    // velocity would cancel it.
    if (_state == State::WallJump || _state == State::Push) return;
    SetMyState(State::Move);
    // Moves the smoothed axis at 5 units per second, so 0 to 1 takes 0.2 s and a turn from -1 to 1
    // takes 0.4 s. The last bit snaps to the request, or the axis would swing around it.
    const float step = kAxisRate * dt;
    const float gap = _maxAxis - _axisMove;
    if (std::fabs(gap) <= step) _axisMove = _maxAxis;
    else _axisMove += gap > 0 ? step : -step;
    // Facing follows the request and not the smoothed axis, so the figure turns at once while the
    // body is still slowing down.
    if (SkeletonAnimation* s = _skeleton.get())
      s->transform()->SetLocalEulerAngles(_maxAxis > 0 ? Vector3{0, 0, 0} : Vector3{0, 180, 0});
    // With a full axis and a _moveSpeed of 5.25 this gives 1.575 on iron bars and 4.2 on ice.
    const float k = _isIronBars ? kIronFactor : (_isSlippery ? kIceFactor : 1.0f);
    SetVelocityX(_axisMove * _moveSpeed * k);
  }

  // OnJump does not test for ground itself, so the key presses are filtered here.
  if ((Input::GetKeyDown(KeyCode::W) || Input::GetKeyDown(KeyCode::Space)) && (Grounded() || _isPendulum)) OnJump();

  // Move is included because steering in the air turns Jump into Move.
  if (_state == State::Move || _state == State::Jump || _state == State::Fly) {
    const float vy = rb ? rb->velocity().y : 0.0f;
    // The limit of 0.1 lets the fall begin around the top of the jump. _justFall keeps the choice
    // to one draw; otherwise a new fall animation could be picked on each frame.
    if (vy < 0.1f && !Grounded() && !_justFall) {
      SetAnimationName(Numbered("Fall", Random::Range(1, 3)));
      _justFall = true;
    }
    // Runs after the fall choice so that a spring or pad launch keeps its own pair of animations
    // until landing clears _isFly.
    if (_isFly) SetAnimationName(vy > 0 ? "Jump4" : "Fall3");
  }

  _timeIdle += dt;
  if (_timeIdle >= kIdleFidget && _state == State::Idle) {
    // The state stays Idle through the fidget, so no entry action would restart the clock; this
    // sets the next one 4 s later.
    _timeIdle = 0;
    OnPlayAnim(Numbered("Idle", Random::Range(1, 2)), "Idle1");
  }
}

void StickmanCtrl::FixedUpdate() {
  bool ahead = false;
  // Without the stop point nothing counts as ahead and the push animation is not used.
  if (Transform* stop = _stopWall.get()) {
    const Vector3 p = stop->position();
    ahead = Physics2D::OverlapPoint({p.x, p.y}, kObstacleMask) != nullptr;
  }
  SetObstacleAhead(ahead);
}

// ---------------------------------------------------------------- controls

void StickmanCtrl::OnControllMove(float axis) {
  if (_isPendulum) {
    // On a pendulum each press gives one shove along the handle's own right axis. Holding the
    // direction adds no more until a release clears _hasTap.
    if (_hasTap) return;
    if (GameObject* p = _objPendulum.get())
      if (Rigidbody2D* body = p->GetComponent<Rigidbody2D>()) body->AddRelativeForce({50.0f * axis, 0});
    _hasTap = true;
    return;
  }
  // Only stores the request; Update does the moving.
  _maxAxis = axis;
}

void StickmanCtrl::OnStop() {
  if (_isPendulum) {
    _hasTap = false;
    return;
  }
  _maxAxis = 0;
  OnUpMove();
}

void StickmanCtrl::OnUpMove() {
  if (_isPendulum) {
    _hasTap = false;
    return;
  }
  // These states end by their own timer or move, and clearing the speed here would cut a
  // knock-back short.
  if (_state == State::Finish || _state == State::WallJump || _state == State::Push) return;
  if (Grounded()) {
    SetMyState(State::Idle);
    // SetMyState does nothing when the runner is already Idle, so the run sound is stopped
    // explicitly.
    RunLoop(false);
  }
  SetVelocityX(0);
  // The next run then builds up from a standstill instead of from the old speed.
  _axisMove = 0;
  StandCheck* stand = _standCheck.get();
  // Comes after Idle, so the wobble replaces "Idle1". Without a stand sensor the runner remains
  // Idle.
  if (Grounded() && stand && !stand->OnGround()) SetMyState(State::StandDanger);
}

// _objPendulum is kept, because OnJump still reads the handle's velocity after letting go.
void StickmanCtrl::LetGoOfPendulum() {
  if (!_isPendulum) return;
  _isPendulum = false;
  _hasTap = false;
  transform()->SetParent(nullptr, true);
  transform()->SetEulerAngles({0, 0, 0});
}

void StickmanCtrl::OnClickJump() {
  if (Grounded() || _isPendulum) OnJump();
}

void StickmanCtrl::OnJump() {
  if (_isPendulum) {
    // Must come before AddForce, since forces move only a dynamic body.
    SetBodyType(RigidbodyType2D::Dynamic);
    SetMyState(State::Jump);
    // Hanging, it turned with the handle; let go, it stands up again, or its
    // feet sensor misses the ground it lands on.
    LetGoOfPendulum();
    // Switched off so that the top sensor does not catch the handle just released; OnHitGround
    // switches it on again.
    if (TopCheck* top = _topCheck.get()) top->gameObject()->SetActive(false);
    Vector2 swing{0, 0};
    Rigidbody2D* pendulumBody = nullptr;
    if (GameObject* p = _objPendulum.get()) pendulumBody = p->GetComponent<Rigidbody2D>();
    if (pendulumBody) {
      const Vector2 v = pendulumBody->velocity();
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      // Only the direction of the swing counts. A handle moving at (3, 4) gives (0.6, 0.8), and
      // with a jump force of 600 the force is (288, 864). A handle at rest leaves (0, 0), so the
      // jump goes straight up with 480.
      if (len > 0.00001f) swing = v / len;
    }
    AddForce((swing + Vector2{0, 1}) * (_jumpForce * 0.8f));
    if (pendulumBody) pendulumBody->SetVelocity({0, 0});
    return;
  }
  if (_state == State::WallJump || _state == State::Push) return;
  SetMyState(State::Jump);
  AddForce({0, _jumpForce});
}

// ---------------------------------------------------------------- ground events

void StickmanCtrl::OnHitGround() {
  // A body that touches ground while dying or finishing must not go back to Idle.
  if (_state == State::Dead || _state == State::Finish) return;
  if (_state == State::WallJump) SetVelocityX(0);
  // Idle has to come before the landing animation: its entry would otherwise replace it with
  // "Idle1", and OnPlayAnim loops `next` only while Idle.
  SetMyState(State::Idle);
  _isFly = false;
  StandCheck* stand = _standCheck.get();
  if (!stand || stand->OnGround()) {
    OnPlayAnim(_isSlippery ? std::string("Unbalance") : Numbered("Land", Random::Range(1, 3)), "Idle1");
  } else {
    SetMyState(State::StandDanger);
  }
  if (SoundManager* sound = SoundManager::Instance)
    if (sound->IsTurnSound()) sound->OnPlaySound(SoundType::Landed);
  if (TopCheck* top = _topCheck.get()) top->gameObject()->SetActive(true);
}

void StickmanCtrl::OnExitGround() {
  if (_state != State::Jump && _state != State::Dead && _state != State::Finish && _state != State::Fly)
    SetMyState(State::Jump);
  // The surface ends with the contact, so speed in the air is not reduced; OnCollisionEnter2D sets
  // both flags again from the next ground's name.
  _isIronBars = false;
  _isSlippery = false;
}

// ---------------------------------------------------------------- launches and knock-backs

void StickmanCtrl::OnOtherPushMe(State st, Vector2 force) {
  // Overlapping pads or traps therefore give one push instead of adding up their forces.
  if (_state == State::Fly || _state == State::Push) return;
  SetMyState(st);
  AddForce(force);
  StartCoroutine(IEFlyTimer());
}

void StickmanCtrl::OnSpringPush(float force) {
  // Cleared first so that the launch is equally strong whether the runner walked or fell onto the
  // spring.
  SetVelocity({0, 0});
  OnOtherPushMe(State::Fly, {0, Const::JUMP_FORCE * force});
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(SoundType::Slime);
  _justFall = false;
  _isFly = true;
}

void StickmanCtrl::OnBeHit() {
  // Written directly because the Dead entry would play "Fall Die" in place of "Lose". That also
  // skips the stop of the run sound, hence the next line.
  _state = State::Dead;
  RunLoop(false);
  OnPlayAnim("Lose", "Lose");
  // The respawn comes 1 s after "Lose" by the clock, not by the animation's
  // completion: a move still running or another death's animation may replace
  // "Lose" on the track, and the runner would never come back.
  StartCoroutine(IESpawn(AnimationLength("Lose") + 1.0f));
}

// ---------------------------------------------------------------- reset

void StickmanCtrl::OnReset() {
  // Comes first, since the scale set below is local and would otherwise be relative to the handle.
  LetGoOfPendulum();
  // Keeps the runner from falling while it grows; the tween makes the body dynamic again after 0.5
  // s.
  SetBodyType(RigidbodyType2D::Kinematic);
  SetBodyColliderOn(true);

  transform()->SetLocalScale({0, 0, 0});
  Ref<Rigidbody2D> body(_rigid2D);
  Tweens::Scale(transform(), Vector3{1, 1, 1}, kGrowTime).OnComplete([body] {
    if (Rigidbody2D* b = body.get()) b->SetBodyType(RigidbodyType2D::Dynamic);
  });

  // SetMyState would refuse to leave Finish, where OnDead puts the runner, so the state is written
  // here and its entry run by hand.
  _state = State::Jump;
  _prevState = State::Idle;
  UpdateStateAnimation();

  // The door is the last checkpoint touched, if there was one. The camera is moved afterwards so
  // that it takes the new position.
  if (Transform* door = _openDoor.get()) transform()->SetPosition(door->position());
  if (Camera* cam = Camera::main()) {
    const Vector3 p = transform()->position();
    cam->transform()->SetPosition({p.x, p.y, -10.0f});
  }

  SetVelocity({0, 0});
  // A direction requested before the death is dropped; the runner waits for new input.
  _maxAxis = 0;
  // Undoes the switch-off made by the pike, trap box and TNT deaths.
  if (WallJump* w = _wallCheck.get()) w->gameObject()->SetActive(true);
  if (_isDefaulSkin) OnRandomSkin();
}
