/*
 * Describes the physics types to the type registry. Each Reflect ties property names to the
 * getters and setters behind them, and RegisterPhysicsTypes enters the types themselves under the
 * names they are looked up by. Component and material values go through setters, so a write by
 * name runs the same code as a direct call. The two joint structs expose plain fields instead.
 * RegisterPhysicsComponents hands the whole list to the global registry as one module.
 */
#include "engine/physics/PhysicsTypes.h"

#include "platform/runtime/physics.h"
#include "platform/runtime/registry.h"

// Bodies and colliders refer to this asset through their own sharedMaterial property.
void PhysicsMaterial2D::Reflect(ClassBuilder<PhysicsMaterial2D>& b) {
  b.Property("friction", &PhysicsMaterial2D::friction, &PhysicsMaterial2D::SetFriction)
      .Property("bounciness", &PhysicsMaterial2D::bounciness, &PhysicsMaterial2D::SetBounciness);
}

// velocity and angularVelocity are motion state, yet they are listed like the settings. WakeUp and
// Sleep have no value to read or write, so they are operations.
void Rigidbody2D::Reflect(ClassBuilder<Rigidbody2D>& b) {
  b.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
      .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
      .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
      .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
      .Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints)
      .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated)
      .Property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode,
                &Rigidbody2D::SetCollisionDetectionMode)
      .Property("sharedMaterial", &Rigidbody2D::sharedMaterial, &Rigidbody2D::SetSharedMaterial)
      .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Operation("WakeUp", &Rigidbody2D::WakeUp)
      .Operation("Sleep", &Rigidbody2D::Sleep);
}

// The part common to the box, circle and edge colliders. They take it in through
// Base<Collider2D>(), so a property added here reaches all three.
void Collider2D::Reflect(ClassBuilder<Collider2D>& b) {
  b.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
      .Property("sharedMaterial", &Collider2D::sharedMaterial, &Collider2D::SetSharedMaterial);
}

void BoxCollider2D::Reflect(ClassBuilder<BoxCollider2D>& b) {
  b.Base<Collider2D>().Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

void CircleCollider2D::Reflect(ClassBuilder<CircleCollider2D>& b) {
  b.Base<Collider2D>().Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

void EdgeCollider2D::Reflect(ClassBuilder<EdgeCollider2D>& b) {
  b.Base<Collider2D>().Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);
}

// These fields have no setter, so writing min or max changes just the struct at hand. A hinge gets
// the new limits when the whole struct goes through its SetLimits.
void JointAngleLimits2D::Reflect(ClassBuilder<JointAngleLimits2D>& b) {
  b.Field("min", &JointAngleLimits2D::min).Field("max", &JointAngleLimits2D::max);
}

// Plain fields again: to change motorSpeed alone on a hinge, read its motor, alter that value and
// set the whole struct back.
void JointMotor2D::Reflect(ClassBuilder<JointMotor2D>& b) {
  b.Field("motorSpeed", &JointMotor2D::motorSpeed).Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void HingeJoint2D::Reflect(ClassBuilder<HingeJoint2D>& b) {
  // Lambdas convert here because the property's type is Ref<Rigidbody2D>, while SetConnectedBody
  // takes what get() returns. The other hinge properties bind their accessors directly.
  b.Property(
       "connectedBody", [](const HingeJoint2D& h) { return Ref<Rigidbody2D>(h.connectedBody()); },
       [](HingeJoint2D& h, Ref<Rigidbody2D> body) { h.SetConnectedBody(body.get()); })
      .Property("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
                &HingeJoint2D::SetAutoConfigureConnectedAnchor)
      .Property("anchor", &HingeJoint2D::anchor, &HingeJoint2D::SetAnchor)
      .Property("connectedAnchor", &HingeJoint2D::connectedAnchor, &HingeJoint2D::SetConnectedAnchor)
      .Property("enableCollision", &HingeJoint2D::enableCollision, &HingeJoint2D::SetEnableCollision)
      .Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits)
      .Property("limits", &HingeJoint2D::limits, &HingeJoint2D::SetLimits)
      .Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor)
      .Property("motor", &HingeJoint2D::motor, &HingeJoint2D::SetMotor);
}

// useGlobalAngle and useColliderMask are properties apart from forceAngle and colliderMask, so a
// switch and the value it concerns are set by separate names.
void AreaEffector2D::Reflect(ClassBuilder<AreaEffector2D>& b) {
  b.Property("forceAngle", &AreaEffector2D::forceAngle, &AreaEffector2D::SetForceAngle)
      .Property("useGlobalAngle", &AreaEffector2D::useGlobalAngle, &AreaEffector2D::SetUseGlobalAngle)
      .Property("forceMagnitude", &AreaEffector2D::forceMagnitude, &AreaEffector2D::SetForceMagnitude)
      .Property("forceVariation", &AreaEffector2D::forceVariation, &AreaEffector2D::SetForceVariation)
      .Property("drag", &AreaEffector2D::drag, &AreaEffector2D::SetDrag)
      .Property("angularDrag", &AreaEffector2D::angularDrag, &AreaEffector2D::SetAngularDrag)
      .Property("useColliderMask", &AreaEffector2D::useColliderMask, &AreaEffector2D::SetUseColliderMask)
      .Property("colliderMask", &AreaEffector2D::colliderMask, &AreaEffector2D::SetColliderMask);
}

void RegisterPhysicsTypes(TypeRegistry& r) {
  // The numbers are written by hand and must match the C++ enumerators: 1 has to be the value of
  // RigidbodyType2D::Kinematic, for example. Reordering an enum means changing its list here too.
  r.RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{0, "Dynamic"}, {1, "Kinematic"}, {2, "Static"}});
  r.RegisterEnum<CollisionDetectionMode2D>("CollisionDetectionMode2D", {{0, "Discrete"}, {1, "Continuous"}});
  r.RegisterEnum<ForceMode2D>("ForceMode2D", {{0, "Force"}, {1, "Impulse"}});
  r.RegisterStruct<JointAngleLimits2D>("JointAngleLimits2D");
  r.RegisterStruct<JointMotor2D>("JointMotor2D");
  r.RegisterAsset<PhysicsMaterial2D>("PhysicsMaterial2D");
  r.RegisterComponent<Rigidbody2D>("Rigidbody2D");
  // Registered as abstract because it is the shared base, entered ahead of the three colliders
  // that name it in their Reflect.
  r.RegisterAbstract<Collider2D>("Collider2D");
  r.RegisterComponent<BoxCollider2D>("BoxCollider2D");
  r.RegisterComponent<CircleCollider2D>("CircleCollider2D");
  r.RegisterComponent<EdgeCollider2D>("EdgeCollider2D");
  r.RegisterComponent<HingeJoint2D>("HingeJoint2D");
  r.RegisterComponent<AreaEffector2D>("AreaEffector2D");
}

// The function is passed, not called, which leaves the registry to decide whether it runs; that is
// how a repeated call can do nothing.
void RegisterPhysicsComponents() { TypeRegistry::Global().RegisterModule("physics", RegisterPhysicsTypes); }
