/*
 * Lets the first player-tagged entry start the gate's single rename, which a coroutine delays.
 */
#include "game/level/FinishBox.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void FinishBox::Reflect(ClassBuilder<FinishBox>&) {}

void FinishBox::OnTriggerEnter2D(Collider2D* other) {
  if (_marking || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // Set before the coroutine starts and not cleared afterwards, so a second runner in the same
  // step starts no second rename.
  _marking = true;
  StartCoroutine(IEMarkLost());
}

Routine FinishBox::IEMarkLost() {
  // Resumes once this step's contacts have all been delivered.
  co_await WaitForFixedUpdate();
  gameObject()->SetName(kLostName);
}
