// CheckPointCtrl: a checkpoint flag. The runner stores the checkpoint's
// transform as its respawn point when it enters the "CheckPoint" trigger; the
// checkpoint itself plays its effect the first time the runner arrives and
// then switches off, so it fires once per level.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/ParticleSystem.h"

template <class C>
class ClassBuilder;

class CheckPointCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CheckPointCtrl>& b);

  bool HasCheck() const { return _hasCheck; }

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine IEClose();

  Ref<ParticleSystem> _fxRegenarate;
  bool _hasCheck = false;
};
