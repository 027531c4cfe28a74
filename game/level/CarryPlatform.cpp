/*
 * Moves the player in and out of the platform's hierarchy on contact. Passing true to SetParent
 * keeps the body's world position, so it doesn't jump when its parent changes.
 */
#include "game/level/CarryPlatform.h"

#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collision2D.h"

void CarryPlatform::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(Const::TAG_PLAYER)) return;
  collision.transform->SetParent(transform(), true);
}

void CarryPlatform::OnCollisionExit2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(Const::TAG_PLAYER)) return;
  collision.transform->SetParent(nullptr, true);
}
