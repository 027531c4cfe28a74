/*
 * Opens the tutorial's move step at level start and remembers doing so for the teardown.
 */
#include "game/flow/TutorialCtrl.h"

#include "game/flow/ButtonCtrlTutorial.h"
#include "platform/runtime/registry.h"

void TutorialCtrl::Start() {
  ButtonCtrlTutorial* tutorial = ButtonCtrlTutorial::Instance;
  if (!tutorial || ButtonCtrlTutorial::Completed()) return;
  _opened = true;
  tutorial->OnActiveMove();
}

void TutorialCtrl::OnDestroy() {
  // A level that opened nothing must not stop the tutorial.
  if (_opened)
    if (ButtonCtrlTutorial* tutorial = ButtonCtrlTutorial::Instance) tutorial->OnStopTutorial();
}
