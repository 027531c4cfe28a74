/*
 * Turns scene and prefab JSON into live objects in two passes. AddScene and AddPrefab descend
 * through BuildNode and BuildInstance, which call each other for nested nodes, create objects and
 * components, and queue component fields in _pending. Finish then converts the queued JSON and
 * writes it in queue order, so a field set by a placing file lands after the prefab's own. The
 * queue holds raw pointers into scopes and JSON, so both must outlive Finish. The object count,
 * depth and prefab stack are builder state that enforces the project's limits along the way.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <string_view>

#include "engine/core/JsonText.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "platform/runtime/layers.h"

using nlohmann::json;

namespace {

// Keys accepted on any object node. "position" is deliberately absent here: on a plain node it is
// reported as unknown and not applied, while a prefab instance may use it.
constexpr std::string_view kObjectKeys[] = {"name", "id", "tag", "layer", "active", "transform", "components",
                                             "children"};
// Accepted in addition to kObjectKeys when the node places a prefab.
constexpr std::string_view kInstanceKeys[] = {"prefab", "position", "overrides"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
// "state" is what a scene dump shows of a live component; a scene gives it no meaning.
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields", "state"};

template <size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Builds the object path used in messages: "" and "Player" give "Player", "Player" and "Arm" give
// "Player/Arm".
std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Accepts two or three numbers. A missing z becomes defaultZ, which is 0 for positions but 1 for
// scales, so that a scale of [2, 2] does not flatten the object. On failure `out` is untouched.
bool ReadVector(const json& j, Vector3& out, float defaultZ) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  // Checked as double before anything is narrowed, so a number outside float range is refused
  // instead of being converted.
  for (auto& e : j)
    if (!e.is_number() || !FitsFloat(e.get<double>())) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ};
  return true;
}

// Counts the objects being built below the current one.
class DepthScope {
 public:
  explicit DepthScope(int& depth) : _depth(depth) { ++_depth; }
  ~DepthScope() { --_depth; }
  // A copy would lower the counter a second time when destroyed.
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& _depth;
};

}  // namespace

// The limits are read here once; later changes to the settings do not affect this builder. Each is
// raised to at least 1, since a negative setting cast to an unsigned type would become an enormous
// limit.
SceneBuilder::SceneBuilder(World& world, Scene& scene, LoadReport& report, AssetDatabase* assets,
                           const TypeRegistry& registry)
    : _world(world), _scene(scene), _report(report), _assets(assets), _registry(registry) {
  const ProjectSettings& settings = ProjectSettings::Current();
  _maxObjects = static_cast<uint64_t>(std::max(settings.maxSceneObjects, 1));
  _maxPrefabDepth = static_cast<size_t>(std::max(settings.maxPrefabDepth, 1));
  _maxObjectDepth = std::max(settings.maxObjectDepth, 1);
}

// Wrong top-level structure ends the call with an empty list, while an unknown key is merely
// reported. Objects that could not be built are left out, so the result may be shorter than
// "objects" and its indexes need not match.
std::vector<GameObject*> SceneBuilder::AddScene(const json& doc, const std::string& file, Transform* parent) {
  std::vector<GameObject*> roots;
  _rootFile = file;
  if (!doc.is_object()) {
    Problem(file, "", "a scene file must be a JSON object with an \"objects\" list");
    return roots;
  }
  for (auto& [key, value] : doc.items())
    if (key != "objects" && key != "name") Problem(file, "", "unknown key '" + key + "'");
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) {
    Problem(file, "", "a scene file needs an \"objects\" list");
    return roots;
  }
  // One scope serves the whole file, so a reference may name an object that appears later in the
  // list; lookups wait until Finish.
  Scope& scope = _scopes.emplace_back();
  for (size_t i = 0; i < objects->size(); ++i) {
    std::string where = "objects[" + std::to_string(i) + "]";
    if (GameObject* go = BuildNode((*objects)[i], parent, scope, file, "", where, nullptr)) roots.push_back(go);
  }
  return roots;
}

// Wraps the name in a minimal placing node and takes the same route as a prefab placed in a scene,
// including all of its limit checks.
GameObject* SceneBuilder::AddPrefab(std::string_view name, Transform* parent) {
  std::string n(name);
  auto data = FindPrefab(n);
  _rootFile = data->file;
  // This node dies when the call returns. That is fine because it holds nothing but "prefab", so
  // no queued fields can point into it.
  json node = {{"prefab", n}};
  Scope& scope = _scopes.emplace_back();
  return BuildInstance(node, parent, scope, data->file, "", n, nullptr);
}

// Builds one node and everything below it, or returns null after refusing it. `where` (such as
// "objects[3]") identifies the node in messages until its name is known; nameOverride comes from a
// placing file and beats the node's own name.
GameObject* SceneBuilder::BuildNode(const json& node, Transform* parent, Scope& scope, const std::string& file,
                                    const std::string& parentPath, const std::string& where,
                                    const std::string* nameOverride) {
  if (!node.is_object()) {
    Problem(file, where, "expected an object, got " + JsonKindName(node) + "; skipped");
    return nullptr;
  }
  if (node.contains("prefab")) return BuildInstance(node, parent, scope, file, parentPath, where, nameOverride);

  std::string name = "GameObject";
  if (auto n = node.find("name"); n != node.end()) {
    if (n->is_string()) name = n->get<std::string>();
    else Problem(file, where, "\"name\" must be a string");
  }
  if (nameOverride) name = *nameOverride;
  const std::string path = Join(parentPath, name);
  // The first object below the Add call's parent is at depth 0. With a limit of 2, it and its
  // children are built and its grandchildren are refused.
  if (_depth >= _maxObjectDepth) {
    Problem(file, path, "objects nested deeper than " + std::to_string(_maxObjectDepth) +
                            " levels (maxObjectDepth in project.json); skipped with everything below it");
    return nullptr;
  }
  // Reported once per builder, because otherwise a huge file would add a line for each remaining
  // object.
  if (_objectCount >= _maxObjects) {
    if (!_reportedFull)
      Problem(file, path, "more than " + std::to_string(_maxObjects) +
                              " objects in one scene (maxSceneObjects in project.json); this and the rest skipped");
    _reportedFull = true;
    return nullptr;
  }
  ++_objectCount;
  // Lives until this function returns, so the children built by AddChildren below see a depth one
  // higher.
  DepthScope depth(_depth);
  CheckKeys(node, file, path, false);

  // The scene is passed for roots alone; an object with a parent is attached through that parent.
  GameObject* go = _world.CreateObject(name, parent, parent ? nullptr : &_scene);
  // The name was settled above, possibly by nameOverride, so applying the node's own "name" here
  // would undo it. ApplyObjectKey ignores id, components and children, which have their own steps
  // below.
  for (auto& [key, value] : node.items())
    if (OneOf(key, kObjectKeys) && key != "name") ApplyObjectKey(key, value, go, file, path);
  RegisterId(node, go, scope, file, path);
  AddComponents(node, go, scope, file, path);
  AddChildren(node, go, scope, file, path);
  return go;
}

// Builds the prefab's root in a scope of its own, then lays the placing node's changes over it.
// The checks before the build run first so that a refused prefab leaves no partial tree. `node`
// must contain "prefab": the const lookup below does not tolerate a missing key.
GameObject* SceneBuilder::BuildInstance(const json& node, Transform* parent, Scope& scope, const std::string& file,
                                        const std::string& parentPath, const std::string& where,
                                        const std::string* nameOverride) {
  const json& prefab = node["prefab"];
  if (!prefab.is_string()) {
    Problem(file, where, "\"prefab\" must be the name of a prefab; object skipped");
    return nullptr;
  }
  std::string prefabName = prefab.get<std::string>();
  std::string instanceName;
  if (auto n = node.find("name"); n != node.end() && n->is_string()) instanceName = n->get<std::string>();
  if (nameOverride) instanceName = *nameOverride;
  std::string label = instanceName.empty() ? prefabName : instanceName;

  auto data = FindPrefab(prefabName);
  if (!data->root) {
    Problem(file, Join(parentPath, label), "prefab '" + prefabName + "' cannot be used (" + data->file + ": " +
                                               data->error + "); object skipped");
    return nullptr;
  }
  // The stack holds the prefabs whose content is being built right now. If A places B and B places
  // A, the second A is found here and the recursion stops.
  if (std::find(_prefabStack.begin(), _prefabStack.end(), prefabName) != _prefabStack.end()) {
    Problem(file, Join(parentPath, label), "prefab '" + prefabName + "' contains itself; object skipped");
    return nullptr;
  }
  if (_prefabStack.size() >= _maxPrefabDepth) {
    Problem(file, Join(parentPath, label),
            "prefabs nested deeper than " + std::to_string(_maxPrefabDepth) + " (" + PrefabChain(prefabName) +
                "; maxPrefabDepth in project.json); object skipped");
    return nullptr;
  }
  // The whole expansion must fit before any of it is made. With a limit of 100 and 90 objects
  // built, a prefab of 10 is accepted and one of 11 is refused outright.
  if (const uint64_t objects = ExpandedObjects(prefabName); _objectCount + objects > _maxObjects) {
    // ExpandedObjects stops counting just past the limit, so a larger total is not known exactly
    // and is worded as "more than".
    const std::string made = objects > _maxObjects ? "more than " + std::to_string(_maxObjects)
                                                   : std::to_string(objects);
    Problem(file, Join(parentPath, label),
            "prefab '" + prefabName + "' makes " + made + " objects (" + PrefabChain(HeaviestChain(prefabName)) +
                "), more than the " + std::to_string(_maxObjects - std::min(_objectCount, _maxObjects)) +
                " the scene has room for (maxSceneObjects in project.json); object skipped");
    return nullptr;
  }
  // Keeps the prefab's JSON alive until Finish, since the fields queued while building it point
  // into that JSON.
  _used.push_back(data);
  _prefabStack.push_back(prefabName);
  Scope& inner = _scopes.emplace_back();
  // Problems inside a prefab name both the prefab file and the file that led to it.
  std::string innerFile = data->file == _rootFile ? data->file : data->file + " (placed in " + _rootFile + ")";
  GameObject* root = BuildNode(*data->root, parent, inner, innerFile, parentPath, where,
                               instanceName.empty() ? nullptr : &instanceName);
  // Popped before the placing node's own children are added. They belong to the placing file, so a
  // scene may put a prefab under another instance of the same prefab.
  _prefabStack.pop_back();
  if (!root) return nullptr;

  // What the placing file says comes on top of the prefab.
  const std::string path = Join(parentPath, root->name());
  CheckKeys(node, file, path, true);
  // When a prefab's root is itself an instance, the inner call has finished applying its keys by
  // now, so the outermost file's values are written last and win. Unknown keys fall through with
  // no effect, as CheckKeys has already reported them.
  for (auto& [key, value] : node.items())
    if (key != "id" && key != "components" && key != "children" && key != "prefab" && key != "overrides")
      ApplyObjectKey(key, value, root, file, path);
  // The placing file's id goes into its own scope, separate from any id the prefab gives its root.
  // The same object can therefore answer to a different id in each file.
  RegisterId(node, root, scope, file, path);
  AddComponents(node, root, scope, file, path);
  {
    // The prefab root's own depth count ended when BuildNode returned, so it is restored for the
    // children added here.
    DepthScope depth(_depth);
    AddChildren(node, root, scope, file, path);
  }
  // Runs last so that child paths can also reach children added by the placing node, and so that
  // override fields are queued behind those of the prefab.
  ApplyOverrides(node, root, scope, file, path);
  return root;
}

void SceneBuilder::CheckKeys(const json& node, const std::string& file, const std::string& path, bool instance) {
  for (auto& [key, value] : node.items())
    if (!OneOf(key, kObjectKeys) && !(instance && OneOf(key, kInstanceKeys)))
      Problem(file, path, "unknown key '" + key + "'");
}

// The result says whether the key was recognised, not whether its value was good: a bad value is
// reported and still returns true. ApplyOverrides depends on this, as it treats a false result as
// a component type name.
bool SceneBuilder::ApplyObjectKey(const std::string& key, const json& value, GameObject* go, const std::string& file,
                                  const std::string& path) {
  if (key == "name") {
    if (value.is_string()) go->SetName(value.get<std::string>());
    else Problem(file, path, "\"name\" must be a string");
  } else if (key == "tag") {
    if (value.is_string()) go->SetTag(value.get<std::string>());
    else Problem(file, path, "\"tag\" must be a string");
  } else if (key == "layer") {
    // Starts out of range so that a value of any other JSON type, such as true or 2.5, ends in the
    // same message as a layer of 32.
    int64_t layer = -1;
    if (value.is_number_integer()) layer = value.get<int64_t>();
    else if (value.is_string()) layer = LayerMask::NameToLayer(value.get<std::string>());
    if (layer >= 0 && layer <= 31) go->SetLayer(static_cast<int>(layer));
    else Problem(file, path, "layer " + JsonExcerpt(value) + " is neither a layer number 0-31 nor a layer name of the project");
  } else if (key == "active") {
    if (value.is_boolean()) go->SetActive(value.get<bool>());
    else Problem(file, path, "\"active\" must be true or false");
  } else if (key == "transform") {
    ApplyTransform(value, go, file, path);
  } else if (key == "position") {
    // Shorthand for a transform holding just a position, so both forms share the same checks and
    // messages.
    ApplyTransform(json{{"position", value}}, go, file, path);
  } else {
    return false;
  }
  return true;
}

// Changes just the parts that are present, so an instance giving a position keeps the prefab's
// rotation and scale. Within a part nothing is merged: a position of [3, 4] sets z to 0 even if
// the prefab had z at 5.
void SceneBuilder::ApplyTransform(const json& t, GameObject* go, const std::string& file, const std::string& path) {
  if (!t.is_object()) {
    Problem(file, path, "\"transform\" must be an object with position, rotation, scale");
    return;
  }
  Transform* tr = go->transform();
  for (auto& [key, value] : t.items()) {
    Vector3 v;
    if (key == "position") {
      if (ReadVector(value, v, 0.0f)) tr->SetLocalPosition(v);
      else Problem(file, path, "transform.position: expected [x, y] or [x, y, z], got " + JsonExcerpt(value));
    } else if (key == "rotation") {
      // ReadVector alone would accept two numbers, which have no clear meaning as angles, hence
      // the separate size check.
      if (value.is_number() && FitsFloat(value.get<double>())) tr->SetLocalEulerAngles({0.0f, 0.0f, value.get<float>()});
      else if (value.is_array() && value.size() == 3 && ReadVector(value, v, 0.0f)) tr->SetLocalEulerAngles(v);
      else Problem(file, path, "transform.rotation: expected degrees about z or [x, y, z], got " + JsonExcerpt(value));
    } else if (key == "scale") {
      if (value.is_number() && FitsFloat(value.get<double>())) tr->SetLocalScale(Vector3(value.get<float>()));
      else if (ReadVector(value, v, 1.0f)) tr->SetLocalScale(v);
      else Problem(file, path, "transform.scale: expected a number, [x, y] or [x, y, z], got " + JsonExcerpt(value));
    } else {
      Problem(file, path, "transform: unknown key '" + key + "'");
    }
  }
}

// Creates the components and sets "enabled" at once, but queues "fields", whose references may
// name objects not yet built. A bad entry is skipped and the rest of the list continues.
void SceneBuilder::AddComponents(const json& node, GameObject* go, Scope& scope, const std::string& file,
                                 const std::string& path) {
  auto list = node.find("components");
  if (list == node.end()) return;
  if (!list->is_array()) {
    Problem(file, path, "\"components\" must be a list");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    std::string at = "components[" + std::to_string(i) + "]: ";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Problem(file, path, at + "a component needs a \"type\"; skipped");
      continue;
    }
    std::string type = entry["type"].get<std::string>();
    const ClassInfo* info = _registry.Find(type);
    if (!info) {
      Problem(file, path, "unknown component type '" + type + "'; component skipped");
      continue;
    }
    if (info->kind != ClassKind::Component) {
      Problem(file, path, "'" + type + "' is not a component; skipped");
      continue;
    }
    if (info->type == std::type_index(typeid(Transform))) {
      Problem(file, path, "the transform is set in the object's \"transform\" block; component skipped");
      continue;
    }
    if (!info->makeComponent) {
      Problem(file, path, "'" + type + "' cannot be created from data (an abstract class); skipped");
      continue;
    }
    Component* c = go->AddComponentRaw(info->makeComponent());
    for (auto& [key, value] : entry.items())
      if (!OneOf(key, kComponentKeys)) Problem(file, path, info->name + ": unknown key '" + key + "'");
    if (auto e = entry.find("enabled"); e != entry.end()) {
      if (e->is_boolean()) c->SetEnabled(e->get<bool>());
      else Problem(file, path, info->name + ".enabled: must be true or false");
    }
    if (auto f = entry.find("fields"); f != entry.end()) {
      // Stores the address of the JSON inside `node`, not a copy, together with the scope whose
      // ids its references use.
      if (f->is_object()) _pending.push_back({c, info, &*f, &scope, file, path});
      else Problem(file, path, info->name + ": \"fields\" must be an object");
    }
  }
}

void SceneBuilder::AddChildren(const json& node, GameObject* go, Scope& scope, const std::string& file,
                               const std::string& path) {
  auto list = node.find("children");
  if (list == node.end()) return;
  if (!list->is_array()) {
    Problem(file, path, "\"children\" must be a list");
    return;
  }
  // The indexed label, such as "Player/children[2]", is for problems found before the child's name
  // is known.
  for (size_t i = 0; i < list->size(); ++i)
    BuildNode((*list)[i], go->transform(), scope, file, path, Join(path, "children[" + std::to_string(i) + "]"),
              nullptr);
}

// Maps child paths to changes, for example {"Door": {"active": false, "Lock": {"open": true}}}.
// Object keys apply immediately; a remaining key is taken as the type of a component the target
// already has, and its fields are queued.
void SceneBuilder::ApplyOverrides(const json& node, GameObject* root, Scope& scope, const std::string& file,
                                  const std::string& path) {
  auto overrides = node.find("overrides");
  if (overrides == node.end()) return;
  if (!overrides->is_object()) {
    Problem(file, path, "\"overrides\" must map child paths to changes");
    return;
  }
  for (auto& [childPath, changes] : overrides->items()) {
    // An empty path or "." addresses the instance's root.
    bool self = childPath.empty() || childPath == ".";
    GameObject* target = root;
    if (!self) {
      Transform* t = root->transform()->Find(childPath);
      target = t ? t->gameObject() : nullptr;
    }
    std::string targetPath = self ? path : path + "/" + childPath;
    if (!target) {
      Problem(file, path, "overrides: the prefab has no child '" + childPath + "'; skipped");
      continue;
    }
    if (!changes.is_object()) {
      Problem(file, targetPath, "overrides: expected an object of changes");
      continue;
    }
    for (auto& [key, value] : changes.items()) {
      if (key == "id" || key == "components" || key == "children") {
        Problem(file, targetPath, "overrides: '" + key + "' cannot be overridden");
        continue;
      }
      if (ApplyObjectKey(key, value, target, file, targetPath)) continue;
      const ClassInfo* info = _registry.Find(key);
      if (!info || info->kind != ClassKind::Component) {
        Problem(file, targetPath, "overrides: unknown component type '" + key + "'; skipped");
        continue;
      }
      Component* c = FindComponent(target, info);
      if (!c) {
        Problem(file, targetPath, "overrides: '" + target->name() + "' has no " + info->name + "; skipped");
        continue;
      }
      if (!value.is_object()) {
        Problem(file, targetPath, "overrides: " + info->name + " needs an object of fields");
        continue;
      }
      // Uses the placing file's scope, so a reference in an override names an id of that file, not
      // one inside the prefab.
      _pending.push_back({c, info, &value, &scope, file, targetPath});
    }
  }
}

// The first object to claim an id keeps it; a duplicate is reported and its object is still built,
// but cannot be referenced by that id.
void SceneBuilder::RegisterId(const json& node, GameObject* go, Scope& scope, const std::string& file,
                              const std::string& path) {
  auto id = node.find("id");
  if (id == node.end()) return;
  if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
    Problem(file, path, "\"id\" must be a non-empty string");
    return;
  }
  auto [it, inserted] = scope.ids.emplace(id->get<std::string>(), go);
  if (!inserted)
    Problem(file, path, "id '" + it->first + "' is already used by '" +
                            (it->second ? it->second->name() : std::string("?")) + "'; this one is ignored");
}

// Prefabs handed over by UsePrefabs take precedence over the asset database. With neither
// available, the result is an entry without a root but with an error text, because callers read
// its members without a null check.
std::shared_ptr<const PrefabData> SceneBuilder::FindPrefab(const std::string& name) {
  if (_prefabs)
    if (auto it = _prefabs->find(name); it != _prefabs->end()) return it->second;
  if (_assets) return _assets->GetPrefab(name);
  auto missing = std::make_shared<PrefabData>();
  missing->name = name;
  missing->file = "prefabs/" + name + ".json";
  missing->error = "no content folder is open";
  return missing;
}

// Counts without building anything. Results are cached by name, so if A holds ten B and each B
// holds ten C, the content of C is walked once and its count reused.
uint64_t SceneBuilder::ExpandedObjects(const std::string& prefab) {
  if (auto it = _expansions.find(prefab); it != _expansions.end()) return it->second.objects;
  // Skipped when built (it contains itself, or lies too deep): no objects.
  if (_expanding.size() >= _maxPrefabDepth ||
      std::find(_expanding.begin(), _expanding.end(), prefab) != _expanding.end())
    return 0;
  auto data = FindPrefab(prefab);
  if (!data->root) return 0;
  _expanding.push_back(prefab);
  Expansion e;
  uint64_t heaviest = 0;
  // An explicit stack walks the nodes of one prefab; recursion happens just for prefabs placed
  // inside it, and _expanding bounds that.
  std::vector<const json*> todo{data->root.get()};
  // Stopping past the limit also rules out overflow: a nested count is at most the limit plus one,
  // so the sum stays below twice the limit plus two.
  while (!todo.empty() && e.objects <= _maxObjects) {
    const json& node = *todo.back();
    todo.pop_back();
    if (!node.is_object()) continue;
    if (auto p = node.find("prefab"); p != node.end()) {
      if (!p->is_string()) continue;
      const std::string& inner = p->get_ref<const std::string&>();
      const uint64_t n = ExpandedObjects(inner);
      e.objects += n;
      // Compares single placements, not totals per prefab: ten placements of 5 objects lose to one
      // of 20. On a tie the one met first stays.
      if (n > heaviest) {
        heaviest = n;
        e.heaviest = inner;
      }
    } else {
      ++e.objects;
    }
    // Applies to placing nodes too, since they can add children beyond the prefab's content.
    if (auto c = node.find("children"); c != node.end() && c->is_array())
      for (const json& child : *c) todo.push_back(&child);
  }
  _expanding.pop_back();
  // Cut to the limit plus one, which is enough to tell that the prefab does not fit.
  e.objects = std::min(e.objects, _maxObjects + 1);
  const uint64_t objects = e.objects;
  _expansions.emplace(prefab, std::move(e));
  return objects;
}

// Follows the links cached by ExpandedObjects, which must have run for this prefab; otherwise the
// result is just its name. The loop is bounded by the depth limit, so it ends whatever the links
// say.
std::string SceneBuilder::HeaviestChain(const std::string& prefab) {
  std::string chain = prefab;
  std::string at = prefab;
  for (size_t i = 0; i < _maxPrefabDepth; ++i) {
    auto it = _expansions.find(at);
    if (it == _expansions.end() || it->second.heaviest.empty()) break;
    at = it->second.heaviest;
    chain += " > " + at;
  }
  return chain;
}

// Puts the prefabs being built in front of `last`, outermost first.
std::string SceneBuilder::PrefabChain(const std::string& last) const {
  std::string chain;
  for (const std::string& p : _prefabStack) chain += p + " > ";
  return chain + last;
}

// Returns the first live component whose registered class is exactly `info`. On an object with two
// components of one type, overrides and references reach the first.
Component* SceneBuilder::FindComponent(GameObject* go, const ClassInfo* info) const {
  for (auto& c : go->components())
    if (!c->IsDestroyPending() && _registry.FindFor(c.get()) == info) return c.get();
  return nullptr;
}

// The callbacks capture the builder and `scope` by reference, so the context must not outlive
// either. Finish makes a fresh one for each queued entry.
JsonReadContext SceneBuilder::Context(Scope& scope, std::vector<std::string>* notes) {
  JsonReadContext ctx;
  ctx.registry = &_registry;
  ctx.notes = notes;
  ctx.resolveRef = [this, &scope](const json& ref, Object*& out, std::string& why) {
    auto id = ref.find("ref");
    if (id == ref.end() || !id->is_string()) {
      why = "a reference needs {\"ref\": \"id\"}";
      return false;
    }
    // Refused instead of ignored, since a misspelt "path" would otherwise silently resolve to the
    // wrong object.
    for (auto& [key, value] : ref.items())
      if (key != "ref" && key != "component" && key != "path") {
        why = "unknown key '" + key + "' in a reference";
        return false;
      }
    // An id whose object has since been destroyed gives null here and reads the same as an unknown
    // id.
    auto it = scope.ids.find(id->get<std::string>());
    GameObject* go = it == scope.ids.end() ? nullptr : it->second.get();
    if (!go) {
      why = "no object with id '" + id->get<std::string>() + "'";
      return false;
    }
    // The path is followed before the component is looked up, so {"ref": "hero", "path":
    // "Arm/Hand", "component": "Light"} means the Light on Hand, not the one on hero.
    if (auto p = ref.find("path"); p != ref.end()) {
      Transform* t = p->is_string() ? go->transform()->Find(p->get<std::string>()) : nullptr;
      if (!t) {
        why = "'" + go->name() + "' has no child " + JsonExcerpt(*p);
        return false;
      }
      go = t->gameObject();
    }
    auto comp = ref.find("component");
    if (comp == ref.end()) {
      out = go;
      return true;
    }
    const ClassInfo* info = comp->is_string() ? _registry.Find(comp->get<std::string>()) : nullptr;
    if (!info) {
      why = "unknown component type " + JsonExcerpt(*comp);
      return false;
    }
    Component* c = FindComponent(go, info);
    if (!c) {
      why = "'" + go->name() + "' has no " + info->name;
      return false;
    }
    out = c;
    return true;
  };
  ctx.loadAsset = [this](const std::string& path, std::string& why) -> const Asset* {
    if (!_assets) {
      why = "no content folder is open";
      return nullptr;
    }
    return _assets->Load(path, why);
  };
  return ctx;
}

// Works through the queue in the order it was filled. When a prefab and an override set the same
// field, the override comes later and its value stays.
void SceneBuilder::Finish() {
  std::vector<PendingFields> pending;
  // Empties the member before any setter runs, so the loop walks a list that nothing else can
  // change and a repeated call does not set the same fields again.
  pending.swap(_pending);
  std::vector<std::string> notes;
  for (const PendingFields& p : pending) {
    Object* target = p.target.get();
    // The target may have been destroyed since it was queued; its Ref is then null.
    if (!target) continue;
    JsonReadContext ctx = Context(*p.scope, &notes);
    for (auto& [key, value] : p.fields->items()) {
      const std::string label = p.info->name + "." + key;
      const FieldInfo* f = p.info->FindField(key);
      if (!f) {
        Problem(p.file, p.path, label + ": no such field; skipped");
        continue;
      }
      Value v;
      std::string why;
      // The list is shared by all fields, so without clearing it a note would be reported again
      // under the next field.
      notes.clear();
      // Conversion finishes before the setter is called, so a value that does not fit leaves the
      // field as it was.
      if (!JsonToValue(value, f->type, ctx, v, why)) {
        Problem(p.file, p.path, label + ": " + why + "; field skipped");
        continue;
      }
      for (const std::string& note : notes) Problem(p.file, p.path, label + note);
      // The pointer is erased from Object*, not from the component's own class, so a setter must
      // cast it back to Object* first.
      if (!f->set(static_cast<void*>(target), v, why)) Problem(p.file, p.path, label + ": " + why + "; field skipped");
    }
  }
}
