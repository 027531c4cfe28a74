// MelonCtrl: a watermelon pick-up (5 coins, counted by the runner itself).
// It is shown only while the remote melon switch is on; picked up, it hops
// off the runner and bursts.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class MelonCtrl : public Behaviour {
 public:
  static constexpr float kHopTime = 0.2f;

  static void Reflect(ClassBuilder<MelonCtrl>& b);

  void Awake() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine IEPickUp(Ref<Transform> body);

  Ref<ParticleSystem> _fxMelon;
  bool _picked = false;
};
