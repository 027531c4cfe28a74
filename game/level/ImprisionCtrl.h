// ImprisionCtrl: the cage at a prison finish (a "Finish" whose object name
// contains "Imprision"). The prisoner waits tinted violet; when the runner has
// played "Set_free" it calls OnOpenLock: the lock (with the drawings below it)
// fades in 0.5 s and then the prisoner cheers (Win1 to Win3). The runner ends
// the level 1.5 s later.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class ImprisionCtrl : public Behaviour {
 public:
  static constexpr float kLockFade = 0.5f;  // seconds

  static void Reflect(ClassBuilder<ImprisionCtrl>& b);

  void Start() override;
  void OnOpenLock();

 private:
  Ref<SkeletonAnimation> _skeleton;
  Ref<SpriteRenderer> _lockIron;
};
