/*
 * Sets off the boat's animator when a body tagged as the player enters, using the assigned
 * animator or, if none is set, the one Awake finds on the same object.
 */
#include "game/level/BoatCtrl.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void BoatCtrl::Reflect(ClassBuilder<BoatCtrl>& b) { b.Field("_myAnim", &BoatCtrl::_myAnim); }

void BoatCtrl::Awake() {
  if (!_myAnim) _myAnim = GetComponent<Animator>();
}

void BoatCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  if (Animator* a = _myAnim.get()) a->SetTrigger("nhun");
}
