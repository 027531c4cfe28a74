// Component: anything attached to a game object (transform, renderers, bodies,
// behaviours). The engine's components react to activation through the
// protected hooks; game code writes Behaviours instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Renderers, colliders and behaviours can be switched off on their own;
  // the transform and the rigid body ignore it.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return _live; }
  // Awake has run.
  bool awoken() const { return _awoken; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // The registered class name ("SpriteRenderer", "StickmanCtrl"), or the C++
  // type name when the class was never registered.
  std::string TypeName() const;

 protected:
  Component() = default;

  // Called once, when the object is first active in the hierarchy (Behaviour
  // forwards it to Awake).
  virtual void OnAwakeInternal() {}
  // The component became live (enabled, awake, object active) or stopped being
  // live. Engine components register with their systems here.
  virtual void OnLiveChanged(bool live) {}
  // The object's activity in the hierarchy changed, whatever `enabled` says.
  virtual void OnHierarchyActiveChanged(bool active) {}
  // Just before the component is freed.
  virtual void OnDestroyInternal() {}

  void RequestDestroy() override;

 private:
  friend class GameObject;
  friend class World;
  // Re-evaluates awake and live state after any change of enabled or activity.
  void RefreshLiveState();

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;
};
