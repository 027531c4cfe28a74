/*
 * Counts touching pieces per collider pair and turns the first and last touch into queued
 * messages. Begin and End change _pairs and append to _queue; DeliverStep or DeliverFrom takes
 * events out and passes them through DeliverOne to Notify, which calls the behaviours of one side
 * at a time. A step needs the order SetStepping(true), world step, SetStepping(false), AfterStep,
 * DeliverStep, because delivery does nothing while stepping and AfterStep may still add exits.
 * Each pair carries a seq number that tells a touch from a later one of the same two colliders.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/PhysicsRecords.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"

// Both orders of the two colliders must find the same pair, so the lower address comes first; who
// is side A is kept in Pair instead.
ContactTracker::PairKey ContactTracker::KeyOf(const Collider2D* a, const Collider2D* b) {
  return a < b ? PairKey{a, b} : PairKey{b, a};
}

void ContactTracker::BeginContact(b2Contact* contact) {
  ShapeRecord* a = ShapeOf(contact->GetFixtureA());
  ShapeRecord* b = ShapeOf(contact->GetFixtureB());
  if (!a || !b) return;
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  // A sensor contact has no contact points, so triggers pass no contact on.
  Begin(a, b, trigger, trigger ? nullptr : contact);
}

void ContactTracker::EndContact(b2Contact* contact) {
  ShapeRecord* a = ShapeOf(contact->GetFixtureA());
  ShapeRecord* b = ShapeOf(contact->GetFixtureB());
  if (!a || !b) return;
  End(a, b);
}

void ContactTracker::BeginTouch(ShapeRecord* a, ShapeRecord* b) { Begin(a, b, true, nullptr); }
void ContactTracker::EndTouch(ShapeRecord* a, ShapeRecord* b) { End(a, b); }

void ContactTracker::Begin(ShapeRecord* a, ShapeRecord* b, bool trigger, b2Contact* contact) {
  PairKey key = KeyOf(a->collider, b->collider);
  auto [it, inserted] = _pairs.try_emplace(key);
  Pair& pair = it->second;
  if (inserted) {
    pair.a = a->collider;
    pair.b = b->collider;
    pair.trigger = trigger;
    pair.seq = ++_seq;
    if (trigger) _triggerPairs.push_back(key);
  }
  // Only the change from 0 to 1 is news. A collider of three touching pieces raises the count to 3
  // but has one Enter queued, with the contact points of the first piece reported.
  if (++pair.count != 1) return;
  if (pair.pendingExit) {
    pair.pendingExit = false;  // touching again after a rebuild: nothing happened
    return;
  }
  Event e;
  e.kind = Kind::Enter;
  e.trigger = pair.trigger;
  e.key = key;
  e.seq = pair.seq;
  e.a = a->collider;
  e.b = b->collider;
  e.rbA = a->body ? a->body->rigidbody : nullptr;
  e.rbB = b->body ? b->body->rigidbody : nullptr;
  if (contact) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    // Box2D's normal points from A to B; it is turned round here so that it points towards A, as
    // side A expects.
    for (int i = 0; i < n; ++i)
      e.contacts.push_back({FromB2(wm.points[i]), FromB2(-wm.normal), wm.separations[i]});
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    e.relativeVelocity = FromB2(vb - va);
  }
  _queue.push_back(std::move(e));
}

void ContactTracker::End(ShapeRecord* a, ShapeRecord* b) {
  PairKey key = KeyOf(a->collider, b->collider);
  auto it = _pairs.find(key);
  if (it == _pairs.end()) return;
  Pair& pair = it->second;
  if (--pair.count > 0) return;
  // Another end can reach a pair already at 0 with its exit pending; the count must not stay below
  // 0, or the next touch would not bring it to 1.
  pair.count = 0;
  if (_rebuildDepth > 0) {
    if (!pair.pendingExit) {
      pair.pendingExit = true;
      _pending.push_back(key);
    }
    // Sleeping bodies never update their contacts: wake both so the next
    // step can tell whether they still touch.
    for (ShapeRecord* s : {a, b})
      if (s->body && s->body->body && s->body->body->GetType() != b2_staticBody) s->body->body->SetAwake(true);
    return;
  }
  // An end outside a step comes from a collider going away, and Notify then skips objects that are
  // about to be destroyed.
  QueueExit(key, pair, !_stepping);
  ErasePair(it);
}

void ContactTracker::ErasePair(std::unordered_map<PairKey, Pair, PairHash>::iterator it) {
  if (it->second.trigger) std::erase(_triggerPairs, it->first);
  _pairs.erase(it);
}

void ContactTracker::QueueExit(const PairKey& key, Pair& pair, bool fromRemoval) {
  Event e;
  e.kind = Kind::Exit;
  e.trigger = pair.trigger;
  e.fromRemoval = fromRemoval;
  e.enterDelivered = pair.enterDelivered;
  e.key = key;
  e.seq = pair.seq;
  e.a = pair.a;
  e.b = pair.b;
  if (Collider2D* ca = pair.a.get()) e.rbA = ca->attachedRigidbody();
  if (Collider2D* cb = pair.b.get()) e.rbB = cb->attachedRigidbody();
  _queue.push_back(std::move(e));
}

void ContactTracker::AfterStep() {
  ++_step;
  std::vector<PairKey> pending;
  pending.swap(_pending);
  for (const PairKey& key : pending) {
    auto it = _pairs.find(key);
    // The pair may have touched again, or its key may be listed twice and the first entry has
    // already erased it.
    if (it == _pairs.end() || !it->second.pendingExit) continue;
    it->second.pendingExit = false;
    QueueExit(key, it->second, false);
    ErasePair(it);
  }
}

void ContactTracker::Settle(const Collider2D* collider) {
  for (size_t i = 0; i < _pending.size();) {
    const PairKey key = _pending[i];
    if (key.lo != collider && key.hi != collider) {
      ++i;
      continue;
    }
    _pending.erase(_pending.begin() + static_cast<ptrdiff_t>(i));
    auto it = _pairs.find(key);
    if (it == _pairs.end() || !it->second.pendingExit) continue;
    QueueExit(key, it->second, true);
    ErasePair(it);
  }
}

bool ContactTracker::Dropped(const Collider2D* c) const {
  return _unloading && c->gameObject() && c->gameObject()->scene() == _unloading;
}

void ContactTracker::DeliverFrom(size_t mark) {
  if (_stepping || mark >= _queue.size()) return;
  std::vector<Event> mine(std::make_move_iterator(_queue.begin() + static_cast<ptrdiff_t>(mark)),
                          std::make_move_iterator(_queue.end()));
  // Taken out of the queue before any handler runs, so that calls nested in a message see only the
  // earlier ones. With 3 messages waiting and 2 exits added, mark 3 sends the 2 and leaves the 3.
  _queue.erase(_queue.begin() + static_cast<ptrdiff_t>(mark), _queue.end());
  for (const Event& e : mine) DeliverOne(e);
}

void ContactTracker::DeliverStep() {
  if (_stepping) return;
  while (!_queue.empty()) {
    Event e = std::move(_queue.front());
    _queue.pop_front();
    DeliverOne(e);
  }

  struct Stay {
    uint64_t seq;
    PairKey key;
  };
  // Handlers can change _triggerPairs, so the stays are gathered first and each is looked up again
  // before it is sent.
  std::vector<Stay> list;
  for (const PairKey& key : _triggerPairs) {
    const Pair& pair = _pairs.at(key);
    // A pair whose Enter was told in step 5 gets its first Stay in step 6.
    if (pair.count > 0 && pair.enterDelivered && pair.enterStep < _step) list.push_back({pair.seq, key});
  }
  for (const Stay& s : list) {
    auto it = _pairs.find(s.key);
    // A different seq means the pair ended and began anew during an earlier handler; that new
    // touch gets no Stay yet.
    if (it == _pairs.end() || it->second.seq != s.seq || it->second.count == 0) continue;
    Event e;
    e.kind = Kind::Stay;
    e.trigger = true;
    e.key = s.key;
    e.seq = s.seq;
    e.a = it->second.a;
    e.b = it->second.b;
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b || Dropped(a) || Dropped(b)) continue;
    e.rbA = a->attachedRigidbody();
    e.rbB = b->attachedRigidbody();
    Notify(e, true);
    if (StillOn(e)) Notify(e, false);
  }
}

bool ContactTracker::StillOn(const Event& e) const {
  if (e.kind == Kind::Exit) return true;
  auto it = _pairs.find(e.key);
  return it != _pairs.end() && it->second.seq == e.seq;
}

void ContactTracker::DeliverOne(const Event& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b || Dropped(a) || Dropped(b)) return;
  if (e.kind == Kind::Enter) {
    auto it = _pairs.find(e.key);
    if (it == _pairs.end() || it->second.seq != e.seq) return;  // ended before it could be told
    // Set before Notify: if a handler ends the touch, the exit it queues must know that the enter
    // was told.
    it->second.enterDelivered = true;
    it->second.enterStep = _step;
  } else if (e.kind == Kind::Exit && !e.enterDelivered) {
    return;  // its enter was never told either
  }
  Notify(e, true);
  // Side A's handlers may have ended the touch already (and told both sides):
  // side B must not hear of a beginning after its end.
  if (StillOn(e)) Notify(e, false);
}

void ContactTracker::Notify(const Event& e, bool sideA) {
  Collider2D* self = sideA ? e.a.get() : e.b.get();
  Collider2D* other = sideA ? e.b.get() : e.a.get();
  if (!self || !other) return;
  Rigidbody2D* selfRb = sideA ? e.rbA.get() : e.rbB.get();
  Rigidbody2D* otherRb = sideA ? e.rbB.get() : e.rbA.get();

  // The collider's object, then its body's object when that is another one.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* bh : self->gameObject()->GetComponents<Behaviour>()) targets.emplace_back(bh);
  if (selfRb && selfRb->gameObject() != self->gameObject())
    for (Behaviour* bh : selfRb->gameObject()->GetComponents<Behaviour>()) targets.emplace_back(bh);
  if (targets.empty()) return;

  Collision2D collision;
  if (!e.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = otherRb;
    collision.otherRigidbody = selfRb;
    // The other side is named by its body's object when it has one, so a collider on a child
    // object reports the object that carries the body.
    collision.gameObject = otherRb ? otherRb->gameObject() : other->gameObject();
    collision.transform = collision.gameObject->transform();
    collision.contacts = e.contacts;
    collision.relativeVelocity = e.relativeVelocity;
    if (!sideA) {
      // The event is stored as side A sees it; side B gets the opposite normals and velocity.
      for (auto& c : collision.contacts) c.normal = -c.normal;
      collision.relativeVelocity = -collision.relativeVelocity;
    }
  }
  for (auto& ref : targets) {
    Behaviour* bh = ref.get();
    if (!bh || !bh->awoken()) continue;
    GameObject* go = bh->gameObject();
    if (!go->activeInHierarchy()) continue;
    if (e.fromRemoval && go->IsDestroyPending()) continue;
    if (!e.a || !e.b || !StillOn(e)) return;  // a message before this one ended it
    switch (e.kind) {
      case Kind::Enter:
        if (e.trigger) bh->OnTriggerEnter2D(other);
        else bh->OnCollisionEnter2D(collision);
        break;
      case Kind::Stay:
        bh->OnTriggerStay2D(other);
        break;
      case Kind::Exit:
        if (e.trigger) bh->OnTriggerExit2D(other);
        else bh->OnCollisionExit2D(collision);
        break;
    }
  }
}

bool ContactTracker::IsTouching(const Collider2D* a, const Collider2D* b) const {
  auto it = _pairs.find(KeyOf(a, b));
  // A pending exit still counts as touching, since the rebuild may turn out to have changed
  // nothing.
  return it != _pairs.end() && (it->second.count > 0 || it->second.pendingExit);
}

void ContactTracker::ForEachTouching(const Collider2D* collider,
                                     const std::function<void(Collider2D* other)>& visit) const {
  // The visitor runs while _pairs is being walked, so it must not begin or end touches.
  for (auto& [key, pair] : _pairs) {
    if (pair.count == 0 && !pair.pendingExit) continue;
    if (key.lo != collider && key.hi != collider) continue;
    Collider2D* a = pair.a.get();
    Collider2D* other = a == collider ? pair.b.get() : a;
    if (other) visit(other);
  }
}
