// One fixed step: bring hand-moved transforms to their bodies, push bodies
// in force zones, step Box2D, find the trigger touches Box2D leaves out,
// write moved bodies back and deliver the step's contacts.
#include <algorithm>
#include <cmath>

#include "engine/core/Revisions.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/physics.h"

// Wraps Box2D's Step in a fixed order of work. Before it, transforms moved by hand are pushed to
// their bodies, then zone forces and one-step velocities are set. Afterwards those velocities are
// undone, overlaps of kinematic triggers are compared with the last step's, and moved bodies are
// written to their transforms; contacts are delivered last, when the transforms already show the
// result. The two directions are kept apart by the pose version in each record: PushPose and
// RecordSynced store it, and a different value means someone else moved the transform.
void PhysicsSystem::OnFixedStep(float dt) {
  _contacts.SetUnloadingScene(nullptr);
  SyncTransforms();
  ApplyEffectors();
  StepWorkBefore(dt);
  _stepping = true;
  _contacts.SetStepping(true);
  _b2->Step(dt, kVelocityIterations, kPositionIterations);
  _contacts.SetStepping(false);
  _stepping = false;
  StepWorkAfter();
  FindKinematicTriggers();
  WriteBack();
  _contacts.AfterStep();
  _contacts.DeliverStep();
}

// ---------------------------------------------------------------- transforms to bodies

void PhysicsSystem::SyncTransforms() {
  if (_stepping) return;
  std::vector<Collider2D*> suspects;  // colliders whose place in the hierarchy changed
  auto checkOwner = [&](ShapeRecord* s) {
    Transform* parent = s->transform->parent();
    int depth = DepthOf(s->transform);
    if (parent == s->parentSeen && depth == s->depthSeen) return;
    s->parentSeen = parent;
    s->depthSeen = depth;
    Rigidbody2D* owner = OwnerFor(*s->collider);
    bool right = owner ? owner == s->body->rigidbody : (!s->body->rigidbody && s->go == s->body->owner);
    if (!right) suspects.push_back(s->collider);
  };

  // Nothing moved anywhere since the last look (a new record starts synced):
  // no transform to push.
  const uint64_t poses = LatestPoseVersion();
  if (poses != _posesSeen) {
    _posesSeen = poses;
    for (size_t i = 0; i < _bodies.size(); ++i) {
      BodyRecord* rec = _bodies[i].get();
      if (rec->transform->poseVersion() == rec->syncedVersion) continue;
      PushPose(rec);
      for (ShapeRecord* s : rec->shapes) checkOwner(s);
    }
    for (ShapeRecord* s : _childShapes) {
      if (s->transform->poseVersion() == s->syncedVersion) continue;
      BodyRecord* rec = s->body;
      if (PlaceShapeNow(s, rec->pose)) {
        RefreshProxies(rec);
        ApplyMass(rec);
      }
      checkOwner(s);
    }
  }
  // Layers are read here too: an object's layer may change at any time.
  if (const uint64_t layers = LayerRevision(); layers != _layersSeen) {
    _layersSeen = layers;
    for (auto& s : _shapes) {
      int layer = s->go->layer();
      if (layer == s->layer) continue;
      s->layer = layer;
      for (b2Fixture* f : s->fixtures) f->Refilter();
      if (s->body->body->GetType() != b2_staticBody) s->body->body->SetAwake(true);
      else WakeAround(s->body);
    }
  }
  Rehome(suspects);
}

// Makes the transform's pose the body's pose and fits the shapes to it, as a change of scale
// alters them without moving the body.
void PhysicsSystem::PushPose(BodyRecord* rec) {
  Pose2D pose = Pose2D::Of(*rec->transform);
  b2Body* b = rec->body;
  rec->pose = pose;
  rec->depth = DepthOf(rec->transform);
  b2Vec2 p = ToB2(pose.position);
  // Compared exactly: a transform whose version changed but whose pose did not leaves a sleeping
  // body asleep.
  bool moved = p != b->GetPosition() || pose.angle != b->GetAngle();
  // The body jumps to where its transform was put; its velocity stays.
  if (moved) b->SetTransform(p, pose.angle);
  bool reshaped = false;
  // The call stands left of the || so that it runs for every shape; the other way round, the first
  // change would skip the rest.
  for (ShapeRecord* s : rec->shapes) reshaped = PlaceShapeNow(s, pose) || reshaped;
  if (reshaped) {
    if (!moved) b->SetTransform(p, pose.angle);
    ApplyMass(rec);
  }
  if (moved || reshaped) {
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    else WakeAround(rec);
  }
  // WriteBack compares the body with these values, so a body that only followed its transform is
  // not written back.
  rec->lastPosition = pose.position;
  rec->lastAngle = pose.angle;
  rec->syncedVersion = rec->transform->poseVersion();
}

// Returns true if the shape in Box2D changed; the caller then has to see to proxies and mass.
// `bodyPose` must be the pose the body is placed at, since the shape is stored relative to it.
bool PhysicsSystem::PlaceShapeNow(ShapeRecord* s, const Pose2D& bodyPose) {
  s->syncedVersion = s->transform->poseVersion();
  LocalShape local;
  s->collider->DescribeShape(local);
  // A shape on the body's own object reuses the pose that is already worked out.
  const Affine2D& world = s->transform == s->body->transform ? bodyPose.world : Pose2D::Of(*s->transform).world;
  BodyShape placed = PlaceShape(local, ToBodyFrame(world, bodyPose.position, bodyPose.angle));
  if (placed.Matches(s->placed)) return false;
  if (placed.PieceCount() != s->placed.PieceCount()) {
    // Another number of pieces: new fixtures, without reporting the change.
    Rebuild scope(_contacts);
    DestroyFixtures(s);
    // CreateFixtures works out and stores `placed` itself, hence the early return.
    CreateFixtures(s);
    return true;
  }
  s->placed = std::move(placed);
  // With the same number of pieces the fixtures are kept and rewritten in place, and their
  // contacts survive. Fixture i holds piece i because CreateFixtures adds them in that order.
  for (size_t i = 0; i < s->fixtures.size(); ++i) WritePiece(s->fixtures[i], s->placed, static_cast<int>(i));
  return true;
}

// Rewriting a shape does not tell the broad phase. Setting the body to the place it already has
// makes Box2D recompute each fixture's box and look for new pairs.
void PhysicsSystem::RefreshProxies(BodyRecord* rec) {
  b2Body* b = rec->body;
  b->SetTransform(b->GetPosition(), b->GetAngle());
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  else WakeAround(rec);
}

void PhysicsSystem::WakeAround(BodyRecord* rec) {
  // A static shape that moves or grows must wake what it now reaches: a
  // sleeping body would not see it coming.
  b2Body* b = rec->body;
  // Without fixtures `box` would never be given a value.
  if (!b->GetFixtureList()) return;
  b2AABB box;
  bool first = true;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB fb;
    f->GetShape()->ComputeAABB(&fb, b->GetTransform(), 0);
    // A b2AABB starts without values, so the first one is copied rather than combined.
    if (first) box = fb;
    else box.Combine(fb);
    first = false;
  }
  struct Waker final : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* other = f->GetBody();
      if (other != self && other->GetType() != b2_staticBody) other->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = b;
  _b2->QueryAABB(&waker, box);
  // Bodies that were in contact before the change may lie outside the new box, such as a crate
  // whose platform was pulled away; the contact list still knows them.
  for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
    if (ce->other->GetType() != b2_staticBody) ce->other->SetAwake(true);
}

// ---------------------------------------------------------------- force zones, moves, constraints

void PhysicsSystem::ApplyEffectors() {
  if (_effectors.empty()) return;
  // Bodies rather than fixtures, so that one touching the zone with several shapes is pushed once
  // per effector.
  std::vector<b2Body*> inside;
  std::vector<AreaEffector2D*> effectors = _effectors;
  for (AreaEffector2D* e : effectors) {
    inside.clear();
    for (Collider2D* c : e->gameObject()->GetComponents<Collider2D>()) {
      ShapeRecord* s = c->_shape;
      // Only the trigger colliders on the effector's object form its zone.
      if (!s || !s->trigger) continue;
      for (b2Fixture* f : s->fixtures) {
        // The list belongs to the whole body, so contacts of its other fixtures are sorted out
        // below.
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
          b2Contact* contact = ce->contact;
          if (!contact->IsTouching()) continue;
          b2Fixture* other;
          if (contact->GetFixtureA() == f) other = contact->GetFixtureB();
          else if (contact->GetFixtureB() == f) other = contact->GetFixtureA();
          else continue;
          b2Body* body = other->GetBody();
          if (body->GetType() != b2_dynamicBody) continue;
          ShapeRecord* os = ShapeOf(other);
          // With the mask in use, bit n admits layer n: mask 8 lets only layer 3 through. A
          // fixture without a record is then refused.
          if (e->_useColliderMask && (!os || !((static_cast<uint32_t>(e->_colliderMask) >> os->layer) & 1u))) continue;
          if (std::find(inside.begin(), inside.end(), body) == inside.end()) inside.push_back(body);
        }
      }
    }
    if (inside.empty()) continue;
    float angle = e->_forceAngle * Mathf::Deg2Rad;
    // Otherwise the force turns with the object: a force angle of 90 on an object turned by 90
    // degrees points along -x.
    if (!e->_useGlobalAngle) angle += Pose2D::Of(*e->transform()).angle;
    b2Vec2 dir(std::cos(angle), std::sin(angle));
    for (b2Body* body : inside) {
      float magnitude = e->_forceMagnitude;
      // Drawn anew for each body: magnitude 10 with variation 2 gives a value between 8 and 12.
      if (e->_forceVariation != 0.0f) magnitude += _random.Range(-e->_forceVariation, e->_forceVariation);
      b2Vec2 force = magnitude * dir;
      // Scaling by mass slows light and heavy bodies alike. Mass 2, drag 3 and speed 4 give a
      // force of 24, a deceleration of 12, the same as for any other mass.
      if (e->_drag > 0.0f) force -= (body->GetMass() * e->_drag) * body->GetLinearVelocity();
      body->ApplyForceToCenter(force, true);
      if (e->_angularDrag > 0.0f)
        body->ApplyTorque(-body->GetInertia() * e->_angularDrag * body->GetAngularVelocity(), true);
    }
  }
}

// Turns pending moves into velocities that reach the target within this one step, so the body
// travels there and can hit things instead of jumping. Relies on `dt` being above zero.
void PhysicsSystem::StepWorkBefore(float dt) {
  for (BodyRecord* rec : _special) {
    b2Body* b = rec->body;
    if (rec->moveToPosition) {
      rec->savedVelocity = b->GetLinearVelocity();
      // From x = 1 to 1.5 with a dt of 0.02 takes a speed of 25.
      b->SetLinearVelocity((1.0f / dt) * (rec->movePosition - b->GetPosition()));
      b->SetAwake(true);
    }
    if (rec->moveToAngle) {
      rec->savedAngularVelocity = b->GetAngularVelocity();
      // Takes the short way round: from 350 to 10 degrees is +20, not -340.
      float delta = Mathf::DeltaAngle(b->GetAngle() * Mathf::Rad2Deg, rec->moveAngle * Mathf::Rad2Deg);
      b->SetAngularVelocity(delta * Mathf::Deg2Rad / dt);
      b->SetAwake(true);
    }
    // Non-zero if either axis is frozen.
    int frozen = rec->rigidbody ? rec->rigidbody->constraints() & RigidbodyConstraints2D::FreezePosition : 0;
    if (frozen) {
      // Contacts can still push the body during the step, so its place is kept for StepWorkAfter
      // to restore. This follows the move above, so a frozen axis wins over a requested move.
      rec->frozenPosition = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (frozen & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (frozen & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      b->SetLinearVelocity(v);
    }
  }
}

void PhysicsSystem::StepWorkAfter() {
  if (_special.empty()) return;
  std::vector<BodyRecord*> keep;
  for (BodyRecord* rec : _special) {
    b2Body* b = rec->body;
    if (rec->moveToPosition) {
      // The velocity of the move served this step only; the body goes on with the one it had
      // before.
      b->SetLinearVelocity(rec->savedVelocity);
      rec->moveToPosition = false;
    }
    if (rec->moveToAngle) {
      b->SetAngularVelocity(rec->savedAngularVelocity);
      rec->moveToAngle = false;
    }
    int frozen = rec->rigidbody ? rec->rigidbody->constraints() & RigidbodyConstraints2D::FreezePosition : 0;
    if (frozen) {
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (frozen & RigidbodyConstraints2D::FreezePositionX) {
        p.x = rec->frozenPosition.x;
        v.x = 0;
      }
      if (frozen & RigidbodyConstraints2D::FreezePositionY) {
        p.y = rec->frozenPosition.y;
        v.y = 0;
      }
      // Skipped when the body did not drift, as SetTransform also updates the broad phase.
      if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
      // Frozen bodies need the same work next step. The others leave the list, and clearing
      // `special` lets RigidbodyNeedsStepWork add them again.
      keep.push_back(rec);
    } else {
      rec->special = false;
    }
  }
  _special = std::move(keep);
}

// ---------------------------------------------------------------- triggers Box2D does not pair

void PhysicsSystem::FindKinematicTriggers() {
  // Box2D pairs a body only with dynamic ones; a kinematic body's triggers
  // (a runner held kinematic during a move) must still meet static and
  // kinematic colliders, so those overlaps are tested here.
  struct Finder final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } finder;
  std::vector<ManualPair> now;
  for (size_t i = 0; i < _bodies.size() && _kinematicBodies > 0; ++i) {
    BodyRecord* rec = _bodies[i].get();
    b2Body* body = rec->body;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      ShapeRecord* sf = ShapeOf(f);
      if (!sf) continue;
      finder.found.clear();
      _b2->QueryAABB(&finder, f->GetAABB(0));
      for (b2Fixture* g : finder.found) {
        b2Body* other = g->GetBody();
        if (other == body || other->GetType() == b2_dynamicBody || !other->IsEnabled()) continue;
        if (!f->IsSensor() && !g->IsSensor()) continue;
        // Two kinematic bodies: found from the later one only.
        if (other->GetType() == b2_kinematicBody && BodyOf(other)->index > rec->index) continue;
        ShapeRecord* sg = ShapeOf(g);
        if (!sg || !LayersCollide(sf->layer, sg->layer)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform())) continue;
        now.push_back({f, g});
      }
    }
  }
  if (now.empty() && _manual.empty()) return;
  std::vector<ManualPair> previous = std::move(_manual);
  std::unordered_set<ManualPair, ManualPairHash> previousSet = std::move(_manualSet);
  _manual = std::move(now);
  _manualSet = std::unordered_set<ManualPair, ManualPairHash>(_manual.begin(), _manual.end());
  for (const ManualPair& p : previous)
    if (!_manualSet.count(p)) _contacts.EndTouch(ShapeOf(p.a), ShapeOf(p.b));
  for (const ManualPair& p : _manual)
    if (!previousSet.count(p)) _contacts.BeginTouch(ShapeOf(p.a), ShapeOf(p.b));
}

// ---------------------------------------------------------------- bodies to transforms

void PhysicsSystem::RecordSynced(BodyRecord* rec) {
  b2Body* b = rec->body;
  rec->lastPosition = FromB2(b->GetPosition());
  rec->lastAngle = b->GetAngle();
  rec->pose.position = rec->lastPosition;
  rec->pose.angle = rec->lastAngle;
  rec->syncedVersion = rec->transform->poseVersion();
  // Shapes on child objects: only a transform with children has any.
  if (!rec->transform->children().empty())
    for (ShapeRecord* s : rec->shapes)
      if (s->onChild) s->syncedVersion = s->transform->poseVersion();
}

void PhysicsSystem::WriteBack() {
  _scratch.clear();
  bool nested = false;
  // Nothing was moved by hand since the transforms were pushed: if no written
  // transform carries children along, everything stays in step.
  bool inStep = _posesSeen == LatestPoseVersion();
  auto look = [&](BodyRecord* rec) {
    const b2Body* b = rec->body;
    const b2Vec2& p = b->GetPosition();
    if (p.x == rec->lastPosition.x && p.y == rec->lastPosition.y && b->GetAngle() == rec->lastAngle) return;
    _scratch.push_back(rec);
    nested = nested || rec->depth > 0;
  };
  // Only an awake body moves in a step, and one that fell asleep in it was
  // awake after the step before (a body woken since cannot sleep before its
  // first step): those two lists are all there is to look at.
  _wasAwake.swap(_awake);
  _awake.clear();
  for (BodyRecord* rec : _wasAwake) rec->awakeAfterStep = false;
  for (b2Body* b = _b2->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsAwake() || b->GetType() == b2_staticBody) continue;
    BodyRecord* rec = BodyOf(b);
    if (!rec || !rec->rigidbody) continue;
    rec->awakeAfterStep = true;
    _awake.push_back(rec);
    look(rec);
  }
  for (BodyRecord* rec : _wasAwake)
    if (!rec->awakeAfterStep && rec->rigidbody && rec->body->GetType() != b2_staticBody) look(rec);
  // Children first: a parent written afterwards carries its body children
  // along, as it would if it had been moved by hand.
  if (nested)
    std::stable_sort(_scratch.begin(), _scratch.end(),
                     [](const BodyRecord* x, const BodyRecord* y) { return x->depth > y->depth; });
  for (BodyRecord* rec : _scratch) {
    b2Body* b = rec->body;
    Transform* t = rec->transform;
    Vector2 p = FromB2(b->GetPosition());
    float angle = b->GetAngle();
    if (p != rec->lastPosition) t->SetPosition(Vector3(p.x, p.y, rec->pose.z));
    if (angle != rec->lastAngle) t->SetRotation(rec->pose.RotationFor(angle));
    RecordSynced(rec);
    inStep = inStep && t->childCount() == 0;
  }
  if (inStep) _posesSeen = LatestPoseVersion();
}
