/*
 * Launches the player a moment after it enters the cloud. Entry stores the player's transform,
 * plays the animation and starts the delayed push; _player links the handlers to that coroutine,
 * since leaving clears it and the push then finds nobody.
 */
#include "game/level/CloudPushCtrl.h"

#include "game/flow/Const.h"
#include "game/player/StickmanCtrl.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void CloudPushCtrl::Reflect(ClassBuilder<CloudPushCtrl>& b) {
  b.Field("_skelCloud", &CloudPushCtrl::_skelCloud)
      .Field("_pushForce", &CloudPushCtrl::_pushForce)
      .Field("_player", &CloudPushCtrl::_player);
}

void CloudPushCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_PLAYER)) return;
  _player = other->transform();
  if (SkeletonAnimation* skel = _skelCloud.get()) {
    // The listener holds a Ref and checks it when "action" completes, as the skeleton may be gone
    // by then.
    Ref<SkeletonAnimation> cloud(skel);
    if (auto entry = skel->animationState()->SetAnimation(0, "action", false))
      entry->AddCompleteListener(
          [cloud](TrackEntry&) {
            if (SkeletonAnimation* c = cloud.get()) c->animationState()->SetAnimation(0, "idle", true);
          },
          this);
  }
  StartCoroutine(IEPush());
}

void CloudPushCtrl::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag(Const::TAG_PLAYER)) _player = nullptr;
}

Routine CloudPushCtrl::IEPush() {
  co_await WaitForSeconds(kPushDelay);
  // A body tagged as the player but without a StickmanCtrl is not launched.
  if (Transform* p = _player.get())
    if (StickmanCtrl* runner = p->GetComponent<StickmanCtrl>()) runner->OnSpringPush(_pushForce);
}
