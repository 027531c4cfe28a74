#include "game/level/AddChildPlatform.h"

#include "game/level/ElevatorCtrl.h"
#include "platform/runtime/registry.h"

void AddChildPlatform::Reflect(ClassBuilder<AddChildPlatform>& b) {
  b.Field("_ctrl", &AddChildPlatform::_ctrl).Operation("OnStop", &AddChildPlatform::OnStop);
}

void AddChildPlatform::OnStop() {
  if (ElevatorCtrl* lift = _ctrl.get()) lift->OnSetDelay(true);
  StartCoroutine(IEResume());
}

// Pauses are not counted: each bump resumes the lift 1.3 s after itself.
Routine AddChildPlatform::IEResume() {
  co_await WaitForSeconds(kPause);
  if (ElevatorCtrl* lift = _ctrl.get()) lift->OnSetDelay(false);
}
