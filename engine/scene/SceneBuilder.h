// SceneBuilder: makes object trees from scene and prefab JSON. Objects and
// components come first; Finish() then sets every field, once the whole tree
// exists and references by id can be resolved. Every problem goes to the
// report naming the file, the object path and the field, and only the bad
// part (field, component, call or object) is skipped.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonValue.h"
#include "engine/scene/LoadReport.h"
#include "platform/runtime/registry.h"

class World;
class Scene;

using PrefabMap = std::map<std::string, std::shared_ptr<const PrefabData>, std::less<>>;

class SceneBuilder {
 public:
  // Objects without a parent go to `scene`. `assets` may be null (then asset
  // fields and prefabs not given by UsePrefabs fail with a message).
  SceneBuilder(World& world, Scene& scene, LoadReport& report, AssetDatabase* assets,
               const TypeRegistry& registry = TypeRegistry::Global());

  // Prefabs already read (off the main thread); others are asked of `assets`.
  void UsePrefabs(const PrefabMap* prefabs) { _prefabs = prefabs; }

  // The objects of a scene document ({"objects": [...]}), as roots or under
  // `parent`. `doc` must stay alive until Finish(). Returns the roots made.
  std::vector<GameObject*> AddScene(const nlohmann::json& doc, const std::string& file, Transform* parent = nullptr);
  // An instance of a prefab of content/prefabs/ (name without extension);
  // null, after a report, when the prefab cannot be used.
  GameObject* AddPrefab(std::string_view name, Transform* parent = nullptr);

  // Sets the fields of everything added. Call once, after the Add calls and
  // before the world's EndBuild.
  void Finish();

 private:
  // Ids name objects within one file: the scene, or one placed prefab.
  struct Scope {
    std::map<std::string, Ref<GameObject>, std::less<>> ids;
  };
  struct PendingFields {
    Ref<Object> target;
    const ClassInfo* info = nullptr;
    const nlohmann::json* fields = nullptr;
    Scope* scope = nullptr;
    std::string file;
    std::string path;
  };

  GameObject* BuildNode(const nlohmann::json& node, Transform* parent, Scope& scope, const std::string& file,
                        const std::string& parentPath, const std::string& where, const std::string* nameOverride);
  GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, Scope& scope, const std::string& file,
                            const std::string& parentPath, const std::string& where, const std::string* nameOverride);
  void CheckKeys(const nlohmann::json& node, const std::string& file, const std::string& path, bool instance);
  // name, tag, layer, active, transform, position; false for any other key.
  bool ApplyObjectKey(const std::string& key, const nlohmann::json& value, GameObject* go, const std::string& file,
                      const std::string& path);
  void ApplyTransform(const nlohmann::json& t, GameObject* go, const std::string& file, const std::string& path);
  void AddComponents(const nlohmann::json& node, GameObject* go, Scope& scope, const std::string& file,
                     const std::string& path);
  void AddChildren(const nlohmann::json& node, GameObject* go, Scope& scope, const std::string& file,
                   const std::string& path);
  void ApplyOverrides(const nlohmann::json& node, GameObject* root, Scope& scope, const std::string& file,
                      const std::string& path);
  void RegisterId(const nlohmann::json& node, GameObject* go, Scope& scope, const std::string& file,
                  const std::string& path);
  std::shared_ptr<const PrefabData> FindPrefab(const std::string& name);
  // Objects an instance of the prefab makes, nested prefabs included (at most
  // one more than the scene may hold), and the chain of prefabs most of them
  // come from: "Tower > Floor > Brick".
  uint64_t ExpandedObjects(const std::string& prefab);
  std::string HeaviestChain(const std::string& prefab);
  std::string PrefabChain(const std::string& last) const;
  Component* FindComponent(GameObject* go, const ClassInfo* info) const;
  JsonReadContext Context(Scope& scope, std::vector<std::string>* notes);
  void Problem(const std::string& file, const std::string& path, const std::string& what) {
    _report.Add(file, path, what);
  }

  World& _world;
  Scene& _scene;
  LoadReport& _report;
  AssetDatabase* _assets;
  const TypeRegistry& _registry;
  const PrefabMap* _prefabs = nullptr;
  std::string _rootFile;
  std::deque<Scope> _scopes;  // a deque: pending fields keep pointers to scopes
  std::vector<PendingFields> _pending;
  std::vector<std::string> _prefabStack;  // prefabs being built, to catch one containing itself
  std::vector<std::shared_ptr<const PrefabData>> _used;
  // The bounds of one build (project settings), and how far it has come.
  uint64_t _maxObjects = 0;
  size_t _maxPrefabDepth = 0;
  int _maxObjectDepth = 0;
  uint64_t _objectCount = 0;
  int _depth = 0;  // of the object being built, below the parent given to Add*
  bool _reportedFull = false;
  struct Expansion {
    uint64_t objects = 0;
    std::string heaviest;  // the prefab placed inside that makes the most objects
  };
  std::map<std::string, Expansion, std::less<>> _expansions;
  std::vector<std::string> _expanding;
};
