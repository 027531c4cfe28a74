// BoxCollider2D: a rectangle of `size` centred on the offset.
#pragma once

#include "platform/runtime/physics/Collider2D.h"

class BoxCollider2D final : public Collider2D {
 public:
  static void Reflect(ClassBuilder<BoxCollider2D>& b);

  // Width and height in local units; negative parts read as their magnitude.
  // Default 1 × 1.
  Vector2 size() const { return _size; }
  void SetSize(Vector2 size);

  void DescribeShape(LocalShape& out) const override;

 private:
  Vector2 _size{1.0f, 1.0f};
};
