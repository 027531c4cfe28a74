// TutorialCtrl: marks a level as the tutorial level. When the level starts it
// opens the move step of the control tutorial, unless the player has done it
// before; when the level goes (finished, restarted, left), so does whatever
// step is still on the screen.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class TutorialCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TutorialCtrl>&) {}

  void Start() override;
  void OnDestroy() override;

 private:
  bool _opened = false;  // this level put the tutorial on the screen
};
