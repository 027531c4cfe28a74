// HingeJoint2D: pins the Rigidbody2D on the same object to a point it turns
// about: a point on `connectedBody`, or a fixed point in the world when there
// is none (pendulums swing on one). The joint angle is the body's rotation
// relative to the connected body since the joint was made, counter-clockwise
// positive, in degrees.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class Rigidbody2D;
struct JointRecord;

// Joint angle range in degrees, relative to the angle when the joint was made.
struct JointAngleLimits2D {
  static void Reflect(ClassBuilder<JointAngleLimits2D>& b);
  float min = 0.0f;
  float max = 0.0f;
};

struct JointMotor2D {
  static void Reflect(ClassBuilder<JointMotor2D>& b);
  float motorSpeed = 0.0f;          // degrees per second the motor aims for
  float maxMotorTorque = 10000.0f;  // newton-metres it may use to get there
};

class HingeJoint2D final : public Component {
 public:
  static void Reflect(ClassBuilder<HingeJoint2D>& b);

  ~HingeJoint2D() override;

  // Null (or destroyed): the joint holds the body to a world point.
  Rigidbody2D* connectedBody() const { return _connectedBody.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // The pivot in this object's local units.
  Vector2 anchor() const { return _anchor; }
  void SetAnchor(Vector2 anchor);
  // The pivot in the connected body's local units, or a world point without
  // a connected body. With autoConfigureConnectedAnchor (the default) it is
  // worked out from `anchor` when the joint is made.
  Vector2 connectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return _autoConfigure; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // Whether the two jointed bodies still collide with each other. Default false.
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool on);

  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool on);
  // A min above max is swapped (with a warning).
  JointAngleLimits2D limits() const { return _limits; }
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return _useMotor; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return _motor; }
  void SetMotor(JointMotor2D motor);

  // Degrees and degrees per second; 0 while the joint is not simulated.
  float jointAngle() const;
  float jointSpeed() const;
  // The body this joint moves: the Rigidbody2D on its object, or null.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;

 private:
  friend class PhysicsSystem;
  void Rebuild();
  void ApplySettings();

  Ref<Rigidbody2D> _connectedBody;
  Vector2 _anchor{0.0f, 0.0f};
  Vector2 _connectedAnchor{0.0f, 0.0f};
  bool _autoConfigure = true;
  bool _enableCollision = false;
  bool _useLimits = false;
  JointAngleLimits2D _limits;
  bool _useMotor = false;
  JointMotor2D _motor;
  JointRecord* _joint = nullptr;  // the physics system's joint while simulated
};
