// CircleCollider2D: a circle of `radius` around the offset. Under a
// non-uniform scale the larger axis scale sizes it.
#pragma once

#include "platform/runtime/physics/Collider2D.h"

class CircleCollider2D final : public Collider2D {
 public:
  static void Reflect(ClassBuilder<CircleCollider2D>& b);

  // Local units, 0 and up (negative reads as its magnitude). Default 0.5.
  float radius() const { return _radius; }
  void SetRadius(float radius);

  void DescribeShape(LocalShape& out) const override;

 private:
  float _radius = 0.5f;
};
