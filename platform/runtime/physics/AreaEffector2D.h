// AreaEffector2D: a force zone. Every step it pushes each dynamic body that
// overlaps one of the trigger colliders on its own object (fans blow through
// one). A body inside with several colliders is pushed once.
#pragma once

#include "platform/runtime/component.h"

template <class C>
class ClassBuilder;

class AreaEffector2D final : public Component {
 public:
  static void Reflect(ClassBuilder<AreaEffector2D>& b);

  ~AreaEffector2D() override;

  // Direction of the force in degrees, counter-clockwise from +x; relative to
  // the object's rotation unless useGlobalAngle.
  float forceAngle() const { return _forceAngle; }
  void SetForceAngle(float degrees) { _forceAngle = degrees; }
  bool useGlobalAngle() const { return _useGlobalAngle; }
  void SetUseGlobalAngle(bool global) { _useGlobalAngle = global; }
  // Newtons, applied as a continuous force each step.
  float forceMagnitude() const { return _forceMagnitude; }
  void SetForceMagnitude(float newtons) { _forceMagnitude = newtons; }
  // Each step and body, the magnitude varies by a random amount in
  // [-variation, +variation] (from the physics system's own seeded stream).
  float forceVariation() const { return _forceVariation; }
  void SetForceVariation(float newtons) { _forceVariation = newtons; }
  // Extra damping, 1/s, of the bodies inside: a force of −mass × drag × velocity
  // (and the matching torque for angularDrag).
  float drag() const { return _drag; }
  void SetDrag(float drag) { _drag = drag < 0 ? 0 : drag; }
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag) { _angularDrag = drag < 0 ? 0 : drag; }
  // With useColliderMask, only bodies whose touching collider's layer is in
  // colliderMask are pushed; otherwise every body the zone touches.
  bool useColliderMask() const { return _useColliderMask; }
  void SetUseColliderMask(bool use) { _useColliderMask = use; }
  int colliderMask() const { return _colliderMask; }
  void SetColliderMask(int mask) { _colliderMask = mask; }

 protected:
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;

 private:
  friend class PhysicsSystem;
  float _forceAngle = 0.0f;
  bool _useGlobalAngle = false;
  float _forceMagnitude = 0.0f;
  float _forceVariation = 0.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.0f;
  bool _useColliderMask = false;
  int _colliderMask = ~0;
  bool _registered = false;
};
