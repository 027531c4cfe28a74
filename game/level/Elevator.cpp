#include "game/level/Elevator.h"

#include "platform/runtime/registry.h"

void Elevator::Reflect(ClassBuilder<Elevator>& b) {
  b.Field("_animElevator", &Elevator::_animElevator).Operation("OnStopElevator", &Elevator::OnStopElevator);
}

void Elevator::OnStopElevator() { StartCoroutine(IEStopElevator()); }

// A second bump during a freeze schedules a second thaw, 1.5 s after itself.
Routine Elevator::IEStopElevator() {
  if (Animator* a = _animElevator.get()) a->SetEnabled(false);
  co_await WaitForSeconds(kFreeze);
  if (Animator* a = _animElevator.get()) a->SetEnabled(true);
}
