/*
 * Sets the trigger on the trap's animator when a player collider enters; Start takes that animator
 * from the parent, and without a parent the reference set in the scene stays.
 */
#include "game/level/AutoArrow.h"

#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void AutoArrow::Reflect(ClassBuilder<AutoArrow>& b) { b.Field("_myAnim", &AutoArrow::_myAnim); }

void AutoArrow::Start() {
  if (Transform* parent = transform()->parent()) _myAnim = parent->GetComponent<Animator>();
}

void AutoArrow::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  if (Animator* a = _myAnim.get()) a->SetTrigger("delay");
}
