// FrontPanel: a full-screen menu panel that must be drawn over the menu's
// other buttons and panels whatever order the scene lists them in. When it
// opens it moves the object that holds it (its prefab's root) to the end of
// that object's siblings, which draws last and is hit first.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class FrontPanel : public Behaviour {
 public:
  static void Reflect(ClassBuilder<FrontPanel>&) {}
  void OnEnable() override;
};
