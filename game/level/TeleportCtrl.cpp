/*
 * Puts a collider tagged as the player at the linked gate's appear point, and leaves it where it
 * is when the link or that point is missing.
 */
#include "game/level/TeleportCtrl.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/registry.h"

void TeleportCtrl::Reflect(ClassBuilder<TeleportCtrl>& b) {
  b.Field("AppearPoint", &TeleportCtrl::AppearPoint).Field("OtherPort", &TeleportCtrl::OtherPort);
}

void TeleportCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  TeleportCtrl* port = OtherPort.get();
  Transform* appear = port ? port->AppearPoint.get() : nullptr;
  if (!appear) return;
  // The body, not the collider's own child object, is what travels.
  Rigidbody2D* rb = other->attachedRigidbody();
  // A collider attached to no rigidbody has its own transform moved instead.
  Transform* body = rb ? rb->transform() : other->transform();
  body->SetPosition(appear->position());
}
