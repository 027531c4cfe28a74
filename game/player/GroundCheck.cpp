/*
 * Tests for ground every physics step and turns changes into landing and take-off callbacks. The
 * trigger handlers report leaving the last entered ground on a path of their own, so a single
 * take-off can raise the exit callback twice.
 */
#include "game/player/GroundCheck.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/registry.h"

void GroundCheck::Reflect(ClassBuilder<GroundCheck>& b) {
  b.Field("_onGround", &GroundCheck::_onGround).Field("_cacheGround", &GroundCheck::_cacheGround);
}

void GroundCheck::SetOnGround(bool onGround) {
  if (onGround == _onGround) return;
  // Stored before the callback runs, so a handler that asks OnGround gets the new value.
  _onGround = onGround;
  if (onGround) {
    if (_evtOnground) _evtOnground();
  } else if (_evtExitGround) {
    _evtExitGround();
  }
}

void GroundCheck::OnSetEvent(std::function<void()> evtOnground, std::function<void()> evtExit) {
  _evtOnground = std::move(evtOnground);
  _evtExitGround = std::move(evtExit);
}

bool GroundCheck::TestGround() const {
  const Vector3 p = transform()->position();
  // The mask 1280 is 256 + 1024, bits 8 and 10.
  return Physics2D::OverlapCircle({p.x, p.y}, kRadius, kMask) != nullptr;
}

void GroundCheck::FixedUpdate() { SetOnGround(TestGround()); }

void GroundCheck::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->CompareTag(Const::TAG_GROUND)) _cacheGround = other->gameObject();
}

void GroundCheck::OnTriggerExit2D(Collider2D* other) {
  // Reported as a take-off even when the circle test still finds ground, and
  // without touching _onGround: the runner's exit handler copes with both.
  if (!other || !other->CompareTag(Const::TAG_GROUND)) return;
  // Stepping from one ground to the next can enter the new one first; leaving the old one is then
  // no take-off.
  if (_cacheGround.get() != other->gameObject()) return;
  if (_evtExitGround) _evtExitGround();
}
