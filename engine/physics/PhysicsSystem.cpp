// The physics system's lifecycle and the registration of bodies and shapes.
// The per-step work is in PhysicsStep.cpp, joints in PhysicsJoints.cpp and
// queries in PhysicsQueries.cpp.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/scene.h"

namespace {
// One entry per live system: each adds itself when made and removes itself
// when destroyed, so a fresh World in a test starts without one.
std::vector<std::pair<const World*, PhysicsSystem*>> gSystems;
}  // namespace

// The system's own members serve as listener, filter and destruction listener, and Box2D keeps
// plain pointers to them, so the b2World must not outlive this object. The entry in gSystems is
// made before AdoptExisting runs, so Of(&world) already finds the system while the existing
// objects are taken in.
PhysicsSystem::PhysicsSystem(World& world, const ProjectSettings& settings)
    : _world(world),
      _b2(std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y))),
      _collides(settings.collides),
      _queriesHitTriggers(settings.queriesHitTriggers) {
  _b2->SetContactListener(&_contacts);
  _b2->SetContactFilter(&_filter);
  _b2->SetDestructionListener(&_goodbye);
  b2BodyDef ground;
  // A default b2BodyDef gives a static body at the origin. It has no BodyRecord, so BodyOf returns
  // null for it and it is not in _bodies.
  _ground = _b2->CreateBody(&ground);
  gSystems.emplace_back(&world, this);
  world.AddSystem(this);
  AdoptExisting();
}

// Components outlive the system, so each back pointer is cleared while the records still exist.
// Velocities are copied out of Box2D before the world is destroyed; ApplyBodySettings would hand
// them to a new body if another system took the component in.
PhysicsSystem::~PhysicsSystem() {
  _world.RemoveSystem(this);
  std::erase_if(gSystems, [this](const auto& entry) { return entry.second == this; });
  for (auto& j : _joints)
    if (j->hinge) j->hinge->_joint = nullptr;
  for (auto& s : _shapes) s->collider->_shape = nullptr;
  for (auto& rec : _bodies) {
    if (Rigidbody2D* rb = rec->rigidbody) {
      rb->_velocity = FromB2(rec->body->GetLinearVelocity());
      rb->_angularVelocity = rec->body->GetAngularVelocity() * Mathf::Rad2Deg;
      rb->_record = nullptr;
    }
  }
  for (AreaEffector2D* e : _effectors) e->_registered = false;
  _b2->SetContactListener(nullptr);
  _b2->SetDestructionListener(nullptr);
  _b2.reset();
}

// A linear search over the live systems. A world without a system gives null, and Current passes
// that null on to its callers.
PhysicsSystem* PhysicsSystem::Of(const World* world) {
  for (auto& [w, system] : gSystems)
    if (w == world) return system;
  return nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
  World* world = World::Current();
  return world ? Of(world) : nullptr;
}

void PhysicsSystem::OnFrameStart() { _contacts.SetUnloadingScene(nullptr); }

// The scene stays marked until the next frame start or fixed step, whichever comes first; both
// reset it to null.
void PhysicsSystem::OnSceneUnloading(Scene& scene) { _contacts.SetUnloadingScene(&scene); }

Vector2 PhysicsSystem::gravity() const { return FromB2(_b2->GetGravity()); }

void PhysicsSystem::SetGravity(Vector2 gravity) {
  _b2->SetGravity(ToB2(gravity));
  // Resting bodies would not notice otherwise.
  for (auto& rec : _bodies)
    if (rec->body->GetType() == b2_dynamicBody) rec->body->SetAwake(true);
}

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // Both numbers serve as a table index and as a shift count, so anything outside 0-31 must stop
  // here.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogWarning("Physics2D.IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(layer1) + " and " +
                      std::to_string(layer2));
    return;
  }
  // The table is kept symmetric, so the order of the two layers never matters. For layers 3 and 5,
  // bit1 is 8 and bit2 is 32: row 3 changes bit 5 and row 5 changes bit 3. With twice the same
  // layer, both lines change the same bit.
  uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    _collides[static_cast<size_t>(layer1)] &= ~bit2;
    _collides[static_cast<size_t>(layer2)] &= ~bit1;
  } else {
    _collides[static_cast<size_t>(layer1)] |= bit2;
    _collides[static_cast<size_t>(layer2)] |= bit1;
  }
  // Refilter makes Box2D ask the filter again for the existing contacts and look for new pairs.
  // Waking matters as well: a body asleep on a layer it no longer collides with would otherwise
  // stay hanging there. A static body cannot wake, so its neighbours are woken instead.
  for (auto& s : _shapes) {
    if (s->layer != layer1 && s->layer != layer2) continue;
    for (b2Fixture* f : s->fixtures) f->Refilter();
    if (s->body->body->GetType() != b2_staticBody) s->body->body->SetAwake(true);
    else WakeAround(s->body);
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !LayersCollide(layer1, layer2);
}

// Replaces Box2D's default filter, so the category, mask and group values of a fixture play no
// part. A fixture without a record collides with nothing.
bool PhysicsSystem::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  ShapeRecord* sa = ShapeOf(a);
  ShapeRecord* sb = ShapeOf(b);
  if (!sa || !sb) return false;
  return _system.LayersCollide(sa->layer, sb->layer);
}

// Box2D calls this for a joint it destroys along with one of its bodies. Clearing the pointer
// keeps the record from holding a freed joint.
void PhysicsSystem::Goodbye::SayGoodbye(b2Joint* joint) {
  if (auto* rec = reinterpret_cast<JointRecord*>(joint->GetUserData().pointer)) rec->joint = nullptr;
}

// ---------------------------------------------------------------- adoption

void PhysicsSystem::AdoptExisting() {
  std::vector<GameObject*> objects;
  for (Scene* scene : _world.loadedScenes())
    for (auto& go : scene->objects())
      if (go->activeInHierarchy() && !go->IsDestroyPending()) objects.push_back(go.get());
  // Bodies go first, so the colliders in the next pass usually find their owner's record ready.
  // AttachCollider would still make a missing one through EnsureBody.
  for (GameObject* go : objects)
    for (Rigidbody2D* rb : go->GetComponents<Rigidbody2D>()) RefreshRigidbody(*rb);
  for (GameObject* go : objects)
    for (Collider2D* c : go->GetComponents<Collider2D>())
      if (c->isActiveAndEnabled()) RefreshCollider(*c);
  for (GameObject* go : objects) {
    for (HingeJoint2D* h : go->GetComponents<HingeJoint2D>())
      if (h->isActiveAndEnabled()) RefreshJoint(*h);
    for (AreaEffector2D* e : go->GetComponents<AreaEffector2D>())
      if (e->isActiveAndEnabled()) RefreshEffector(*e);
  }
}

// ---------------------------------------------------------------- bodies

BodyRecord* PhysicsSystem::NewRecord(GameObject* owner, Rigidbody2D* rb) {
  // Makes the record and an empty body at the transform's pose. Settings, shapes and mass are left
  // to the callers.
  auto rec = std::make_unique<BodyRecord>();
  rec->system = this;
  rec->rigidbody = rb;
  rec->owner = owner;
  rec->transform = owner->transform();
  rec->index = _bodies.size();
  rec->pose = Pose2D::Of(*rec->transform);
  rec->lastPosition = rec->pose.position;
  rec->lastAngle = rec->pose.angle;
  rec->depth = DepthOf(rec->transform);
  // The record starts in step with its transform, so SyncTransforms skips it until the transform's
  // pose version changes.
  rec->syncedVersion = rec->transform->poseVersion();

  b2BodyDef def;
  def.type = rb ? ToB2Type(rb->_bodyType) : b2_staticBody;
  def.position = ToB2(rec->pose.position);
  def.angle = rec->pose.angle;
  // The address stays valid when the unique_ptr is moved into _bodies, and later when entries
  // change places there: only the pointer moves, not the record.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = _b2->CreateBody(&def);
  // FindKinematicTriggers skips its search while this count is zero, so creation, removal and a
  // change of type must all keep it exact.
  if (def.type == b2_kinematicBody) ++_kinematicBodies;
  BodyRecord* raw = rec.get();
  _bodies.push_back(std::move(rec));
  return raw;
}

void PhysicsSystem::ApplyBodySettings(BodyRecord* rec) {
  Rigidbody2D* rb = rec->rigidbody;
  if (!rb) return;
  b2Body* b = rec->body;
  b->SetLinearDamping(rb->_drag);
  b->SetAngularDamping(rb->_angularDrag);
  b->SetGravityScale(rb->_gravityScale);
  b->SetFixedRotation(rb->freezeRotation());
  b->SetBullet(rb->_collisionDetection == CollisionDetectionMode2D::Continuous);
  if (b->GetType() != b2_staticBody) {
    // The component holds its velocity while it has no body, in degrees per second for the spin;
    // Box2D wants radians, so 90 becomes about 1.57. RemoveBody makes the opposite conversion.
    b->SetLinearVelocity(ToB2(rb->_velocity));
    b->SetAngularVelocity(rb->_angularVelocity * Mathf::Deg2Rad);
  }
  b->SetEnabled(rb->_simulated);
}

BodyRecord* PhysicsSystem::EnsureBody(Rigidbody2D& rb) {
  if (rb._record) return rb._record;
  BodyRecord* rec = NewRecord(rb.gameObject(), &rb);
  // Set before Rehome below: that leads through AttachCollider back to EnsureBody, which must find
  // this record instead of making a second body.
  rb._record = rec;
  ApplyBodySettings(rec);
  // Colliders below that were on an ancestor's body (or static) belong here now.
  std::vector<Collider2D*> move;
  // Comparing with OwnerFor leaves out colliders that sit under a nearer Rigidbody2D further down.
  // Colliders without a shape are left out too, as there is nothing to move.
  for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->_shape && c->_shape->body != rec && OwnerFor(*c) == &rb) move.push_back(c);
  Rehome(move);
  ApplyMass(rec);
  // Box2D can lock rotation but not position, so a frozen position needs the work before and after
  // each step.
  if (rb._constraints & RigidbodyConstraints2D::FreezePosition) RigidbodyNeedsStepWork(rb);
  RefreshJointsOf(&rb);
  return rec;
}

// All colliders of one object without a rigidbody above them share this body. DetachShape removes
// it along with its last shape.
BodyRecord* PhysicsSystem::EnsureStaticBody(GameObject* go) {
  auto it = _staticBodies.find(go);
  if (it != _staticBodies.end()) return it->second;
  BodyRecord* rec = NewRecord(go, nullptr);
  _staticBodies.emplace(go, rec);
  return rec;
}

void PhysicsSystem::RemoveBody(BodyRecord* rec) {
  Rigidbody2D* rb = rec->rigidbody;
  if (rb) {
    // Must be read before DestroyBody. The values wait in the component for its next body.
    rb->_velocity = FromB2(rec->body->GetLinearVelocity());
    rb->_angularVelocity = rec->body->GetAngularVelocity() * Mathf::Rad2Deg;
  }
  // Joints go before the body; their hinges are looked at again afterwards.
  std::vector<Ref<HingeJoint2D>> hinges;
  for (auto& j : _joints)
    if (j->own == rec || j->connected == rec) hinges.emplace_back(j->hinge);
  for (auto& h : hinges)
    if (h) DestroyJoint(*h);
  EndManualPairsOf(rec->body, nullptr);

  std::vector<Collider2D*> staying;
  // A copy, because DetachShape erases from rec->shapes during the loop. A static record coming
  // from DetachShape has no shapes left, so the loop does nothing and the two methods do not call
  // each other endlessly.
  std::vector<ShapeRecord*> shapes = rec->shapes;
  for (ShapeRecord* s : shapes) {
    Collider2D* c = s->collider;
    // A body removed on its own (its component destroyed) leaves colliders
    // that live on: they move to the next body up without any exit.
    bool stays = rb && c->enabled() && !c->IsDestroyPending() && EffectivelyActive(c->gameObject());
    if (stays) {
      Rebuild scope(_contacts);
      DetachShape(s);
      staying.push_back(c);
    } else {
      DetachShape(s);
      _contacts.Settle(c);
    }
  }

  if (rb) rb->_record = nullptr;
  else _staticBodies.erase(rec->owner);
  // Both lists hold plain pointers that the next step would follow, so the record must leave them
  // before it is freed below.
  if (rec->special) std::erase(_special, rec);
  if (rec->awakeAfterStep) std::erase(_awake, rec);
  if (rec->body->GetType() == b2_kinematicBody) --_kinematicBodies;
  _b2->DestroyBody(rec->body);
  size_t index = rec->index;
  // The last record fills the gap, so removal needs no shifting: taking out index 1 of 4 puts
  // record 3 in slot 1 and sets its index to 1. If the record is itself the last, the move onto
  // itself changes nothing and pop_back frees it. Either way `rec` must not be used afterwards.
  _bodies[index] = std::move(_bodies.back());
  _bodies.pop_back();
  if (index < _bodies.size()) _bodies[index]->index = index;

  for (Collider2D* c : staying)
    if (!c->_shape) AttachCollider(*c);
  for (auto& h : hinges)
    if (h) RefreshJoint(*h);
}

void PhysicsSystem::RefreshRigidbody(Rigidbody2D& rb) {
  GameObject* go = rb.gameObject();
  // The body follows the object's active state, not an enabled flag. When the wish already matches
  // the record nothing happens, so repeated calls do no harm.
  bool want = go && go->activeInHierarchy() && !go->IsDestroyPending() && !rb.IsDestroyPending();
  if (want == (rb._record != nullptr)) return;
  if (want) {
    EnsureBody(rb);
  } else {
    // The mark is taken before the removal and delivery comes after it, so what the removal queues
    // goes out only when the records are consistent again.
    size_t mark = _contacts.QueueMark();
    RemoveBody(rb._record);
    _contacts.DeliverFrom(mark);
  }
}

void PhysicsSystem::ApplyMass(BodyRecord* rec) {
  Rigidbody2D* rb = rec->rigidbody;
  b2Body* b = rec->body;
  if (!rb || b->GetType() != b2_dynamicBody) return;
  // Works out mass, centre and inertia from the fixtures' densities, which CreateFixtures sets to
  // 1 for solid shapes and 0 for triggers. Only the proportions count, since the total is replaced
  // below.
  b->ResetMassData();
  bool solid = false;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid = solid || f->GetDensity() > 0.0f;
  b2MassData md;
  b->GetMassData(&md);
  // The set mass replaces what the shapes weigh; the shapes still give the
  // centre and how the inertia spreads.
  b2MassData out;
  out.mass = rb->_mass;
  if (solid && md.mass > 0.0f) {
    float c2 = b2Dot(md.center, md.center);
    // Box2D gives and takes inertia about the body's origin, but only the part about the centre of
    // mass scales with the shapes' weight. A 2 by 1 box centred at (1, 0) weighs 2 and has I =
    // 2.83, of which 0.83 is about its centre. With a set mass of 6 that becomes 0.83 * 3 + 6 * 1
    // = 8.5.
    float aboutCenter = md.I - md.mass * c2;
    out.center = md.center;
    out.I = aboutCenter * (rb->_mass / md.mass) + rb->_mass * c2;
  } else {
    // With no solid shape there is nothing to spread the mass over: it sits at the body's origin,
    // and zero inertia means torque does not turn the body.
    out.center.SetZero();
    out.I = 0.0f;
  }
  b->SetMassData(&out);
}

// ---------------------------------------------------------------- shapes

Rigidbody2D* PhysicsSystem::OwnerFor(const Collider2D& collider) const {
  // Starts at the collider's own object and climbs, so the nearest active object with a
  // Rigidbody2D wins. The result may not have a record yet; AttachCollider then makes one.
  for (const GameObject* g = collider.gameObject(); g;) {
    if (g->activeInHierarchy() && !g->IsDestroyPending())
      if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>()) return rb;
    Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

void PhysicsSystem::Rehome(const std::vector<Collider2D*>& colliders) {
  if (colliders.empty()) return;
  {
    // Every collider comes off before any goes back on. Detaching the last shape of a static body
    // also removes that body, so no record may be kept across this loop.
    Rebuild scope(_contacts);
    for (Collider2D* c : colliders)
      if (c->_shape) DetachShape(c->_shape);
  }
  for (Collider2D* c : colliders)
    if (!c->_shape) AttachCollider(*c);
}

void PhysicsSystem::AttachCollider(Collider2D& collider) {
  Rigidbody2D* rb = OwnerFor(collider);
  BodyRecord* rec = rb ? EnsureBody(*rb) : EnsureStaticBody(collider.gameObject());
  // Checked after the body is made, because EnsureBody can run Rehome, which attaches colliders
  // itself.
  if (collider._shape) return;
  // Shapes are placed against the body's pose: bring it up to date first.
  if (rec->syncedVersion != rec->transform->poseVersion()) PushPose(rec);

  auto shape = std::make_unique<ShapeRecord>();
  ShapeRecord* s = shape.get();
  s->collider = &collider;
  s->go = collider.gameObject();
  s->transform = collider.transform();
  s->body = rec;
  s->layer = s->go->layer();
  s->trigger = collider._isTrigger;
  s->index = _shapes.size();
  s->onChild = s->go != rec->owner;
  // The shape starts in step as well. The parent and depth stored next are what SyncTransforms
  // compares with to notice that the collider may need another owner.
  s->syncedVersion = s->transform->poseVersion();
  s->parentSeen = s->transform->parent();
  s->depthSeen = DepthOf(s->transform);
  _shapes.push_back(std::move(shape));
  if (s->onChild) {
    // The stored place lets DetachShape take the shape out of _childShapes without searching for
    // it.
    s->childIndex = _childShapes.size();
    _childShapes.push_back(s);
  }
  rec->shapes.push_back(s);
  collider._shape = s;
  CreateFixtures(s);
  ApplyMass(rec);
  if (rec->body->GetType() != b2_staticBody) rec->body->SetAwake(true);
  else WakeAround(rec);
}

void PhysicsSystem::CreateFixtures(ShapeRecord* s) {
  LocalShape local;
  s->collider->DescribeShape(local);
  b2Body* b = s->body->body;
  // Takes the collider into the frame of the body as Box2D has it. For an unrotated body at (10,
  // 0), a collider object at (12, 1) lands at (2, 1).
  Affine2D toBody = ToBodyFrame(Pose2D::Of(*s->transform).world, FromB2(b->GetPosition()), b->GetAngle());
  s->placed = PlaceShape(local, toBody);
  // With no pieces the record stays without fixtures. When the collider later describes a usable
  // shape, PlaceShapeNow sees another piece count and creates them.
  int pieces = s->placed.PieceCount();
  if (pieces == 0)
    Debug::LogWarning("EdgeCollider2D on '" + PathOf(s->go) + "': needs at least two distinct points; it has no shape");
  float friction = s->collider->friction();
  float bounce = s->collider->bounciness();
  for (int i = 0; i < pieces; ++i) {
    PieceShape piece(s->placed, i);
    b2FixtureDef def;
    def.shape = piece.shape();
    // Triggers must add no weight, and ApplyMass tells solid shapes from triggers by this density.
    def.density = s->trigger ? 0.0f : 1.0f;
    def.friction = friction;
    def.restitution = bounce;
    def.isSensor = s->trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(s);
    // Fixture i holds piece i. PlaceShapeNow relies on this order when it rewrites the pieces in
    // place.
    s->fixtures.push_back(b->CreateFixture(&def));
  }
}

void PhysicsSystem::DestroyFixtures(ShapeRecord* s) {
  // Manual pairs end while the fixtures still exist, since EndTouch is given the records read from
  // them. Box2D reports the end of its own touching contacts during DestroyFixture.
  for (b2Fixture* f : s->fixtures) EndManualPairsOf(nullptr, f);
  for (b2Fixture* f : s->fixtures) s->body->body->DestroyFixture(f);
  s->fixtures.clear();
}

void PhysicsSystem::DetachShape(ShapeRecord* s) {
  DestroyFixtures(s);
  // Taken now because `s` is freed before the last lines need its body. Those lines may free a
  // static body's record too, so callers must not use it afterwards.
  BodyRecord* rec = s->body;
  std::erase(rec->shapes, s);
  if (s->onChild) {
    size_t ci = s->childIndex;
    // The last entry fills the gap and learns its new place. If `s` was the last one, the check on
    // the size skips that.
    _childShapes[ci] = _childShapes.back();
    _childShapes.pop_back();
    if (ci < _childShapes.size()) _childShapes[ci]->childIndex = ci;
  }
  s->collider->_shape = nullptr;
  size_t index = s->index;
  _shapes[index] = std::move(_shapes.back());
  _shapes.pop_back();
  if (index < _shapes.size()) _shapes[index]->index = index;
  // `s` is gone from here on.
  if (rec->rigidbody) ApplyMass(rec);
  else if (rec->shapes.empty()) RemoveBody(rec);
}

// The collider must have a shape; RefreshCollider checks this before calling.
void PhysicsSystem::RemoveColliderNow(Collider2D& collider) {
  size_t mark = _contacts.QueueMark();
  DetachShape(collider._shape);
  _contacts.Settle(&collider);
  _contacts.DeliverFrom(mark);
}

// Acts only when the wanted state differs from the present one, so it can be called after any
// change of state.
void PhysicsSystem::RefreshCollider(Collider2D& collider) {
  bool want = collider.isActiveAndEnabled() && !collider.IsDestroyPending();
  if (want && !collider._shape) AttachCollider(collider);
  else if (!want && collider._shape) RemoveColliderNow(collider);
}

void PhysicsSystem::ColliderShapeChanged(Collider2D& collider) {
  ShapeRecord* s = collider._shape;
  if (!s) return;
  BodyRecord* rec = s->body;
  if (rec->syncedVersion != rec->transform->poseVersion()) {
    PushPose(rec);  // places every shape of the body, this one included
    return;
  }
  // Pieces are rewritten inside Box2D's own shapes, which leaves the old bounds in its broad
  // phase. RefreshProxies sets the same transform again to update them. An unchanged shape gives
  // false and costs nothing more.
  if (PlaceShapeNow(s, rec->pose)) {
    RefreshProxies(rec);
    ApplyMass(rec);
  }
}

void PhysicsSystem::ColliderTriggerChanged(Collider2D& collider) {
  if (!collider._shape) return;
  // A solid contact and a trigger overlap are different things: the old one
  // ends, the new one begins with the next step.
  size_t mark = _contacts.QueueMark();
  // Unlike Rehome, this opens no Rebuild scope. A static body with only this collider goes away
  // here, and AttachCollider makes a new one; the new fixtures take sensor flag and density from
  // the changed setting.
  DetachShape(collider._shape);
  _contacts.Settle(&collider);
  AttachCollider(collider);
  _contacts.DeliverFrom(mark);
}

void PhysicsSystem::ApplyMaterial(ShapeRecord* s) {
  float friction = s->collider->friction();
  float bounce = s->collider->bounciness();
  for (b2Fixture* f : s->fixtures) {
    f->SetFriction(friction);
    f->SetRestitution(bounce);
  }
  // A Box2D contact keeps the friction and restitution it mixed when it was created, so existing
  // contacts must be told to mix them again. The walk covers the whole body, including contacts of
  // its other shapes.
  for (b2ContactEdge* ce = s->body->body->GetContactList(); ce; ce = ce->next) {
    ce->contact->ResetFriction();
    ce->contact->ResetRestitution();
  }
}

void PhysicsSystem::ColliderMaterialChanged(Collider2D& collider) {
  if (collider._shape) ApplyMaterial(collider._shape);
}

void PhysicsSystem::RigidbodyMaterialChanged(Rigidbody2D& rb) {
  if (!rb._record) return;
  for (ShapeRecord* s : rb._record->shapes) ApplyMaterial(s);
}

void PhysicsSystem::RigidbodyTypeChanged(Rigidbody2D& rb) {
  BodyRecord* rec = rb._record;
  if (!rec) return;
  b2BodyType type = ToB2Type(rb._bodyType);
  b2Body* b = rec->body;
  if (b->GetType() == type) return;
  {
    // Box2D drops every contact of the body; those that go on touching
    // after the switch are not reported as exits and enters.
    Rebuild scope(_contacts);
    EndManualPairsOf(b, nullptr);
    // Must run before SetType, as it reads the old type. Dynamic to kinematic gives 1 - 0 = 1,
    // kinematic to static gives 0 - 1 = -1.
    _kinematicBodies += (type == b2_kinematicBody) - (b->GetType() == b2_kinematicBody);
    b->SetType(type);
  }
  // SetType makes Box2D work out the mass from the densities again, so the set mass has to be put
  // back.
  ApplyMass(rec);
  b->SetTransform(b->GetPosition(), b->GetAngle());  // look for the new contacts in the next step
  if (type != b2_staticBody) b->SetAwake(true);
  else WakeAround(rec);
}

void PhysicsSystem::RigidbodyMassChanged(Rigidbody2D& rb) {
  if (rb._record) ApplyMass(rb._record);
}

void PhysicsSystem::RigidbodySimulatedChanged(Rigidbody2D& rb) {
  BodyRecord* rec = rb._record;
  if (!rec || rec->body->IsEnabled() == rb._simulated) return;
  if (!rb._simulated) {
    size_t mark = _contacts.QueueMark();
    // Disabling the body makes Box2D end its own contacts, but it knows nothing of the manual
    // pairs.
    EndManualPairsOf(rec->body, nullptr);
    rec->body->SetEnabled(false);
    _contacts.DeliverFrom(mark);
  } else {
    rec->body->SetEnabled(true);
    RefreshProxies(rec);
  }
}

void PhysicsSystem::RigidbodyNeedsStepWork(Rigidbody2D& rb) {
  BodyRecord* rec = rb._record;
  // The flag keeps a record from being listed twice. A second entry would make StepWorkBefore save
  // the temporary move velocity over the real one, and StepWorkAfter would then restore the wrong
  // speed.
  if (!rec || rec->special) return;
  rec->special = true;
  _special.push_back(rec);
}

void PhysicsSystem::TeleportRigidbody(Rigidbody2D& rb, Vector2 position, float angle) {
  Transform* t = rb.transform();
  // Read before the transform changes: the pose supplies the z to keep and the rotation to turn to
  // `angle`, which is in radians.
  Pose2D pose = Pose2D::Of(*t);
  t->SetPosition(Vector3(position.x, position.y, pose.z));
  t->SetRotation(pose.RotationFor(angle));
  if (BodyRecord* rec = rb._record) {
    // Body and transform are set to the same place and recorded as agreeing, so the next
    // SyncTransforms does not push this pose again. The velocity is left as it was. Without a
    // record only the transform moves.
    rec->body->SetTransform(ToB2(position), angle);
    if (rec->body->GetType() != b2_staticBody) rec->body->SetAwake(true);
    RecordSynced(rec);
  }
}

void PhysicsSystem::RefreshEffector(AreaEffector2D& effector) {
  bool want = effector.isActiveAndEnabled() && !effector.IsDestroyPending();
  if (want == effector._registered) return;
  // The flag mirrors membership in _effectors, which keeps out duplicates and lets the destructor
  // reset the components.
  effector._registered = want;
  if (want) _effectors.push_back(&effector);
  else std::erase(_effectors, &effector);
}

bool PhysicsSystem::IsTouchingLayers(const Collider2D& collider, int layerMask) const {
  bool found = false;
  _contacts.ForEachTouching(&collider, [&](Collider2D* other) {
    // Mask 36 has bits 2 and 5: for layer 5, 36 >> 5 is 1, a hit; for layer 3 it is 4, whose
    // lowest bit is 0. The unsigned cast keeps layer 31 from shifting a sign bit, and & 31 keeps
    // the shift count in range.
    if ((static_cast<uint32_t>(layerMask) >> (other->gameObject()->layer() & 31)) & 1u) found = true;
  });
  return found;
}

void PhysicsSystem::EndManualPairsOf(const b2Body* body, const b2Fixture* fixture) {
  if (_manual.empty()) return;
  std::vector<ManualPair> ended;
  for (const ManualPair& p : _manual) {
    // A given fixture decides alone and `body` is ignored; with a null fixture, every pair
    // touching the body matches.
    bool hit = fixture ? (p.a == fixture || p.b == fixture) : (p.a->GetBody() == body || p.b->GetBody() == body);
    if (hit) ended.push_back(p);
  }
  for (const ManualPair& p : ended) {
    // Taken out of both the list and the set before the end is reported, so FindKinematicTriggers
    // does not end the same pair again or look up a fixture that is gone.
    std::erase(_manual, p);
    _manualSet.erase(p);
    _contacts.EndTouch(ShapeOf(p.a), ShapeOf(p.b));
  }
}
