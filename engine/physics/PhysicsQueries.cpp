// Queries against the physics world and the Physics2D statics that reach
// the current world's system.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/physics.h"

namespace {
// Rays asked for without a length still need an end for Box2D.
constexpr float kLongestRay = 100000.0f;

// Gathers what a broad-phase query reports so that filtering and exact tests can run after the
// query has returned. Box2D compares padded boxes here, so an entry in `found` is only a
// candidate, and a collider made of several fixtures can appear more than once.
struct FixtureFinder final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    // True keeps the query going; false would end it at this fixture.
    return true;
  }
};

// Box2D pads polygons and edges with a thin skin for stable contacts;
// queries test the shapes as drawn.
bool OverlapsExactly(const b2Shape& query, const b2Transform& queryXf, const b2Fixture* f) {
  const b2Shape* shape = f->GetShape();
  // The skin is removed from copies because the fixture's own shape must keep it for the
  // simulation. They live at function scope since `shape` may point at one of them until the
  // overlap test is done.
  b2PolygonShape polygon;
  b2EdgeShape edge;
  if (shape->GetType() == b2Shape::e_polygon) {
    polygon = *static_cast<const b2PolygonShape*>(shape);
    polygon.m_radius = 0.0f;
    shape = &polygon;
  } else if (shape->GetType() == b2Shape::e_edge) {
    // A circle is left as it is: its m_radius is its real size, not a skin, and zeroing it would
    // shrink it to a point.
    edge = *static_cast<const b2EdgeShape*>(shape);
    edge.m_radius = 0.0f;
    shape = &edge;
  }
  // The query shape is already in world coordinates or carries its own transform, while the
  // fixture's shape is in its body's frame. Index 0 is the one child a circle, polygon or edge
  // has.
  return b2TestOverlap(&query, 0, shape, 0, queryXf, f->GetBody()->GetTransform());
}

// Keeps the order in which colliders were first seen. The search is linear, so the cost grows with
// the square of the number of hits.
void AddOnce(std::vector<Collider2D*>& out, Collider2D* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// `length` must be the length of the ray that gave `fraction`: a fraction of 0.25 on a ray of 8
// units gives a distance of 2. A collider on a static body has no rigidbody, so its own transform
// is reported instead.
RaycastHit2D MakeHit(const ShapeRecord* s, Vector2 point, Vector2 normal, float fraction, float length) {
  RaycastHit2D hit;
  hit.collider = s->collider;
  hit.rigidbody = s->body->rigidbody;
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : s->collider->transform();
  hit.point = point;
  hit.normal = normal;
  hit.fraction = fraction;
  hit.distance = fraction * length;
  return hit;
}
}  // namespace

// The filter shared by all overlap and ray queries. A fixture without a record or on a disabled
// body is refused before its layer is looked at.
bool PhysicsSystem::Accepts(const b2Fixture* f, int layerMask) const {
  const ShapeRecord* s = ShapeOf(f);
  if (!s || !f->GetBody()->IsEnabled()) return false;
  // Bit n of the mask admits layer n, so mask 5 (binary 101) admits layers 0 and 2. The unsigned
  // cast keeps the sign bit of a negative mask usable as layer 31.
  if (!((static_cast<uint32_t>(layerMask) >> (s->layer & 31)) & 1u)) return false;
  return !s->trigger || _queriesHitTriggers;
}

// Box2D's tree gives candidates from a box around the circle, then the exact test decides. With
// `all` false the result is the first match in tree order, which need not be the nearest.
std::vector<Collider2D*> PhysicsSystem::OverlapCircle(Vector2 point, float radius, int layerMask, bool all) {
  // Transforms moved since the last step must reach their bodies first, or the query would test
  // old places.
  SyncTransforms();
  // A negative radius counts as its positive size; left negative, it would also swap the lower and
  // upper bounds of the box.
  radius = std::fabs(radius);
  b2CircleShape circle;
  circle.m_p = ToB2(point);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  // Point (3, 1) with radius 2 gives a box from (1, -1) to (5, 3).
  box.lowerBound = ToB2(point - Vector2(radius, radius));
  box.upperBound = ToB2(point + Vector2(radius, radius));
  FixtureFinder finder;
  _b2->QueryAABB(&finder, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : finder.found) {
    if (!Accepts(f, layerMask) || !OverlapsExactly(circle, identity, f)) continue;
    AddOnce(out, ShapeOf(f)->collider);
    if (!all) break;
  }
  return out;
}

// The search box has no area, yet it still meets each padded box that contains the point. Box2D's
// edge shapes contain no point, so an edge fixture cannot match here.
std::vector<Collider2D*> PhysicsSystem::OverlapPoint(Vector2 point, int layerMask, bool all) {
  SyncTransforms();
  b2AABB box;
  box.lowerBound = ToB2(point);
  box.upperBound = ToB2(point);
  FixtureFinder finder;
  _b2->QueryAABB(&finder, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : finder.found) {
    if (!Accepts(f, layerMask) || !f->TestPoint(ToB2(point))) continue;
    AddOnce(out, ShapeOf(f)->collider);
    if (!all) break;
  }
  return out;
}

// Works as OverlapCircle does, with a box turned by `angleDegrees` about its centre `point`.
std::vector<Collider2D*> PhysicsSystem::OverlapBox(Vector2 point, Vector2 size, float angleDegrees, int layerMask,
                                                   bool all) {
  SyncTransforms();
  // Size (4, 2) gives half extents (2, 1), and signs are dropped. The lower limit keeps a zero
  // size from giving Box2D a polygon without area.
  Vector2 half(std::max(std::fabs(size.x) * 0.5f, kMinExtent), std::max(std::fabs(size.y) * 0.5f, kMinExtent));
  b2PolygonShape box;
  // Centre and angle go into the corner points themselves, which is why the identity transform is
  // used from here on.
  box.SetAsBox(half.x, half.y, ToB2(point), angleDegrees * Mathf::Deg2Rad);
  box.m_radius = 0.0f;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB aabb;
  box.ComputeAABB(&aabb, identity, 0);
  FixtureFinder finder;
  _b2->QueryAABB(&finder, aabb);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : finder.found) {
    if (!Accepts(f, layerMask) || !OverlapsExactly(box, identity, f)) continue;
    AddOnce(out, ShapeOf(f)->collider);
    if (!all) break;
  }
  return out;
}

// Returns at most one hit per collider, its nearest, ordered from the origin outwards.
std::vector<RaycastHit2D> PhysicsSystem::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  SyncTransforms();
  std::vector<RaycastHit2D> hits;
  float dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A ray without direction, or with a distance that is not a number, hits nothing.
  if (dirLength < 1e-9f || std::isnan(distance)) return hits;
  Vector2 dir = direction / dirLength;
  // The direction was normalised, so `distance` is in world units: (3, 4) becomes (0.6, 0.8). A
  // distance below zero becomes zero, which leaves only the test at the origin.
  float length = std::isinf(distance) ? kLongestRay : std::max(distance, 0.0f);

  // Box2D's ray cast passes over a circle or polygon that the ray starts inside, so those come
  // from a point query. They get fraction 0 and a normal that faces back along the ray.
  if (_queriesStartInColliders) {
    for (Collider2D* c : OverlapPoint(origin, layerMask, true))
      hits.push_back(MakeHit(c->_shape, origin, -dir, 0.0f, length));
  }
  // Box2D asserts that a ray has some length.
  if (length > 0.0f) {
    struct Collector final : b2RayCastCallback {
      const PhysicsSystem* system;
      int mask;
      std::vector<std::pair<b2Fixture*, b2RayCastOutput>> found;
      // b2RayCastOutput has no room for the point, so it is kept in step: points[i] belongs to
      // found[i].
      std::vector<b2Vec2> points;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // -1 makes Box2D go on as if this fixture were not there.
        if (!system->Accepts(f, mask)) return -1.0f;
        b2RayCastOutput o;
        o.normal = normal;
        o.fraction = fraction;
        found.emplace_back(f, o);
        points.push_back(point);
        // 1 leaves the ray at full length, so farther fixtures are reported too, in no set order.
        return 1.0f;
      }
    } collector;
    collector.system = this;
    collector.mask = layerMask;
    _b2->RayCast(&collector, ToB2(origin), ToB2(origin + dir * length));
    for (size_t i = 0; i < collector.found.size(); ++i) {
      auto& [f, o] = collector.found[i];
      ShapeRecord* s = ShapeOf(f);
      // Pieces of one collider are merged here. With hits at 0.6 and then 0.3 the second replaces
      // the first; a hit from the origin test has fraction 0 and stays.
      auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == s->collider; });
      if (same != hits.end()) {
        if (same->fraction <= o.fraction) continue;
        hits.erase(same);
      }
      hits.push_back(MakeHit(s, FromB2(collector.points[i]), FromB2(o.normal), o.fraction, length));
    }
  }
  // Stable, so colliders that share a fraction, such as those around the origin, keep the order
  // they were found in.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.fraction < y.fraction; });
  return hits;
}

// Gives the nearest hit only, or a default RaycastHit2D if there is none.
RaycastHit2D PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  SyncTransforms();
  float dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (dirLength < 1e-9f || std::isnan(distance)) return {};
  Vector2 dir = direction / dirLength;
  float length = std::isinf(distance) ? kLongestRay : std::max(distance, 0.0f);
  if (_queriesStartInColliders) {
    // A collider around the origin is at distance zero, so nothing on the ray can be nearer and
    // the cast is skipped.
    std::vector<Collider2D*> inside = OverlapPoint(origin, layerMask, false);
    if (!inside.empty()) return MakeHit(inside[0]->_shape, origin, -dir, 0.0f, length);
  }
  if (length <= 0.0f) return {};
  struct Closest final : b2RayCastCallback {
    const PhysicsSystem* system;
    int mask;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      // A refused fixture must not clip the ray, or it would hide an accepted one behind it.
      if (!system->Accepts(f, mask)) return -1.0f;
      fixture = f;
      point = p;
      normal = n;
      fraction = fr;
      return fr;  // clip the ray: only nearer hits are reported from now on
    }
  } closest;
  closest.system = this;
  closest.mask = layerMask;
  _b2->RayCast(&closest, ToB2(origin), ToB2(origin + dir * length));
  if (!closest.fixture) return {};
  // Box2D measures fractions against the whole ray even after clipping, so the full `length` is
  // the right factor.
  return MakeHit(ShapeOf(closest.fixture), FromB2(closest.point), FromB2(closest.normal), closest.fraction, length);
}

// Sorts the colliders under a point from front to back; equal depths keep the order of the query.
std::vector<Collider2D*> PhysicsSystem::ObjectsAtPoint(Vector2 worldPoint, int layerMask) {
  std::vector<Collider2D*> out = OverlapPoint(worldPoint, layerMask, true);
  // The camera looks along +z: lower z is nearer the viewer.
  std::stable_sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->transform()->position().z < b->transform()->position().z;
  });
  return out;
}

// ---------------------------------------------------------------- Physics2D

Vector2 Physics2D::gravity() {
  // The statics below share this pattern: without a current world or a system in it, setters do
  // nothing and getters return a fixed default.
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->gravity() : Vector2(0.0f, 0.0f);
}
void Physics2D::SetGravity(Vector2 gravity) {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SetGravity(gravity);
}
bool Physics2D::queriesHitTriggers() {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->queriesHitTriggers() : true;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SetQueriesHitTriggers(hit);
}
bool Physics2D::queriesStartInColliders() {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->queriesStartInColliders() : true;
}
void Physics2D::SetQueriesStartInColliders(bool hit) {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SetQueriesStartInColliders(hit);
}
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  // Without a system no pair of layers counts as ignored.
  return ps && ps->GetIgnoreLayerCollision(layer1, layer2);
}
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}
// Passes `all` as false so the search stops at the first match; null means nothing was found.
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) return nullptr;
  auto found = ps->OverlapCircle(point, radius, layerMask, false);
  return found.empty() ? nullptr : found[0];
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->OverlapCircle(point, radius, layerMask, true) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) return nullptr;
  auto found = ps->OverlapPoint(point, layerMask, false);
  return found.empty() ? nullptr : found[0];
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->OverlapPoint(point, layerMask, true) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) return nullptr;
  auto found = ps->OverlapBox(point, size, angle, layerMask, false);
  return found.empty() ? nullptr : found[0];
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
  PhysicsSystem* ps = PhysicsSystem::Current();
  return ps ? ps->OverlapBox(point, size, angle, layerMask, true) : std::vector<Collider2D*>{};
}
// Lets a caller bring bodies up to date after moving transforms, without waiting for a step or
// query.
void Physics2D::SyncTransforms() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SyncTransforms();
}
