// PendulumCtrl: draws a pendulum's rope. It sits on the pivot; every frame it
// runs the line from the pivot to the swinging weight, a child of the pivot
// whose rigid body hangs on a hinge joint. The swing itself is physics; the
// runner grabs the weight through its head sensor.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/render/LineRenderer.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class PendulumCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<PendulumCtrl>& b);

  void Start() override;
  void Update() override;

 private:
  // Point 0 at the pivot, point 1 at the weight, in the line's own space
  // (the pivot's local space for a local-space line on the pivot).
  void DrawRope(LineRenderer& line, const Transform& weight) const;

  Ref<Transform> _transPendulum;  // the weight
  Ref<LineRenderer> _line;        // the rope
};
