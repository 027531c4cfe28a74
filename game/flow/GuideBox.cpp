/*
 * Entry by a collider with the player tag sends this zone's text to the GameController instance,
 * and exit asks it to hide the box.
 */
#include "game/flow/GuideBox.h"

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void GuideBox::Reflect(ClassBuilder<GuideBox>& b) {
  b.Field("_message", &GuideBox::_message).Field("type", &GuideBox::type);
}

void GuideBox::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  if (GameController* gc = GameController::Instance) gc->OnShowGuide(_message, type);
}

void GuideBox::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // The call names no zone, so the controller cannot tell which one was left.
  if (GameController* gc = GameController::Instance) gc->OnHideGuide();
}
