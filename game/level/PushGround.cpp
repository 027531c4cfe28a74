/*
 * Sets a trigger on an animator when OnPlayAnim is called; Awake looks for one only if the scene
 * set none.
 */
#include "game/level/PushGround.h"

#include "platform/runtime/registry.h"

void PushGround::Reflect(ClassBuilder<PushGround>& b) {
  b.Field("_myAnim", &PushGround::_myAnim).Operation("OnPlayAnim", &PushGround::OnPlayAnim);
}

void PushGround::Awake() {
  if (!_myAnim) _myAnim = GetComponent<Animator>();
}

void PushGround::OnPlayAnim() {
  if (Animator* a = _myAnim.get()) a->SetTrigger("push");
}
