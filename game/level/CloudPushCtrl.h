// CloudPushCtrl: a bouncy cloud. A runner that lands in it sinks in while the
// cloud plays "action", and 0.3 s later, if it is still inside, is launched
// upward with _pushForce through its own OnSpringPush. The cloud then idles.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class CloudPushCtrl : public Behaviour {
 public:
  static constexpr float kPushDelay = 0.3f;

  static void Reflect(ClassBuilder<CloudPushCtrl>& b);

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  Routine IEPush();

  Ref<SkeletonAnimation> _skelCloud;
  float _pushForce = 0;
  Ref<Transform> _player;
};
