/*
 * Switches the fan's drawing, wind zone and air stream together. Start sends the level's _isOpen
 * through the same two methods that level events call.
 */
#include "game/level/FanCtrl.h"

#include "platform/runtime/registry.h"

void FanCtrl::Reflect(ClassBuilder<FanCtrl>& b) {
  b.Field("_isOpen", &FanCtrl::_isOpen)
      .Field("_skelFan", &FanCtrl::_skelFan)
      .Field("_fxWin", &FanCtrl::_fxWin)
      .Field("_boxWind", &FanCtrl::_boxWind)
      .Operation("OnOpen", &FanCtrl::OnOpen)
      .Operation("OnStop", &FanCtrl::OnStop);
}

void FanCtrl::Start() {
  // Both branches act, so the parts' saved state does not matter: a zone saved active goes off
  // when _isOpen is false.
  if (_isOpen) OnOpen();
  else OnStop();
}

void FanCtrl::OnOpen() {
  if (SkeletonAnimation* skel = _skelFan.get()) skel->SetAnimationName("On");
  if (GameObject* wind = _boxWind.get()) wind->SetActive(true);
  if (ParticleSystem* fx = _fxWin.get()) fx->Play();
}

void FanCtrl::OnStop() {
  if (SkeletonAnimation* skel = _skelFan.get()) skel->SetAnimationName("Off");
  if (GameObject* wind = _boxWind.get()) wind->SetActive(false);
  if (ParticleSystem* fx = _fxWin.get()) fx->Stop();
}
