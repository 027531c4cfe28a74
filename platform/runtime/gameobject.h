// GameObject: a named, tagged, layered node of a scene holding a transform and
// components. Scenes own their objects; everything else holds Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

class Scene;

class GameObject final : public Object {
 public:
  // Creates an object in the active scene (or under `parent`, in its scene).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // First active object with this name, in any loaded scene; or a path
  // "Root/Child/Leaf" from a root object.
  static GameObject* Find(std::string_view nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  Transform* transform() const { return _transform; }
  Scene* scene() const { return _scene; }

  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Deactivation stops the routines of every behaviour below, calls OnDisable,
  // switches renderers and colliders off and delivers their contact exits.
  void SetActive(bool active);

  // Grows whenever an object anywhere is activated or deactivated, gains a
  // component, has one switched on or off or destroyed, is reparented,
  // reordered among its siblings or destroyed: caches built from the
  // hierarchy (the UI's hit list) compare it to know they still hold.
  static uint64_t hierarchyRevision() { return s_hierarchyRevision; }
  static void NoteHierarchyChange() { ++s_hierarchyRevision; }

  template <class T, class... Args> T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds a component made elsewhere (the scene loader's factory).
  Component* AddComponentRaw(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T> T* GetComponent() const {
    for (auto& c : _components)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* go = this; go;) {
      if (auto* t = go->GetComponent<T>()) return t;
      Transform* p = go->_transform->parent();
      go = p ? p->gameObject() : nullptr;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 protected:
  void RequestDestroy() override;

 private:
  static inline uint64_t s_hierarchyRevision = 1;
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void RefreshHierarchyActive();
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
};

// Component look-ups forward to the object.
template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
inline Transform* Component::transform() const { return _gameObject->transform(); }
inline const std::string& Component::tag() const { return _gameObject->tag(); }
inline bool Component::CompareTag(std::string_view t) const { return _gameObject->CompareTag(t); }
