/*
 * A one-shot trigger that hands the jump step to the ButtonCtrlTutorial instance.
 */
#include "game/flow/GuideJump.h"

#include "game/flow/ButtonCtrlTutorial.h"
#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void GuideJump::OnTriggerEnter2D(Collider2D* other) {
  if (_fired || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // Set before the tutorial check, so the zone is spent even when the step is not shown.
  _fired = true;
  ButtonCtrlTutorial* tutorial = ButtonCtrlTutorial::Instance;
  if (tutorial && !ButtonCtrlTutorial::Completed()) tutorial->OnActiveJump();
  gameObject()->SetActive(false);
}
