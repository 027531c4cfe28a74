// BlockLayout: sizes a level block from one field. The block's box collider
// takes `_size`, and the drawings below it follow: "Body" fills the block,
// "Top" is a strip along the top edge (grass, ice, iron plate), "Edge" the lit
// line on the top edge and "Shade" the dark strip along the bottom. Levels
// place a block prefab and give only its size; missing parts are skipped.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;

class BlockLayout : public Behaviour {
 public:
  static constexpr float kEdgeHeight = 0.07f;
  static constexpr float kShadeHeight = 0.14f;

  static void Reflect(ClassBuilder<BlockLayout>& b);

  Vector2 Size() const { return _size; }

  // Lays the block out now (also at edit time).
  void Layout();
  void OnValidate() override;
  void Awake() override;

 private:
  // Width and height of the block, world units; the block is centred on its object.
  Vector2 _size{4, 1};
  // Height of the "Top" strip.
  float _topHeight = 0.35f;
};
