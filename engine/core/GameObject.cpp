/*
 * Creates, finds, activates and destroys game objects, working through the current world and its
 * loaded scenes. Lookups return only objects active in the hierarchy. An activity change runs from
 * an object to its components and then its children, while destruction is marked here at once and
 * handed to the world's queue.
 */
#include "platform/runtime/gameobject.h"

#include "engine/core/Revisions.h"
#include "engine/core/World.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

GameObject::GameObject(std::string name) { SetName(std::move(name)); }

GameObject::~GameObject() {
  NoteHierarchyChange();
  // Components go last-added first, so later ones never see a half-torn object.
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World* world = World::Current();
  if (!world) {
    Debug::LogError("GameObject::Create('" + name + "'): no world is running");
    return nullptr;
  }
  return world->CreateObject(std::move(name), parent);
}

namespace {
GameObject* FindInScene(Scene* scene, std::string_view name) {
  for (auto& go : scene->objects())
    if (!go->IsDestroyPending() && go->activeInHierarchy() && go->name() == name) return go.get();
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World* world = World::Current();
  if (!world) return nullptr;
  // Without a slash, the name may match an object at any depth. With one, "Ship/Gun/Tip" selects
  // roots named "Ship" and passes "Gun/Tip" to their transforms; roots sharing that name are tried
  // in turn until one yields an active target.
  auto slash = nameOrPath.find('/');
  for (Scene* scene : world->loadedScenes()) {
    if (slash == std::string_view::npos) {
      if (GameObject* go = FindInScene(scene, nameOrPath)) return go;
      continue;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (root->name() != rootName) continue;
      if (Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1)))
        if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  World* world = World::Current();
  if (!world) return out;
  for (Scene* scene : world->loadedScenes())
    for (auto& go : scene->objects())
      if (!go->IsDestroyPending() && go->activeInHierarchy() && go->CompareTag(tag)) out.push_back(go.get());
  return out;
}

namespace {
uint64_t gLayerRevision = 1;
}  // namespace

uint64_t LayerRevision() { return gLayerRevision; }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogWarning("SetLayer: layer " + std::to_string(layer) + " of '" + name() + "' is outside 0-31");
    return;
  }
  // The counter moves only on a real change, so comparing LayerRevision() with a remembered value
  // shows whether some layer changed.
  if (_layer != layer) ++gLayerRevision;
  _layer = layer;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshHierarchyActive();
}

// Combines the object's own switch with its parent's cached flag and stops if the result is
// unchanged, so a child switched off itself shields its subtree when the parent is activated. The
// new flag is stored before the children are visited because they read it.
void GameObject::RefreshHierarchyActive() {
  Transform* parent = _transform->parent();
  bool now = _activeSelf && (!parent || parent->gameObject()->activeInHierarchy());
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  NoteHierarchyChange();
  // Snapshot: a hook may add components.
  std::vector<Ref<Component>> comps;
  comps.reserve(_components.size());
  for (auto& c : _components) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    // The reference is tested again after the hook, which may have removed the component.
    if (Component* c = ref.get()) {
      c->OnHierarchyActiveChanged(now);
      if (ref) c->RefreshLiveState();
    }
  }
  std::vector<Ref<GameObject>> kids;
  for (Transform* child : _transform->children()) kids.emplace_back(child->gameObject());
  for (auto& k : kids)
    if (GameObject* go = k.get()) go->RefreshHierarchyActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner must be set before RefreshLiveState, which returns early without one. That call can
  // run the awake hook immediately, so the component is already in the list by then.
  c->_gameObject = this;
  _components.push_back(std::move(component));
  NoteHierarchyChange();
  c->RefreshLiveState();
}

void GameObject::RequestDestroy() {
  NoteHierarchyChange();
  World* world = World::Current();
  // Marks the whole subtree with an explicit stack instead of recursion, so name and tag lookups
  // skip descendants at once. Only the top object is queued.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->_destroyPending = true;
    for (Transform* child : go->_transform->children()) stack.push_back(child->gameObject());
  }
  if (world) world->QueueDestroy(this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& go : _objects)
    if (!go->transform()->parent() && !go->IsDestroyPending()) roots.push_back(go.get());
  return roots;
}
