#include "game/level/CheckPointCtrl.h"

#include "game/flow/Const.h"
#include "game/level/AICtrl.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void CheckPointCtrl::Reflect(ClassBuilder<CheckPointCtrl>& b) {
  b.Field("_fxRegenarate", &CheckPointCtrl::_fxRegenarate).Field("_hasCheck", &CheckPointCtrl::_hasCheck);
}

void CheckPointCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (_hasCheck || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // A rival is tagged "Player" to race for the finish, but it keeps no
  // checkpoint: lighting one ahead of the player would take it from the player.
  if (other->GetComponentInParent<AICtrl>()) return;
  _hasCheck = true;
  if (ParticleSystem* fx = _fxRegenarate.get()) fx->Play();
  StartCoroutine(IEClose());
}

Routine CheckPointCtrl::IEClose() {
  // The collider goes off a frame later: switched off inside this contact it
  // would drop the runner's half of the same touch, and the runner would never
  // store the checkpoint.
  co_await NextFrame();
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
  SetEnabled(false);
}
