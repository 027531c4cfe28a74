/*
 * Passes a play request on to an animator as a trigger; one set in the scene goes before the
 * object's own.
 */
#include "game/level/ThrowGround.h"

#include "platform/runtime/registry.h"

void ThrowGround::Reflect(ClassBuilder<ThrowGround>& b) {
  b.Field("_myAnim", &ThrowGround::_myAnim).Operation("OnPlayAnim", &ThrowGround::OnPlayAnim);
}

void ThrowGround::Awake() {
  if (!_myAnim) _myAnim = GetComponent<Animator>();
}

void ThrowGround::OnPlayAnim() {
  if (Animator* a = _myAnim.get()) a->SetTrigger("push");
}
