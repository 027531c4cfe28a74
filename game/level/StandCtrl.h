// StandCtrl: a pressure plate. Any body in its trigger presses it: the top
// (child 0) sinks in 0.2 s, then EventOn fires; when a body leaves, the top
// comes back up in 0.2 s, then EventOff fires. Levels bind the two events to
// other objects (a fan's OnOpen/OnStop, a cart's OnMoveRight/OnStop, a lift's
// OnSetDelay). With two bodies on it the first to leave raises it, and the
// one still there presses it again at the next physics step.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class StandCtrl : public Behaviour {
 public:
  static constexpr float kPressedY = -0.155f;  // the top's local y when down
  static constexpr float kTravel = 0.2f;       // seconds down or up

  static void Reflect(ClassBuilder<StandCtrl>& b);

  void Start() override;
  void OnTriggerStay2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

  bool HasOpen() const { return _hasOpen; }

  EventList EventOn;
  EventList EventOff;

 private:
  void MoveTop(float y, EventList StandCtrl::*event);

  Ref<Transform> _congligh;
  bool _hasOpen = false;
};
