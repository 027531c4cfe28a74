// SpikeCtrl: a spike field on a fixed beat from level start: lethal for 3 s
// (its own collider on, its effect played as the spikes shoot up), then safe
// for 4 s. The spikes' drawing follows the same beat on the object's animator.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/render/ParticleSystem.h"

template <class C>
class ClassBuilder;

class SpikeCtrl : public Behaviour {
 public:
  static constexpr float kLethal = 3.0f;
  static constexpr float kSafe = 4.0f;

  static void Reflect(ClassBuilder<SpikeCtrl>& b);

  void Start() override;

 private:
  Routine IESpike();

  Ref<ParticleSystem> _fx;
  Ref<Collider2D> _trapBox;
};
