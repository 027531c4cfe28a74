/*
 * Runs the beat as a chain of coroutines, each covering one cycle of 3 + 4 = 7 s and then starting
 * the next.
 */
#include "game/level/SpikeCtrl.h"

#include "platform/runtime/registry.h"

void SpikeCtrl::Reflect(ClassBuilder<SpikeCtrl>& b) {
  b.Field("_fx", &SpikeCtrl::_fx).Field("_trapBox", &SpikeCtrl::_trapBox);
}

void SpikeCtrl::Start() {
  // Replaces whatever level data put in _trapBox.
  _trapBox = GetComponent<Collider2D>();
  StartCoroutine(IESpike());
}

Routine SpikeCtrl::IESpike() {
  if (ParticleSystem* fx = _fx.get()) fx->Play();
  if (Collider2D* box = _trapBox.get()) box->SetEnabled(true);
  co_await WaitForSeconds(kLethal);
  if (Collider2D* box = _trapBox.get()) box->SetEnabled(false);
  co_await WaitForSeconds(kSafe);
  StartCoroutine(IESpike());
}
