/*
 * Turns each player-tagged entry into one delayed "fall" trigger on the animator; no state links
 * the entries, so each runs its own coroutine.
 */
#include "game/level/FallGround.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void FallGround::Reflect(ClassBuilder<FallGround>& b) { b.Field("_myAnim", &FallGround::_myAnim); }

void FallGround::Awake() {
  // A reference already filled wins; the lookup on this object only covers an empty one.
  if (!_myAnim) _myAnim = GetComponent<Animator>();
}

// Every entry schedules its own fall.
void FallGround::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  StartCoroutine(IEFall());
}

Routine FallGround::IEFall() {
  co_await WaitForSeconds(kFallDelay);
  if (Animator* a = _myAnim.get()) a->SetTrigger("fall");
}
