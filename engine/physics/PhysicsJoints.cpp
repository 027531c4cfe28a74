// Hinge joints: made when the hinge is live and its bodies exist, remade
// when either body comes or goes.
#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics.h"

void PhysicsSystem::RefreshJoint(HingeJoint2D& hinge) {
  bool want = hinge.isActiveAndEnabled() && !hinge.IsDestroyPending();
  auto it = std::find(_hinges.begin(), _hinges.end(), &hinge);
  // The old joint goes first, because CreateJoint gives up when the hinge still has one.
  DestroyJoint(hinge);
  if (!want) {
    if (it != _hinges.end()) _hinges.erase(it);
    return;
  }
  // The hinge is listed even if CreateJoint then makes nothing, which lets RefreshJointsOf try
  // again once a missing body turns up.
  if (it == _hinges.end()) _hinges.push_back(&hinge);
  CreateJoint(hinge);
}

void PhysicsSystem::RefreshJointsOf(const Rigidbody2D* rb) {
  // Walks a copy made of handles: EnsureBody inside CreateJoint can lead back into joint making,
  // so the loop must not depend on _hinges staying as it is.
  std::vector<Ref<HingeJoint2D>> hinges(_hinges.begin(), _hinges.end());
  for (auto& ref : hinges) {
    HingeJoint2D* h = ref.get();
    if (!h || h->_joint) continue;
    if (h->GetComponent<Rigidbody2D>() == rb || h->_connectedBody.get() == rb) CreateJoint(*h);
  }
}

void PhysicsSystem::CreateJoint(HingeJoint2D& hinge) {
  Rigidbody2D* own = hinge.GetComponent<Rigidbody2D>();
  if (!own) {
    Debug::LogWarning("HingeJoint2D on '" + PathOf(hinge.gameObject()) +
                      "': there is no Rigidbody2D on the object; the joint holds nothing");
    return;
  }
  BodyRecord* a = EnsureBody(*own);
  if (hinge._joint) return;  // made while the body was being set up
  BodyRecord* b = nullptr;
  if (Rigidbody2D* other = hinge._connectedBody.get()) {
    if (other == own) {
      Debug::LogWarning("HingeJoint2D on '" + PathOf(hinge.gameObject()) +
                        "': the connected body is its own body; the joint holds nothing");
      return;
    }
    GameObject* og = other->gameObject();
    if (!og->activeInHierarchy() || og->IsDestroyPending()) return;  // made when it becomes active
    b = EnsureBody(*other);
    if (hinge._joint) return;
  }
  // The local anchors and the angle below are taken from the Box2D bodies, so a transform moved
  // since the last sync has to be pushed first, or the pivot would sit at the wrong place on the
  // body.
  if (a->syncedVersion != a->transform->poseVersion()) PushPose(a);
  if (b && b->syncedVersion != b->transform->poseVersion()) PushPose(b);

  Vector2 ownAnchor = Pose2D::Of(*a->transform).world.Apply(hinge._anchor);
  Vector2 pivot;
  if (hinge._autoConfigure) {
    pivot = ownAnchor;
    // The connected anchor is set to the same world point: an own anchor at (3, 2) and an
    // unrotated, unscaled connected body at (1, 2) give (2, 0). Without a connected body it is the
    // world point itself.
    hinge._connectedAnchor = b ? Pose2D::Of(*b->transform).world.Inverse().Apply(ownAnchor) : ownAnchor;
  } else {
    pivot = b ? Pose2D::Of(*b->transform).world.Apply(hinge._connectedAnchor) : hinge._connectedAnchor;
  }
  b2Body* bodyA = b ? b->body : _ground;
  b2Body* bodyB = a->body;

  auto rec = std::make_unique<JointRecord>();
  b2RevoluteJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = bodyA->GetLocalPoint(ToB2(pivot));
  def.localAnchorB = bodyB->GetLocalPoint(ToB2(ownAnchor));
  // The present angle between the bodies becomes zero for the limits: with A at 10 and B at 40
  // degrees the reference is 30, and an upper limit of 45 lets B turn to 85 while A stays still.
  def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
  def.collideConnected = hinge._enableCollision;
  def.enableLimit = hinge._useLimits;
  def.lowerAngle = hinge._limits.min * Mathf::Deg2Rad;
  def.upperAngle = hinge._limits.max * Mathf::Deg2Rad;
  def.enableMotor = hinge._useMotor;
  def.motorSpeed = hinge._motor.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = hinge._motor.maxMotorTorque;
  // The address stays valid after the move into _joints, as only the unique_ptr moves, not the
  // record.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->hinge = &hinge;
  rec->own = a;
  rec->connected = b;
  rec->joint = static_cast<b2RevoluteJoint*>(_b2->CreateJoint(&def));
  hinge._joint = rec.get();
  _joints.push_back(std::move(rec));
  bodyB->SetAwake(true);
}

void PhysicsSystem::DestroyJoint(HingeJoint2D& hinge) {
  JointRecord* rec = hinge._joint;
  if (!rec) return;
  if (rec->joint) _b2->DestroyJoint(rec->joint);
  hinge._joint = nullptr;
  std::erase_if(_joints, [rec](const auto& j) { return j.get() == rec; });
}
