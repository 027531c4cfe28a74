// ContactTracker: turns Box2D's fixture contacts into the game's trigger and
// collision messages. Touches are counted per pair of colliders, so a
// collider made of several pieces enters once and leaves once. Box2D reports
// while its world is locked; the tracker only records then, and delivers
// afterwards from a queue, re-checking every handle, so behaviours may
// destroy or switch off anything from inside a message.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/physics/Collision2D.h"

class Collider2D;
class Rigidbody2D;
class Scene;
struct ShapeRecord;

class ContactTracker final : public b2ContactListener {
 public:
  // Box2D's reports (solid and trigger contacts with a dynamic body).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Trigger touches the system finds itself (kinematic or static bodies,
  // which Box2D never pairs).
  void BeginTouch(ShapeRecord* a, ShapeRecord* b);
  void EndTouch(ShapeRecord* a, ShapeRecord* b);

  // While a rebuild is open (a body changing type, a collider moving to
  // another body), touches that end are provisional: if the pair touches
  // again by the end of the next step, neither exit nor enter is reported.
  void BeginRebuild() { ++_rebuildDepth; }
  void EndRebuild() { --_rebuildDepth; }
  // Set around b2World::Step: messages wait for Deliver.
  void SetStepping(bool stepping) { _stepping = stepping; }

  // After each step: provisional ends that did not touch again become exits.
  void AfterStep();
  // A collider gone for good: its provisional ends become exits now.
  void Settle(const Collider2D* collider);
  // Sends every queued message, then the trigger stays of this step.
  void DeliverStep();
  // Sends only what was queued since `mark` (QueueMark()), leaving earlier
  // messages to the delivery already under way: a collider switched off
  // inside a message reports its exits before the call returns, and the
  // rest of the step goes on in its order.
  size_t QueueMark() const { return _queue.size(); }
  void DeliverFrom(size_t mark);

  // Messages to objects of this scene are dropped until cleared (its objects
  // are being torn down by a scene load).
  void SetUnloadingScene(const Scene* scene) { _unloading = scene; }
  int64_t stepIndex() const { return _step; }

  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  // Calls `visit(other)` for every collider touching `collider` now.
  void ForEachTouching(const Collider2D* collider, const std::function<void(Collider2D* other)>& visit) const;

 private:
  struct PairKey {
    const Collider2D* lo = nullptr;
    const Collider2D* hi = nullptr;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      auto h = std::hash<const void*>{};
      return h(k.lo) * 31u ^ h(k.hi);
    }
  };
  struct Pair {
    Ref<Collider2D> a, b;  // in the order first reported
    int count = 0;         // touching pieces
    bool trigger = false;
    bool pendingExit = false;
    bool enterDelivered = false;
    int64_t enterStep = -1;
    uint64_t seq = 0;  // creation order: stays are sent in it
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind = Kind::Enter;
    bool trigger = false;
    bool fromRemoval = false;  // an end caused by a collider going away outside a step
    bool enterDelivered = false;
    PairKey key;
    uint64_t seq = 0;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> rbA, rbB;
    // Collision enter: seen from a (normals from b towards a), and b's
    // velocity minus a's.
    std::vector<ContactPoint2D> contacts;
    Vector2 relativeVelocity{0.0f, 0.0f};
  };

  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
  void Begin(ShapeRecord* a, ShapeRecord* b, bool trigger, b2Contact* contact);
  void End(ShapeRecord* a, ShapeRecord* b);
  void QueueExit(const PairKey& key, Pair& pair, bool fromRemoval);
  void ErasePair(std::unordered_map<PairKey, Pair, PairHash>::iterator it);
  void DeliverOne(const Event& e);
  // An enter or stay whose pair still touches (exits always go on).
  bool StillOn(const Event& e) const;
  void Notify(const Event& e, bool sideA);
  bool Dropped(const Collider2D* c) const;

  std::unordered_map<PairKey, Pair, PairHash> _pairs;
  std::vector<PairKey> _triggerPairs;  // the pairs that get stays, in creation order
  std::vector<PairKey> _pending;       // pairs with a provisional end
  std::deque<Event> _queue;
  uint64_t _seq = 0;
  int64_t _step = 0;
  int _rebuildDepth = 0;
  bool _stepping = false;
  const Scene* _unloading = nullptr;
};
