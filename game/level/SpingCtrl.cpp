/*
 * An entry from above triggers the animation, stores the runner in _player and calls Push, which
 * launches whatever _player holds.
 */
#include "game/level/SpingCtrl.h"

#include "game/flow/Const.h"
#include "game/player/StickmanCtrl.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void SpingCtrl::Reflect(ClassBuilder<SpingCtrl>& b) {
  b.Field("_xForce", &SpingCtrl::_xForce).Field("_myAnim", &SpingCtrl::_myAnim).Field("_player", &SpingCtrl::_player);
}

void SpingCtrl::Start() { _myAnim = GetComponent<Animator>(); }

void SpingCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // Compares the two objects' positions, not their collider edges: with the spring at y = 2, a
  // runner at 2.1 is launched and one at 2 is not.
  if (other->transform()->position().y <= transform()->position().y) return;
  if (Animator* a = _myAnim.get()) a->SetTrigger("push");
  // Must come before Push, which takes its target from this field.
  _player = other->gameObject();
  Push();
}

void SpingCtrl::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag(Const::TAG_PLAYER)) _player = nullptr;
}

void SpingCtrl::Push() {
  // Only the player's runner is launched; a rival carries another controller.
  if (GameObject* p = _player.get())
    if (StickmanCtrl* runner = p->GetComponent<StickmanCtrl>()) runner->OnSpringPush(_xForce);
}
