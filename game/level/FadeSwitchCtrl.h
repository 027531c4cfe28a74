// FadeSwitchCtrl: a floor button (its collider tagged "FadeSwitch") that
// makes a row of platforms appear one after another and vanish again. The
// runner presses it (its "Press_button" animation ends in OnShowPlatform);
// platform i shows 0.7 x i s after the press and starts to fade 3 s later.
// The button takes a new press from 3 s on, while its platforms still vanish.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class FadeSwitchCtrl : public Behaviour {
 public:
  static constexpr float kStep = 0.7f;       // seconds between two platforms
  static constexpr float kShowFor = 3.0f;    // seconds from the press until the first fades
  static constexpr float kTween = 0.5f;      // seconds of each grow or fade
  static constexpr float kSmallScale = 0.8f;  // a platform's scale when it comes and goes

  static void Reflect(ClassBuilder<FadeSwitchCtrl>& b);

  void Start() override;

  // True from a press until its platforms begin to vanish: the runner does
  // not press a button that shows.
  bool HasShow() const { return _hasShow; }
  // The press. A press while older platforms still vanish runs beside them.
  void OnShowPlatform();

 private:
  Routine IEShow();
  Routine IEHide();
  static void FadeTo(GameObject* platform, float alpha, float duration, bool deactivateAtEnd);

  bool _hasShow = false;
  std::vector<Ref<GameObject>> _listPlatform;
};
