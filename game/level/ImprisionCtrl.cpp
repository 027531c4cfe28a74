/*
 * Tints the prisoner at the start and, on OnOpenLock, fades the lock's sprites; the end of the
 * lock's own fade sets off the cheer.
 */
#include "game/level/ImprisionCtrl.h"

#include <string>

#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/tween.h"

namespace {
const Color kImprisionPrisonerTint(0.5f, 0.0f, 1.0f, 1.0f);
}  // namespace

void ImprisionCtrl::Reflect(ClassBuilder<ImprisionCtrl>& b) {
  b.Field("_skeleton", &ImprisionCtrl::_skeleton)
      .Field("_lockIron", &ImprisionCtrl::_lockIron)
      .Operation("OnOpenLock", &ImprisionCtrl::OnOpenLock);
}

void ImprisionCtrl::Start() {
  if (SkeletonAnimation* prisoner = _skeleton.get()) prisoner->SetColor(kImprisionPrisonerTint);
}

void ImprisionCtrl::OnOpenLock() {
  Ref<SkeletonAnimation> prisoner = _skeleton;
  // Captures the prisoner's reference, not this component, and checks it again when the fade ends.
  auto cheer = [prisoner] {
    if (SkeletonAnimation* s = prisoner.get()) s->SetAnimationName("Win" + std::to_string(Random::Range(1, 3)));
  };
  SpriteRenderer* lock = _lockIron.get();
  // Without a lock no fade would ever complete, so the cheer runs at once.
  if (!lock) {
    cheer();
    return;
  }
  // The lock's shackle and keyhole are drawings below it: they go with it.
  for (SpriteRenderer* part : lock->GetComponentsInChildren<SpriteRenderer>(true))
    if (part != lock) Tweens::Fade(part, 0.0f, kLockFade);
  // The loop skips the lock because this fade carries the callback, so the cheer plays once
  // however many parts there are.
  Tweens::Fade(lock, 0.0f, kLockFade).OnComplete(cheer);
}
