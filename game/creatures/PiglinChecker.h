// PiglinChecker: the piglin's sight zone, a trigger that tells its piglin
// when the runner (a body tagged "Player") comes into sight and leaves it.
#pragma once

#include "game/creatures/PiglinCtrl.h"
#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class PiglinChecker : public Behaviour {
 public:
  static void Reflect(ClassBuilder<PiglinChecker>& b);

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

  Ref<PiglinCtrl> _ctrl;
};
