// TNTCtrl: an explosive crate. The first time the runner bumps into it, it
// blows: the crate's drawing and box go, its blast effect and sound play, and
// loose bodies around it are thrown outward. The runner's own contact with
// the "TNT" tag throws and kills it. A spent crate stays spent.
#pragma once

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class TNTCtrl : public Behaviour {
 public:
  // Reach of the blast on loose bodies (crates, carts), and the impulse it
  // gives one at the crate's centre, falling off to nothing at the reach.
  static constexpr float kBlastRadius = 3.0f;
  static constexpr float kBlastImpulse = 12.0f;

  static void Reflect(ClassBuilder<TNTCtrl>& b);

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;
  void Update() override;

  bool spent() const { return _spent; }

 private:
  void Blast();
  void PushBodiesAround() const;

  bool _spent = false;
};
