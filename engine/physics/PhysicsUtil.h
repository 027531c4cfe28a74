// Small helpers shared by the physics sources: object paths for messages,
// activity checks, hierarchy depth, and Box2D shapes made from placed pieces.
#pragma once

#include <box2d/box2d.h>

#include <string>

#include "engine/physics/ShapeGeometry.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Rigidbody2D.h"

// "Root/Child/Leaf", for warnings.
std::string PathOf(const GameObject* go);
// Whether the object stays active: it and every ancestor are active by
// themselves and none is being destroyed. Unlike activeInHierarchy this is
// already false for the children of an object that is being switched off
// while its hooks run.
bool EffectivelyActive(const GameObject* go);
int DepthOf(const Transform* t);
b2BodyType ToB2Type(RigidbodyType2D type);

// One Box2D shape of a placed collider shape (an edge has one per segment).
class PieceShape {
 public:
  PieceShape(const BodyShape& shape, int piece);
  const b2Shape* shape() const { return _shape; }

 private:
  b2PolygonShape _polygon;
  b2CircleShape _circle;
  b2EdgeShape _edge;
  const b2Shape* _shape = nullptr;
};

// Rewrites a fixture's shape in place (same kind and piece), which keeps its
// contacts; the body's proxies must be refreshed afterwards.
void WritePiece(b2Fixture* fixture, const BodyShape& shape, int piece);
