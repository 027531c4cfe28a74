/*
 * A player-tagged entry picks one arm by comparing x positions, and Swing chains two tweens on it:
 * out, then a delayed return.
 */
#include "game/level/SawTrapCtrl.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"
#include "platform/tween.h"

void SawTrapCtrl::Reflect(ClassBuilder<SawTrapCtrl>& b) {
  b.Field("_sawLeft", &SawTrapCtrl::_sawLeft).Field("_sawRight", &SawTrapCtrl::_sawRight);
}

// The comparison is strict, so a runner at exactly the trap's x swings the left arm.
void SawTrapCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // The arm ahead of the runner closes the way: from the left, the right one.
  if (transform()->position().x > other->transform()->position().x) Swing(_sawRight.get(), 180.0f);
  else Swing(_sawLeft.get(), -180.0f);
}

void SawTrapCtrl::Swing(Transform* arm, float angle) {
  if (!arm) return;
  Ref<Transform> held(arm);
  // The return is created only when the way out ends: up at 0.1 s, held until 2.1 s, down at 2.4
  // s.
  Tweens::LocalRotate(arm, {0, 0, angle}, kSwingOut).OnComplete([held] {
    if (Transform* a = held.get()) Tweens::LocalRotate(a, {0, 0, 0}, kSwingBack).SetDelay(kHold);
  });
}
