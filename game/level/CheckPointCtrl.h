// CheckPointCtrl: a checkpoint flag. The runner stores the checkpoint's
// transform as its respawn point when it enters the "CheckPoint" trigger; the
// checkpoint itself lights up the first time the runner arrives (its flag
// changes to the lit drawing with a little pop, its effect plays) and then
// switches off, so it fires once per level.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include <string>

#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"

template <class C>
class ClassBuilder;

class CheckPointCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CheckPointCtrl>& b);

  bool HasCheck() const { return _hasCheck; }

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine IEClose();

  void LightFlag();

  Ref<ParticleSystem> _fxRegenarate;
  bool _hasCheck = false;
  Ref<SpriteRenderer> _flag;  // the flag drawing; "" images keep it as it is
  std::string _flagLit;       // the drawing the flag changes to once reached
};
