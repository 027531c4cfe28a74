// The special moves the sensors start: the ledge climb, the wall climb, the
// monkey bars, the candle pull-up, the dash and the pendulum grab.
//
// Each move holds the body still (kinematic, its box and the feet sensor off),
// plays its animations, moves the runner and hands it back to physics. The
// state is WallJump throughout, so the frame update ignores move input and
// jumps are refused. Nothing checks for a move already running and nothing
// cancels one: a second sensor event starts a second routine beside the first,
// and a move outlives a death (each step acts on what it finds).
//
// Switching the feet sensor off while it stands on ground reports nothing to
// the sensor itself (a switched-off object's behaviours get no messages; see
// docs/physics.md), so the state stays WallJump until the sensor, switched on
// again, finds the runner in the air (take-off: Jump) or on ground it had
// left (landing: Idle).
#include <cmath>

#include "game/player/GroundCheck.h"
#include "game/player/StickmanCtrl.h"
#include "game/player/TopCheck.h"
#include "game/player/WallJump.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/time.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween.h"

namespace {
// Ground layer (8): walls, ledges, bars.
constexpr int kGroundMask = 256;

void SetActive(Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

Vector2 At(const Component* c) {
  const Vector3 p = c->transform()->position();
  return {p.x, p.y};
}

// Straight up, tipped a little towards the facing: the climbs' jump-off.
Vector2 UpAndForward(Vector2 f) {
  const Vector2 d = Vector2{0, 1} + f * 0.06f;
  return d / std::sqrt(d.x * d.x + d.y * d.y);
}
}  // namespace

Vector2 StickmanCtrl::Facing() const {
  SkeletonAnimation* s = _skeleton.get();
  if (!s) return {1, 0};
  const Vector3 r = s->transform()->right();
  const float len = std::sqrt(r.x * r.x + r.y * r.y);
  return len > 0 ? Vector2{r.x / len, r.y / len} : Vector2{1, 0};
}

bool StickmanCtrl::GroundAround(Vector2 point, float radius) {
  return Physics2D::OverlapCircle(point, radius, kGroundMask) != nullptr;
}

// ---------------------------------------------------------------- dispatch

void StickmanCtrl::HoldStill() {
  SetVelocity({0, 0});
  SetBodyType(RigidbodyType2D::Kinematic);
}

void StickmanCtrl::OnWallJump(WallType type) {
  if (_state == State::Dead || _state == State::Push) return;
  if (type == WallType::Dash && !Grounded()) return;
  SetMyState(State::WallJump);
  HoldStill();
  SetBodyColliderOn(false);
  SetActive(_groundCheck.get(), false);
  switch (type) {
    case WallType::Ground: StartCoroutine(IEWallJump()); break;
    case WallType::Climb: StartCoroutine(IEClimbWall()); break;
    case WallType::Monkey: StartCoroutine(IEMonkey()); break;
    case WallType::Candle: StartCoroutine(IECandle()); break;
    case WallType::Dash: StartCoroutine(IEDash()); break;
    case WallType::Pendulum:
    case WallType::Elevator: break;  // never raised by a sensor
  }
}

// ---------------------------------------------------------------- the moves

Routine StickmanCtrl::IEWallJump() {
  PlayOnce("Climb_up");
  co_await WaitForSeconds(0.4f);

  SetBodyType(RigidbodyType2D::Dynamic);
  const Vector2 f = Facing();
  Vector2 origin = At(this);
  if (WallJump* front = _wallCheck.get()) origin = At(front);
  origin += f * 0.2f + Vector2{0, 0.5f};
  // Something of the ground above the ledge: push straight up so the runner
  // does not knock its head getting onto it; in the open, up and forward.
  if (Physics2D::Raycast(origin, {0, 1}, 2.0f, kGroundMask))
    AddForce({0, 1.1f * _jumpForce});
  else
    AddForce(UpAndForward(f) * (1.2f * _jumpForce));
  PlayOnce("Jump1");
  co_await WaitForSeconds(0.3f);

  SetActive(_groundCheck.get(), true);
  SetBodyColliderOn(true);
}

Routine StickmanCtrl::IEClimbWall() {
  SetAnimationName("Climb_idle");
  float t = 0;
  do {
    _state = State::WallJump;
    SetVelocity({0, 0});
    t += Time::deltaTime();
    co_await NextFrame();
  } while (t < 0.3f);

  SetAnimationName("Climb_ladder");
  // Up the wall while the front sensor still touches it; the test runs in
  // this frame first, then once per frame after each step.
  while (_wallCheck && GroundAround(At(_wallCheck.get()), 0.1f)) {
    transform()->Translate(transform()->up() * (3.0f * Time::deltaTime()));
    _state = State::WallJump;
    SetVelocity({0, 0});
    co_await NextFrame();
  }

  SetAnimationName("Climb_idle");
  co_await WaitForSeconds(0.5f);

  SetBodyType(RigidbodyType2D::Dynamic);
  AddForce(UpAndForward(Facing()) * (1.2f * _jumpForce));
  PlayOnce("Jump1");
  co_await WaitForSeconds(0.3f);

  SetActive(_groundCheck.get(), true);
  SetBodyColliderOn(true);
}

Routine StickmanCtrl::IEMonkey() {
  SetAnimationName("Monkey_climb_idle");
  SetActive(_wallCheck.get(), false);
  co_await WaitForSeconds(0.5f);

  SetAnimationName("Monkey_climb");
  // One bar ahead: a hand over to it, a unit a half second, in the facing.
  auto barAhead = [this] {
    const Vector2 front = _wallCheck ? At(_wallCheck.get()) : At(this);
    return GroundAround(front + Facing(), 0.5f);
  };
  while (barAhead()) {
    const float step = Facing().x >= 0 ? 1.0f : -1.0f;
    Tweens::MoveX(transform(), transform()->position().x + step, 0.5f);
    co_await WaitForSeconds(0.5f);
  }

  // The end of the bars: the pose holds a moment before the jump-off.
  if (SkeletonAnimation* s = _skeleton.get()) s->SetTimeScale(0);
  co_await WaitForSeconds(0.1f);

  if (SkeletonAnimation* s = _skeleton.get()) s->SetTimeScale(1);
  SetBodyType(RigidbodyType2D::Dynamic);
  AddForce((Facing() * 0.6f + Vector2{0, 1}) * (0.6f * _jumpForce));
  PlayOnce("Jump3");
  co_await WaitForSeconds(0.3f);

  SetActive(_groundCheck.get(), true);
  SetBodyColliderOn(true);
  SetActive(_wallCheck.get(), true);
}

Routine StickmanCtrl::IECandle() {
  SetAnimationName("Hanging");
  SetActive(_wallCheck.get(), false);
  co_await WaitForSeconds(0.5f);

  Ref<StickmanCtrl> self(this);
  OnPlayAnim("Climb", "Idle1", [self] {
    StickmanCtrl* me = self.get();
    if (!me) return;
    SetActive(me->_groundCheck.get(), true);
    me->SetBodyColliderOn(true);
    SetActive(me->_wallCheck.get(), true);
    me->SetBodyType(RigidbodyType2D::Dynamic);
    me->SetMyState(State::Idle);
    me->transform()->Translate({0, 1.8f, 0});
  });
}

Routine StickmanCtrl::IEDash() {
  SetMyState(State::WallJump);
  OnStop();
  SetActive(_topCheck.get(), false);
  SetActive(_wallCheck.get(), false);
  SetBodyColliderOn(false);
  SetBodyType(RigidbodyType2D::Kinematic);

  const SkeletonAnimation* s = _skeleton.get();
  const float dir = !s || s->transform()->localEulerAngles().y == 0.0f ? 1.0f : -1.0f;
  SetAnimationName("Dutch");

  // Slide while the tunnel's roof is still ahead; at least one step.
  bool roof = false;
  do {
    roof = false;
    if (Transform* stop = _stopWall.get()) {
      const Vector3 p = stop->position();
      roof = Physics2D::OverlapPoint({p.x, p.y + 1.0f}, kGroundMask) != nullptr;
    }
    transform()->Translate(transform()->TransformDirection({dir * 10.0f * Time::deltaTime(), 0, 0}));
    co_await NextFrame();
  } while (roof);

  SetAnimationName("Idle1");
  SetActive(_topCheck.get(), true);
  SetActive(_wallCheck.get(), true);
  SetBodyColliderOn(true);
  SetBodyType(RigidbodyType2D::Dynamic);
  SetVelocity({0, 0});
  SetActive(_groundCheck.get(), true);
  SetMyState(State::Idle);
}

// ---------------------------------------------------------------- pendulum

void StickmanCtrl::OnPendulum(GameObject* obj) {
  SetMyState(State::WallJump);
  _objPendulum = obj;
  _isPendulum = true;
  HoldStill();
  SetAnimationName("Hanging");
  // Carried by the swing; the box and the feet sensor stay on.
  if (obj) transform()->SetParent(obj->transform(), true);
}
