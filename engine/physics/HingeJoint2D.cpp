/*
 * Holds a hinge's settings and decides how a change reaches the Box2D joint. Limits and motor are
 * written into the existing joint by ApplySettings; anchors, connected body and collision between
 * the bodies are fixed when a joint is made, so those setters call Rebuild, and only while the
 * hinge is live. Angles and speeds are in degrees here and in radians in Box2D.
 */
#include "platform/runtime/physics/HingeJoint2D.h"

#include <utility>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsUtil.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/Rigidbody2D.h"

HingeJoint2D::~HingeJoint2D() {
  if (_joint) {
    _destroyPending = true;
    Rebuild();
  }
}

// The system that made the joint has to take it apart, so it is preferred to the current one.
void HingeJoint2D::Rebuild() {
  PhysicsSystem* ps = _joint && _joint->own ? _joint->own->system : PhysicsSystem::Current();
  if (ps) ps->RefreshJoint(*this);
}

void HingeJoint2D::OnLiveChanged(bool) { Rebuild(); }
void HingeJoint2D::OnDestroyInternal() { Rebuild(); }

void HingeJoint2D::ApplySettings() {
  if (!_joint || !_joint->joint) return;
  b2RevoluteJoint* j = _joint->joint;
  j->EnableLimit(_useLimits);
  j->SetLimits(_limits.min * Mathf::Deg2Rad, _limits.max * Mathf::Deg2Rad);
  j->EnableMotor(_useMotor);
  j->SetMotorSpeed(_motor.motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(_motor.maxMotorTorque);
  // A sleeping body would not react to a new limit or motor.
  j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  if (_connectedBody.get() == body) return;
  _connectedBody = body;
  if (isActiveAndEnabled()) Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
  _anchor = anchor;
  if (isActiveAndEnabled()) Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
  _connectedAnchor = anchor;
  // With auto configuration on, CreateJoint overwrites this anchor, so the new value would not be
  // used.
  if (isActiveAndEnabled() && !_autoConfigure) Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  if (on == _autoConfigure) return;
  _autoConfigure = on;
  if (isActiveAndEnabled()) Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
  if (on == _enableCollision) return;
  _enableCollision = on;
  if (isActiveAndEnabled()) Rebuild();
}

void HingeJoint2D::SetUseLimits(bool on) {
  _useLimits = on;
  ApplySettings();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  if (limits.min > limits.max) {
    Debug::LogWarning("HingeJoint2D on '" + PathOf(gameObject()) + "': limits min " + std::to_string(limits.min) +
                      " is above max " + std::to_string(limits.max) + "; swapped");
    // Limits of 30 to -10 become -10 to 30, as Box2D needs the lower one first.
    std::swap(limits.min, limits.max);
  }
  _limits = limits;
  ApplySettings();
}

void HingeJoint2D::SetUseMotor(bool on) {
  _useMotor = on;
  ApplySettings();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  if (motor.maxMotorTorque < 0) motor.maxMotorTorque = 0;
  _motor = motor;
  ApplySettings();
}

// Measured from the pose the bodies had when the joint was made, which counts as 0.
float HingeJoint2D::jointAngle() const {
  return _joint && _joint->joint ? _joint->joint->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return _joint && _joint->joint ? _joint->joint->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }
