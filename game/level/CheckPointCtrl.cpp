#include "game/level/CheckPointCtrl.h"

#include "game/flow/Const.h"
#include "game/level/AICtrl.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"
#include "platform/tween.h"

void CheckPointCtrl::Reflect(ClassBuilder<CheckPointCtrl>& b) {
  b.Field("_fxRegenarate", &CheckPointCtrl::_fxRegenarate)
      .Field("_hasCheck", &CheckPointCtrl::_hasCheck)
      .Field("_flag", &CheckPointCtrl::_flag)
      .Field("_flagLit", &CheckPointCtrl::_flagLit);
}

void CheckPointCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (_hasCheck || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // A rival is tagged "Player" to race for the finish, but it keeps no
  // checkpoint: lighting one ahead of the player would take it from the player.
  if (other->GetComponentInParent<AICtrl>()) return;
  _hasCheck = true;
  if (ParticleSystem* fx = _fxRegenarate.get()) fx->Play();
  LightFlag();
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

// The flag swaps to its lit drawing and pops from 1.3 times its size back.
void CheckPointCtrl::LightFlag() {
  SpriteRenderer* flag = _flag.get();
  if (!flag || _flagLit.empty()) return;
  flag->SetImage(_flagLit);
  Transform* t = flag->transform();
  const Vector3 size = t->localScale();
  t->SetLocalScale(size * 1.3f);
  Tweens::Scale(t, size, 0.3f).SetEase(Ease::OutBack);
}
