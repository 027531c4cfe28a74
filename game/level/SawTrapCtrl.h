// SawTrapCtrl: a pair of saw arms folded down beside a gap. When the runner
// walks into the trap's trigger, the arm on the side it comes from swings up
// across its way in 0.1 s, holds there for 2 s and folds back in 0.3 s. The
// arms' blades carry the lethal colliders; the trap only moves them.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

template <class C>
class ClassBuilder;

class SawTrapCtrl : public Behaviour {
 public:
  static constexpr float kSwingOut = 0.1f;
  static constexpr float kHold = 2.0f;
  static constexpr float kSwingBack = 0.3f;

  static void Reflect(ClassBuilder<SawTrapCtrl>& b);

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  // Out to `angle` degrees about z, then back to rest. A new swing starts on
  // top of one under way, as a second runner step into the trap would.
  static void Swing(Transform* arm, float angle);

  Ref<Transform> _sawLeft;   // swings to -180
  Ref<Transform> _sawRight;  // swings to +180
};
