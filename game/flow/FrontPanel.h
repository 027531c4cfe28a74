// FrontPanel: a full-screen menu panel that must be drawn over the menu's
// other buttons and panels whatever order the scene lists them in. While it
// is open, the object that holds it (its prefab's root) is the last of its
// siblings, which draws last and is hit first; on closing it goes back to its
// place, so other panels listed after it cover its button again.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class FrontPanel : public Behaviour {
 public:
  static void Reflect(ClassBuilder<FrontPanel>&) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _index = -1;  // the holder's place before the panel opened
};
