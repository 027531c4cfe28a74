// Transform: position, rotation and scale of a game object, and its place in
// the hierarchy. Rotations are quaternions; Euler angles are in degrees, applied
// z, then x, then y, and read back in [0, 360). A rotation of 180 degrees about y
// mirrors a drawing, which is how the game turns a figure around.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

class Transform final : public Component {
 public:
  Transform() = default;

  // World pose.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;

  // Local pose, relative to the parent.
  const Vector3& localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  const Vector3& localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s);

  // Axes of the world rotation.
  Vector3 right() const;
  Vector3 up() const;

  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // local, like a child rotation
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;

  const glm::mat4& localToWorldMatrix() const;

  // Hierarchy.
  Transform* parent() const { return _parent; }
  // keepWorld: the world pose stays where it is (the local pose is recomputed).
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Last among the parent's children (SetSiblingIndex clamps the index).
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Grows whenever the world pose changes, by this transform or an ancestor.
  // Physics compares it with what it last wrote to know who was moved by hand.
  uint64_t poseVersion() const;

  static Vector3 EulerFromQuaternion(const Quaternion& q);
  static Quaternion QuaternionFromEuler(const Vector3& degrees);

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void UpdateWorld() const;

  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;

  mutable glm::mat4 _world{1.0f};
  mutable Quaternion _worldRotation{1, 0, 0, 0};
  mutable bool _dirty = true;
  uint64_t _version = 1;
};
