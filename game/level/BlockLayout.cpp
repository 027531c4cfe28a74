/*
 * Sizes a block's box collider and its child drawings from one size, all centred on the object.
 * Awake and OnValidate run the same layout, which writes absolute values, so running it again
 * changes nothing.
 */
#include "game/level/BlockLayout.h"

#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/SpriteRenderer.h"

void BlockLayout::Reflect(ClassBuilder<BlockLayout>& b) {
  b.Field("_size", &BlockLayout::_size).Field("_topHeight", &BlockLayout::_topHeight);
}

namespace {
void Place(Transform* parent, const char* child, Vector2 size, float y) {
  Transform* t = parent->Find(child);
  if (!t) return;
  // z is kept, so the depth each drawing was placed at survives.
  t->SetLocalPosition({0, y, t->localPosition().z});
  if (auto* sprite = t->GetComponent<SpriteRenderer>()) sprite->SetSize(size);
}
}  // namespace

void BlockLayout::Layout() {
  const Vector2 size{std::fabs(_size.x), std::fabs(_size.y)};
  if (auto* box = GetComponent<BoxCollider2D>()) {
    box->SetSize(size);
    box->SetOffset({0, 0});
  }
  const float top = size.y / 2;
  const float strip = std::fmin(_topHeight, size.y);
  Transform* t = transform();
  Place(t, "Body", size, 0);
  // A 4 by 1 block has top 0.5; a 0.35 strip is centred at 0.5 - 0.175 = 0.325, so its upper side
  // meets the block's.
  Place(t, "Top", {size.x, strip}, top - strip / 2);
  Place(t, "Edge", {size.x, kEdgeHeight}, top - kEdgeHeight / 2);
  Place(t, "Shade", {size.x, std::fmin(kShadeHeight, size.y)}, -top + std::fmin(kShadeHeight, size.y) / 2);
}

void BlockLayout::OnValidate() { Layout(); }
void BlockLayout::Awake() { Layout(); }
