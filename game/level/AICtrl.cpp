/*
 * Drives a computer-run rival as a small state machine. Start wires the ground and wall sensors to
 * member calls and sets the starting values. Once the start trigger calls OnStart, Update turns
 * _state into sideways speed and animation on each frame. Trigger and collision handlers change
 * that state, push the body up, or start a coroutine for the moves that take time, the run-up and
 * the climb. While a coroutine is at work the state is Ready or Climb, which Update leaves alone,
 * so the two don't fight over the body.
 */
#include "game/level/AICtrl.h"

#include <cmath>
#include <string>

#include "game/flow/Const.h"
#include "game/level/PushGround.h"
#include "game/player/GroundCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Collision2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween.h"

void AICtrl::RegisterEnums(TypeRegistry& r) {
  // The numbers must match the order of AIState in the header; a new state needs an entry here
  // too.
  r.RegisterEnum<AIState>("AICtrl.AIState",
                          {{0, "Idle"}, {1, "Move"}, {2, "Gear"}, {3, "Ready"}, {4, "Climb"}, {5, "Finish"}});
}

void AICtrl::Reflect(ClassBuilder<AICtrl>& b) {
  b.Field("_skeleton", &AICtrl::_skeleton)
      .Field("_checkGround", &AICtrl::_checkGround)
      .Field("_wallCheck", &AICtrl::_wallCheck)
      .Field("_countDelayJump", &AICtrl::_countDelayJump)
      .Field("_timeDelayJump", &AICtrl::_timeDelayJump)
      .Field("_countDelayIdle", &AICtrl::_countDelayIdle)
      .Field("_timeIdle", &AICtrl::_timeIdle)
      .Field("_state", &AICtrl::_state)
      .Field("_canStart", &AICtrl::_canStart)
      .Field("_mySpeed", &AICtrl::_mySpeed)
      .Operation("OnStart", &AICtrl::OnStart);
}

// ---------------------------------------------------------------- set-up

void AICtrl::Start() {
  // The sensors keep these callbacks, so they capture a Ref and look it up at each call instead of
  // holding a raw this.
  Ref<AICtrl> self(this);
  if (GroundCheck* g = _checkGround.get())
    g->OnSetEvent(
        [self] {
          if (AICtrl* me = self.get()) me->OnGround();
        },
        [self] {
          if (AICtrl* me = self.get()) me->OnExitGround();
        });
  if (WallJump* w = _wallCheck.get())
    w->OnSetEvent([self](WallType type) {
      if (AICtrl* me = self.get()) me->OnCheckWall(type);
    });
  _rigid2D = GetComponent<Rigidbody2D>();
  _myBox = GetComponent<BoxCollider2D>();
  // Runs after the two lookups above, or it would report them as missing. It only warns: the other
  // methods test each reference before using it.
  ReportMissing();
  _listJumpBox.clear();
  _state = AIState::Move;
  if (SkeletonAnimation* s = _skeleton.get()) s->SetColor(kTint);
  const Vector3 p = transform()->position();
  _beginPosition = {p.x, p.y};
  _mySpeed = Random::Range(kMinSpeed, kMaxSpeed);
}

void AICtrl::ReportMissing() const {
  const std::string at = "AICtrl on '" + gameObject()->name() + "': ";
  if (!_rigid2D) Debug::LogWarning(at + "no Rigidbody2D on its own object; the rival cannot run");
  if (!_myBox) Debug::LogWarning(at + "no BoxCollider2D on its own object");
  if (!_skeleton) Debug::LogWarning(at + "_skeleton is not set; the rival is not drawn or animated");
  if (!_checkGround) Debug::LogWarning(at + "_checkGround is not set; the rival never lands");
  if (!_wallCheck) Debug::LogWarning(at + "_wallCheck is not set; the rival never climbs");
}

// ---------------------------------------------------------------- every frame

void AICtrl::Update() {
  // Until OnStart, and again after the finish, nothing below touches speed or animation, so the
  // pose set at the finish stays.
  if (!_canStart) return;
  Rigidbody2D* rb = _rigid2D.get();
  switch (_state) {
    case AIState::Move:
      SetVelocityX(_mySpeed);
      if (_isGround) SetAnimationName("Run");
      else SetAnimationName(rb && rb->velocity().y > 0 ? "Jump1" : "Fall1");
      break;
    case AIState::Gear:
      SetVelocityX(_mySpeed * kGearFactor);
      SetAnimationName("Run");
      // Only x is compared, so a difference in height doesn't matter. Going back to Move in the
      // same step keeps the jump force from being added again on the next frame.
      if (std::fabs(_jumpPosition.x - transform()->position().x) < kJumpPointTolerance) {
        AddUpForce(Random::Range(kMinJumpForce, kMaxJumpForce));
        _state = AIState::Move;
      }
      break;
    case AIState::Idle:
    case AIState::Ready:
    case AIState::Climb:
    case AIState::Finish:
      break;
  }
}

// ---------------------------------------------------------------- contacts

void AICtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  // A jump box counts once per run. Stepping back for a run-up can leave the box and enter it
  // again, and without this test that would start another jump.
  for (const Ref<Collider2D>& used : _listJumpBox)
    if (used.get() == other) return;

  if (other->CompareTag(Const::TAG_JUMP_BOX)) {
    const Vector3 p = transform()->position();
    // Remembered for the run-up: the Gear state runs back to this x before jumping.
    _jumpPosition = {p.x, p.y};
    _listJumpBox.emplace_back(other);
    // A draw of 81 starts a run-up, while 80 jumps at once.
    if (Random::Range(0, 99) >= kRunUpDraw) StartCoroutine(IERunUp());
    else AddUpForce(Random::Range(kMinJumpForce, kMaxJumpForce));
  } else if (other->CompareTag(Const::TAG_FINISH)) {
    _state = AIState::Finish;
    SetVelocityX(0);
    // Read before the finish marks itself lost: the first to arrive wins.
    if (other->gameObject()->name().find("lose") != std::string::npos) PlayOnce("Lose");
    else SetAnimationName(("Win" + std::to_string(Random::Range(1, 3))).c_str());
    _canStart = false;
  } else if (other->CompareTag(Const::TAG_FLOOR)) {
    // Back to the start with its jumps forgotten; it runs the level again.
    transform()->SetPosition({_beginPosition.x, _beginPosition.y, 0});
    // Without this the early return above would ignore every box used on the last run.
    _listJumpBox.clear();
  }
}

void AICtrl::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* go = collision.gameObject;
  // One push per flight: _hasPush stays set until OnGround clears it, so touching a pad again in
  // the air adds nothing.
  if (!go || _hasPush || !go->CompareTag(Const::TAG_PUSH_GROUND)) return;
  if (PushGround* pad = go->GetComponent<PushGround>()) pad->OnPlayAnim();
  AddUpForce(kPadForce);
  _hasPush = true;
}

// Landing is what brings a climbing rival back to Move, since IEClimb never resets _state itself.
void AICtrl::OnGround() {
  _isGround = true;
  _state = AIState::Move;
  _hasPush = false;
}

// The wall type is ignored: whatever the sensor reports starts the same climb.
void AICtrl::OnCheckWall(WallType) {
  _state = AIState::Climb;
  StartCoroutine(IEClimb());
}

// ---------------------------------------------------------------- routines

Routine AICtrl::IERunUp() {
  SetAnimationName("Idle1");
  if (Rigidbody2D* rb = _rigid2D.get()) rb->SetVelocity({0, 0});
  // Ready stops Update from setting the running speed while the rival pauses and steps back.
  _state = AIState::Ready;
  co_await WaitForSeconds(0.5f);

  // Looked up again after each wait, because the skeleton may have gone in the meantime.
  SkeletonAnimation* s = _skeleton.get();
  if (s) s->SetTimeScale(0.6f);
  SetAnimationName("Run");
  const float d = Random::Range(0.3f, 0.8f);
  const float back = Random::Range(0.5f, 1.0f);
  // Steps back in d seconds, the same time the next line waits: with back 0.8 and d 0.4 it moves
  // 0.8 units left in 0.4 s.
  Tweens::MoveX(transform(), transform()->position().x - back, d);
  co_await WaitForSeconds(d);

  if ((s = _skeleton.get())) s->SetTimeScale(1.0f);
  SetAnimationName("Idle1");
  co_await WaitForSeconds(Random::Range(0.0f, 0.5f));
  // Hands over to Update, which runs to _jumpPosition and makes the jump there.
  _state = AIState::Gear;
}

Routine AICtrl::IEClimb() {
  // With the box off, the rival's own body can't catch on the wall it is climbing.
  if (BoxCollider2D* box = _myBox.get()) box->SetEnabled(false);
  if (Rigidbody2D* rb = _rigid2D.get()) {
    // A kinematic body ignores gravity and forces, so the rival hangs still while "Climb_up"
    // plays.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 0});
  }
  PlayOnce("Climb_up");
  co_await WaitForSeconds(0.4f);

  if (Rigidbody2D* rb = _rigid2D.get()) {
    // Must come before AddForce, which has no effect on a kinematic body.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    const SkeletonAnimation* s = _skeleton.get();
    const Vector3 right = s ? s->transform()->right() : transform()->right();
    // Mostly up, with a slight lean along the drawing's right axis. For right = (1, 0) the
    // direction is (0.06, 1), its length about 1.0018, and the force about (35.9, 598.9).
    Vector2 dir{0.06f * right.x, 1.0f + 0.06f * right.y};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len < 0.00001f ? Vector2{0, 0} : Vector2{dir.x / len, dir.y / len};
    rb->AddForce(dir * kClimbForce);
  }
  PlayOnce("Jump1");
  co_await WaitForSeconds(0.3f);

  SetVelocityX(0);
  // The box comes back only after 0.3 s of flight, giving the rival time to rise past the edge.
  if (BoxCollider2D* box = _myBox.get()) box->SetEnabled(true);
}

// ---------------------------------------------------------------- helpers

void AICtrl::AddUpForce(float force) {
  if (Rigidbody2D* rb = _rigid2D.get()) rb->AddForce({0, force});
}

void AICtrl::SetVelocityX(float vx) {
  // Keeps the vertical speed, so setting the run speed on each frame doesn't cancel a jump or a
  // fall.
  if (Rigidbody2D* rb = _rigid2D.get()) rb->SetVelocity({vx, rb->velocity().y});
}

void AICtrl::SetAnimationName(const char* name) {
  if (SkeletonAnimation* s = _skeleton.get()) s->SetAnimationName(name);
}

void AICtrl::PlayOnce(const char* name) {
  // Plays on track 0 without looping.
  if (SkeletonAnimation* s = _skeleton.get())
    if (AnimationState* st = s->animationState()) st->SetAnimation(0, name, false);
}

// ---------------------------------------------------------------- the start trigger

void StartAI::Reflect(ClassBuilder<StartAI>& b) { b.Field("_aiCtrl", &StartAI::_aiCtrl); }

void StartAI::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  if (AICtrl* ai = _aiCtrl.get()) ai->OnStart();
}
