// AddChildPlatform: the deck of a path lift (or of anything else that carries
// the runner). It carries the runner as a CarryPlatform does; bumped from the
// side by a runner's front sensor, it pauses its lift and the lift's linked
// lifts for 1.3 s.
#pragma once

#include "game/level/CarryPlatform.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class ElevatorCtrl;

class AddChildPlatform : public CarryPlatform {
 public:
  static constexpr float kPause = 1.3f;

  static void Reflect(ClassBuilder<AddChildPlatform>& b);

  void OnStop();

 private:
  Routine IEResume();

  Ref<ElevatorCtrl> _ctrl;
};
