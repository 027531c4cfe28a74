/*
 * Answers questions about the transform hierarchy by walking up parent links, and turns placed
 * shapes into Box2D geometry. PieceShape builds a shape of its own, while WritePiece rewrites the
 * one a fixture holds. Both derive the geometry in the same way for each kind, so change them
 * together or a rewritten fixture will differ from a newly built shape.
 */
#include "engine/physics/PhysicsUtil.h"

std::string PathOf(const GameObject* go) {
  std::string path;
  // Climbs from the object to its root, putting each name in front: "Leaf", then "Child/Leaf". A
  // null object gives an empty path.
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path;
}

bool EffectivelyActive(const GameObject* go) {
  // A null object skips the loop and counts as active.
  for (const GameObject* g = go; g;) {
    if (!g->activeSelf() || g->IsDestroyPending()) return false;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return true;
}

// A root has depth 0 and its grandchild 2. The transform must not be null.
int DepthOf(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

b2BodyType ToB2Type(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  // Reached only by a value outside the enum, which is treated as dynamic.
  return b2_dynamicBody;
}

// shape() points into this object's own members, so it must not be used after the PieceShape is
// gone.
PieceShape::PieceShape(const BodyShape& s, int piece) {
  switch (s.kind) {
    case LocalShape::Kind::Box:
      _polygon.SetAsBox(s.half.x, s.half.y, b2Vec2(s.center.x, s.center.y), s.angle);
      _shape = &_polygon;
      break;
    case LocalShape::Kind::Circle:
      _circle.m_p.Set(s.center.x, s.center.y);
      _circle.m_radius = s.radius;
      _shape = &_circle;
      break;
    case LocalShape::Kind::Edge: {
      // Piece i joins points i and i + 1, so three points give pieces 0 and 1. The index is not
      // checked.
      const Vector2& a = s.points[static_cast<size_t>(piece)];
      const Vector2& b = s.points[static_cast<size_t>(piece) + 1];
      _edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
      _shape = &_edge;
      break;
    }
  }
}

void WritePiece(b2Fixture* fixture, const BodyShape& s, int piece) {
  // The casts below are unchecked and rely on the fixture having been made from the same kind.
  b2Shape* target = fixture->GetShape();
  switch (s.kind) {
    case LocalShape::Kind::Box:
      static_cast<b2PolygonShape*>(target)->SetAsBox(s.half.x, s.half.y, b2Vec2(s.center.x, s.center.y), s.angle);
      break;
    case LocalShape::Kind::Circle: {
      auto* c = static_cast<b2CircleShape*>(target);
      c->m_p.Set(s.center.x, s.center.y);
      c->m_radius = s.radius;
      break;
    }
    case LocalShape::Kind::Edge: {
      const Vector2& a = s.points[static_cast<size_t>(piece)];
      const Vector2& b = s.points[static_cast<size_t>(piece) + 1];
      static_cast<b2EdgeShape*>(target)->SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
      break;
    }
  }
}
