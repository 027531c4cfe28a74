// PhysicsSystem: the 2D physics of one World, on Box2D. Create one next to
// the world (it registers itself and takes over any bodies and colliders
// already there) and destroy it before the world:
//
//   World world;
//   PhysicsSystem physics(world, ProjectSettings::Current());
//
// Each fixed step (after the behaviours' FixedUpdate) it pushes transforms
// that were moved by hand to their bodies, applies force zones, steps Box2D,
// writes awake bodies back to their transforms and delivers the contacts of
// the step. Physics2D's statics and the components reach the system of the
// current world through Current().
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRecords.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/random.h"

class AreaEffector2D;
class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class World;

class PhysicsSystem final : public EngineSystem {
 public:
  // Box2D solver iterations per step.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // Takes gravity, the collision matrix and queriesHitTriggers from
  // `settings`. The fixed step is the world's.
  explicit PhysicsSystem(World& world, const ProjectSettings& settings = ProjectSettings::Current());
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of `world`, or null.
  static PhysicsSystem* Of(const World* world);
  // The system of the current world, or null.
  static PhysicsSystem* Current();

  World& world() const { return _world; }
  // Steps taken so far.
  int64_t stepCount() const { return _contacts.stepIndex(); }
  // For tools and measurements: bodies and fixtures belong to the system;
  // never create or destroy them behind its back.
  const b2World& box2d() const { return *_b2; }

  // ---- EngineSystem
  void OnFrameStart() override;
  void OnFixedStep(float fixedDeltaTime) override;
  void OnSceneUnloading(Scene& scene) override;

  // ---- settings (Physics2D forwards here)
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  bool queriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
  bool queriesStartInColliders() const { return _queriesStartInColliders; }
  void SetQueriesStartInColliders(bool hit) { _queriesStartInColliders = hit; }
  // Layers outside 0-31 are ignored (with a warning).
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const {
    return (_collides[static_cast<size_t>(layer1 & 31)] >> (layer2 & 31)) & 1u;
  }

  // ---- queries (see Physics2D)
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask);
  std::vector<Collider2D*> OverlapCircle(Vector2 point, float radius, int layerMask, bool all);
  std::vector<Collider2D*> OverlapPoint(Vector2 point, int layerMask, bool all);
  std::vector<Collider2D*> OverlapBox(Vector2 point, Vector2 size, float angleDegrees, int layerMask, bool all);
  // The colliders under a world point, nearest the camera (lowest z) first;
  // for pointer presses on world objects (OnMouseDown). Triggers count
  // unless queriesHitTriggers is off.
  std::vector<Collider2D*> ObjectsAtPoint(Vector2 worldPoint, int layerMask = Physics2D::DefaultRaycastLayers);
  // Pushes transforms moved since the last step to their bodies.
  void SyncTransforms();

  // ---- engine side: the physics components report here
  void RefreshRigidbody(Rigidbody2D& rb);
  void RefreshCollider(Collider2D& collider);
  void ColliderShapeChanged(Collider2D& collider);
  void ColliderTriggerChanged(Collider2D& collider);
  void ColliderMaterialChanged(Collider2D& collider);
  void RigidbodyTypeChanged(Rigidbody2D& rb);
  void RigidbodyMassChanged(Rigidbody2D& rb);
  void RigidbodyMaterialChanged(Rigidbody2D& rb);
  void RigidbodySimulatedChanged(Rigidbody2D& rb);
  // Constraints changed or a move was asked for.
  void RigidbodyNeedsStepWork(Rigidbody2D& rb);
  // Teleports body and transform together (Rigidbody2D::SetPosition/SetRotation).
  void TeleportRigidbody(Rigidbody2D& rb, Vector2 position, float angle);
  void RefreshJoint(HingeJoint2D& hinge);
  void RefreshEffector(AreaEffector2D& effector);
  bool IsTouching(const Collider2D& a, const Collider2D& b) const { return _contacts.IsTouching(&a, &b); }
  bool IsTouchingLayers(const Collider2D& collider, int layerMask) const;

 private:
  class LayerFilter final : public b2ContactFilter {
   public:
    explicit LayerFilter(const PhysicsSystem& system) : _system(system) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    const PhysicsSystem& _system;
  };
  class Goodbye final : public b2DestructionListener {
   public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
  };
  // A touch between two trigger-capable fixtures that Box2D does not pair.
  struct ManualPair {
    b2Fixture* a;
    b2Fixture* b;
    bool operator==(const ManualPair&) const = default;
  };
  struct ManualPairHash {
    size_t operator()(const ManualPair& p) const {
      auto h = std::hash<const void*>{};
      return h(p.a) * 31u ^ h(p.b);
    }
  };
  // Ends touching for good or provisionally (rebuilds), as a scope.
  class Rebuild {
   public:
    explicit Rebuild(ContactTracker& t) : _t(t) { _t.BeginRebuild(); }
    ~Rebuild() { _t.EndRebuild(); }
    Rebuild(const Rebuild&) = delete;
    Rebuild& operator=(const Rebuild&) = delete;

   private:
    ContactTracker& _t;
  };

  // bodies and shapes (PhysicsSystem.cpp)
  void AdoptExisting();
  BodyRecord* EnsureBody(Rigidbody2D& rb);
  BodyRecord* EnsureStaticBody(GameObject* go);
  BodyRecord* NewRecord(GameObject* owner, Rigidbody2D* rb);
  void RemoveBody(BodyRecord* rec);
  void AttachCollider(Collider2D& collider);
  void DetachShape(ShapeRecord* shape);
  void RemoveColliderNow(Collider2D& collider);
  void CreateFixtures(ShapeRecord* shape);
  void DestroyFixtures(ShapeRecord* shape);
  void ApplyMaterial(ShapeRecord* shape);
  void ApplyMass(BodyRecord* rec);
  void ApplyBodySettings(BodyRecord* rec);
  void EndManualPairsOf(const b2Body* body, const b2Fixture* fixture);
  Rigidbody2D* OwnerFor(const Collider2D& collider) const;
  void Rehome(const std::vector<Collider2D*>& colliders);

  // the step (PhysicsStep.cpp)
  void PushPose(BodyRecord* rec);
  bool PlaceShapeNow(ShapeRecord* shape, const Pose2D& bodyPose);
  void RefreshProxies(BodyRecord* rec);
  void WakeAround(BodyRecord* rec);
  void CheckOwnership(BodyRecord* rec);
  void StepWorkBefore(float dt);
  void StepWorkAfter();
  void ApplyEffectors();
  void FindKinematicTriggers();
  void WriteBack();
  void RecordSynced(BodyRecord* rec);

  // joints (PhysicsJoints.cpp)
  void CreateJoint(HingeJoint2D& hinge);
  void DestroyJoint(HingeJoint2D& hinge);
  void RefreshJointsOf(const Rigidbody2D* rb);

  bool Accepts(const b2Fixture* f, int layerMask) const;

  World& _world;
  std::unique_ptr<b2World> _b2;
  b2Body* _ground = nullptr;  // the world anchor of joints without a connected body
  ContactTracker _contacts;
  LayerFilter _filter{*this};
  Goodbye _goodbye;
  std::array<uint32_t, 32> _collides{};
  bool _queriesHitTriggers = true;
  bool _queriesStartInColliders = true;
  RandomSource _random{0x5eed2d};  // force-zone variation; its own stream keeps the game's sequence intact

  std::vector<std::unique_ptr<BodyRecord>> _bodies;
  std::unordered_map<const GameObject*, BodyRecord*> _staticBodies;
  std::vector<std::unique_ptr<ShapeRecord>> _shapes;
  std::vector<ShapeRecord*> _childShapes;
  std::vector<BodyRecord*> _special;
  std::vector<std::unique_ptr<JointRecord>> _joints;
  std::vector<HingeJoint2D*> _hinges;  // live hinges, with or without a joint now
  std::vector<AreaEffector2D*> _effectors;
  std::vector<ManualPair> _manual;  // found by the last kinematic pass, in the order found
  std::unordered_set<ManualPair, ManualPairHash> _manualSet;
  std::vector<BodyRecord*> _scratch;
  // Bodies awake after the last step (with a rigid body), and a spare list.
  std::vector<BodyRecord*> _awake, _wasAwake;
  // What the last step saw (see Revisions.h): while no transform moved and no
  // layer changed, the walks over every body and shape are skipped.
  uint64_t _posesSeen = 0;
  uint64_t _layersSeen = 0;
  int _kinematicBodies = 0;  // the kinematic pass looks only when there are some
  bool _stepping = false;
};
