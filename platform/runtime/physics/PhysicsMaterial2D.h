// PhysicsMaterial2D: friction and bounce shared by colliders (a JSON asset of
// type "PhysicsMaterial2D", or made in code). A collider uses its own
// material, else its rigid body's, else friction 0.4 and no bounce.
#pragma once

#include "platform/runtime/asset.h"

template <class C>
class ClassBuilder;

class PhysicsMaterial2D final : public Asset {
 public:
  static void Reflect(ClassBuilder<PhysicsMaterial2D>& b);

  static constexpr float kDefaultFriction = 0.4f;

  // Coulomb friction coefficient, 0 (ice) and up; negative values read as 0.
  // Two touching surfaces combine as sqrt(f1 × f2).
  float friction() const { return _friction; }
  void SetFriction(float friction) { _friction = friction < 0 ? 0 : friction; }
  // Restitution, 0 (no bounce) to 1 (elastic); clamped to that range.
  // Two touching surfaces use the larger value.
  float bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness) { _bounciness = bounciness < 0 ? 0 : (bounciness > 1 ? 1 : bounciness); }

 private:
  float _friction = kDefaultFriction;
  float _bounciness = 0.0f;
};
