// TeleportCtrl: one of a pair of teleport gates. A runner entering this
// gate's trigger is put at the other gate's appear point, keeping its
// velocity, state and parent. Appear points lie outside the gates' triggers,
// or the runner would be sent straight back.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class TeleportCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TeleportCtrl>& b);

  void OnTriggerEnter2D(Collider2D* other) override;

  Ref<Transform> AppearPoint;
  Ref<TeleportCtrl> OtherPort;
};
