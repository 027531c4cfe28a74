// ChickenClick: a tap target in the world. A press of the primary pointer
// (mouse button or first finger) on this object's collider, seen through
// UiCam, fires EvtClick; scenes bind it to what the tap should do (the
// jockey's offer).
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/event.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/render/Camera.h"

template <class C>
class ClassBuilder;

class ChickenClick : public Behaviour {
 public:
  static void Reflect(ClassBuilder<ChickenClick>& b);

  void Start() override;
  void Update() override;

  // Whether a press at `screen` (pixels) lands on this object's collider.
  bool Hits(const Vector3& screen) const;

  Ref<Camera> UiCam;
  EventList EvtClick;

 private:
  Ref<Collider2D> _myCollider;
};
