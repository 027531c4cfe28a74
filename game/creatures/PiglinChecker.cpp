/*
 * Filters trigger contacts down to the player's colliders and passes them to the linked
 * PiglinCtrl, which walks towards the transform it was given until it is cleared. With no piglin
 * linked, contacts are ignored.
 */
#include "game/creatures/PiglinChecker.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/registry.h"

namespace {
// The runner's own transform, not that of whichever of its colliders touched.
Transform* PiglinCheckerBodyOf(Collider2D* c) {
  Rigidbody2D* rb = c->attachedRigidbody();
  // A collider with no rigid body stands for itself.
  return rb ? rb->transform() : c->transform();
}
}  // namespace

void PiglinChecker::Reflect(ClassBuilder<PiglinChecker>& b) { b.Field("_ctrl", &PiglinChecker::_ctrl); }

void PiglinChecker::OnTriggerEnter2D(Collider2D* other) {
  PiglinCtrl* ctrl = _ctrl.get();
  if (!ctrl || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  ctrl->OnSetPlayer(PiglinCheckerBodyOf(other));
}

void PiglinChecker::OnTriggerExit2D(Collider2D* other) {
  PiglinCtrl* ctrl = _ctrl.get();
  if (!ctrl || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  ctrl->OnRemovePlayer();
}
