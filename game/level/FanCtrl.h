// FanCtrl: a fan and the wind zone it blows through. Running, its drawing
// plays "On", the zone (an area effector on _boxWind) is active and the
// stream of air shows; stopped, "Off", no zone, no stream. Levels switch it
// with OnOpen and OnStop from level events.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

template <class C>
class ClassBuilder;

class FanCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<FanCtrl>& b);

  void Start() override;
  void OnOpen();
  void OnStop();

 private:
  bool _isOpen = false;  // the state at level start only
  Ref<SkeletonAnimation> _skelFan;
  Ref<ParticleSystem> _fxWin;
  Ref<GameObject> _boxWind;
};
