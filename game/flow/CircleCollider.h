// CircleCollider: a touchable object of the world. A press on its collider
// runs the event the level or menu binds to it (`Action`).
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/event.h"

template <class C>
class ClassBuilder;

class CircleCollider : public Behaviour {
 public:
  static void Reflect(ClassBuilder<CircleCollider>& b);

  EventList Action;

  void OnMouseDown() override { Action.Invoke(); }
};
