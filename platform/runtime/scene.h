// Scenes, scene loading, prefab instantiation and the survivors of loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/math.h"

class Scene {
 public:
  const std::string& name() const { return _name; }
  // Index in the project's scene list, -1 for scenes built in code.
  int buildIndex() const { return _buildIndex; }
  bool isLoaded() const { return _loaded; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object, parents before children, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

 private:
  friend class World;
  friend class GameObject;
  std::string _name;
  int _buildIndex = -1;
  bool _loaded = true;
  bool _persistent = false;
  std::vector<std::unique_ptr<GameObject>> _objects;
};

// A background operation (scene load, fetch) that a routine can wait on with
// `co_await WaitFor(op)`.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return _done; }
  float progress() const { return _progress; }
  // A scene load finished off-thread switches scenes only while this is true.
  bool allowSceneActivation = true;

  void SetProgress(float p) { _progress = p; }
  void MarkDone() { _done = true; _progress = 1.0f; }

 private:
  bool _done = false;
  float _progress = 0.0f;
};

class SceneManager {
 public:
  // The scene new objects go to and that loads replace.
  static Scene* GetActiveScene();
  // Replaces the active scene at the end of this frame with the named scene of
  // the project's scene list. Returns false (and logs) for an unknown name.
  static bool LoadScene(std::string_view name);
  // Reads and parses the scene off the main thread; the objects are built and
  // the scene replaced on the main thread once reading is done (and while
  // allowSceneActivation holds). Returns an operation even on failure: it is
  // done at once and the current scene stays.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static bool HasScene(std::string_view name);
  static int sceneCountInBuildSettings();
};

// Moves a root object (and its children) to the scene that survives loads.
void DontDestroyOnLoad(GameObject* obj);

// A copy of a live object tree, every registered field copied and references
// inside the tree pointed at the copies.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// An instance of a prefab of content/prefabs/ (name without extension).
GameObject* InstantiatePrefab(std::string_view prefab, const Vector3& position, Transform* parent = nullptr);

namespace detail {
std::vector<Scene*> LoadedScenes();
}

// Every live (not destroyed) component of type T in loaded scenes; inactive
// objects are skipped unless asked for.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : detail::LoadedScenes())
    for (auto& go : s->objects())
      if (!go->IsDestroyPending() && (includeInactive || go->activeInHierarchy()))
        for (T* t : go->GetComponents<T>()) out.push_back(t);
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* s : detail::LoadedScenes())
    for (auto& go : s->objects())
      if (!go->IsDestroyPending() && (includeInactive || go->activeInHierarchy()))
        if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}
