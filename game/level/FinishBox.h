// FinishBox: the race marker on the finish gate. The first runner tagged
// "Player" to arrive marks the gate lost by renaming it "lose", and every
// runner that arrives later reads that name and plays its losing animation.
// The rename waits until every contact of the physics step has been
// delivered, so each arriving runner reads the name as it was before its own
// arrival, in whatever order the two halves of a contact are told, and
// runners that arrive in the same step all arrive first.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/routine.h"

template <class C>
class ClassBuilder;

class FinishBox : public Behaviour {
 public:
  static constexpr const char* kLostName = "lose";

  static void Reflect(ClassBuilder<FinishBox>& b);

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine IEMarkLost();

  bool _marking = false;
};
