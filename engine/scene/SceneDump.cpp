/*
 * Turns live scenes into JSON in two passes. The SceneWriter constructor notes which objects
 * belong to the dump and gives an id to those that a registered field points at; Write then walks
 * the trees and looks the ids up. The ids must be settled first, because an object may be written
 * before the field that refers to it is reached. Fields come through the type registry, and extra
 * live state comes from writers kept by class name.
 */
#include "engine/scene/SceneDump.h"

#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/scene/JsonValue.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"

using nlohmann::json;

namespace {

// Built on first use, so a registration made during static initialization finds the map ready
// whatever order the source files start in.
std::map<std::string, DumpStateWriter, std::less<>>& StateWriters() {
  static std::map<std::string, DumpStateWriter, std::less<>> writers;  // filled at registration, like the registry
  return writers;
}

class SceneWriter {
 public:
  // The two loops cannot be merged: Collect names only objects already in _included, so a
  // reference from the first scene into the second would be lost.
  explicit SceneWriter(const std::vector<const Scene*>& scenes) : _registry(TypeRegistry::Global()) {
    for (const Scene* s : scenes)
      for (auto& go : s->objects())
        if (!go->IsDestroyPending()) _included.insert(go.get());
    for (const Scene* s : scenes)
      for (auto& go : s->objects())
        if (!go->IsDestroyPending()) CollectReferences(go.get());
    _ctx.registry = &_registry;
    // The callback holds this writer's address, so a SceneWriter must not be copied or moved.
    _ctx.refFor = [this](const Object* obj) { return RefFor(obj); };
  }

  json Write(const Scene& scene) {
    json objects = json::array();
    for (GameObject* root : scene.GetRootGameObjects())
      if (!root->IsDestroyPending()) objects.push_back(WriteObject(root));
    return json{{"name", scene.name()}, {"objects", std::move(objects)}};
  }

 private:
  // A component stands for its game object, since only game objects get ids.
  static const GameObject* Owner(const Object* obj) {
    if (auto* go = dynamic_cast<const GameObject*>(obj)) return go;
    if (auto* c = dynamic_cast<const Component*>(obj)) return c->gameObject();
    return nullptr;
  }

  void Collect(const Value& v) {
    switch (v.kind) {
      case ValueKind::Object:
        if (const GameObject* go = Owner(v.object); go && _included.count(go)) NameObject(go);
        break;
      case ValueKind::List:
      case ValueKind::Event:
        for (const Value& item : v.items) Collect(item);
        break;
      case ValueKind::Struct:
        for (auto& [n, m] : v.members) Collect(m);
        break;
      default: break;
    }
  }

  void CollectReferences(const GameObject* go) {
    for (auto& c : go->components()) {
      // WriteObject leaves out the same components, so what they point at needs no id on their
      // account.
      if (c.get() == go->transform() || c->IsDestroyPending()) continue;
      if (const ClassInfo* info = _registry.FindFor(c.get()))
        for (const FieldInfo& f : info->fields) Collect(f.get(static_cast<const void*>(static_cast<const Object*>(c.get()))));
    }
  }

  // Ids are the object's name, made unique with a number.
  void NameObject(const GameObject* go) {
    if (_ids.count(go)) return;
    std::string id = go->name().empty() ? std::string("object") : go->name();
    // Three objects named Door become Door, Door#2 and Door#3. The loop also steps over an id that
    // another object already took by its own name.
    for (int n = 2; _usedIds.count(id); ++n) id = go->name() + "#" + std::to_string(n);
    _usedIds.insert(id);
    _ids.emplace(go, id);
  }

  json RefFor(const Object* obj) {
    const GameObject* go = Owner(obj);
    auto it = go ? _ids.find(go) : _ids.end();
    // No id means that the target is not in the dump, or is neither a game object nor a component.
    if (it == _ids.end()) return nullptr;
    json ref = {{"ref", it->second}};
    if (obj != go) {
      const ClassInfo* info = _registry.FindFor(obj);
      // Without a registered class name the reference could not say which component it means, so
      // it becomes null as a whole.
      if (!info) return nullptr;
      ref["component"] = info->name;
    }
    return ref;
  }

  static json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }

  json WriteObject(const GameObject* go) {
    json o = json::object();
    o["name"] = go->name();
    if (auto it = _ids.find(go); it != _ids.end()) o["id"] = it->second;
    o["tag"] = go->tag();
    std::string layerName = LayerMask::LayerToName(go->layer());
    if (!layerName.empty()) o["layer"] = layerName;
    else o["layer"] = go->layer();
    o["active"] = go->activeSelf();
    const Transform* t = go->transform();
    o["transform"] = {{"position", Vec(t->localPosition())},
                      {"rotation", Vec(t->localEulerAngles())},
                      {"scale", Vec(t->localScale())}};
    json components = json::array();
    for (auto& c : go->components()) {
      if (c.get() == t || c->IsDestroyPending()) continue;
      const ClassInfo* info = _registry.FindFor(c.get());
      if (!info) continue;  // nothing describes it, so nothing could read it back
      json fields = json::object();
      // The getters take an untyped pointer, so the component is converted to Object first; the
      // address of a derived type need not be the same.
      for (const FieldInfo& f : info->fields)
        fields[f.name] = ValueToJson(f.get(static_cast<const void*>(static_cast<const Object*>(c.get()))), f.type, _ctx);
      json entry = {{"type", info->name}};
      if (!c->enabled()) entry["enabled"] = false;
      entry["fields"] = std::move(fields);
      // The second test skips an empty writer, which would throw if it were called.
      if (auto w = StateWriters().find(info->name); w != StateWriters().end() && w->second) {
        json state = w->second(*c);
        if (!state.is_null()) entry["state"] = std::move(state);
      }
      components.push_back(std::move(entry));
    }
    if (!components.empty()) o["components"] = std::move(components);
    // Leaving out a child that waits to be destroyed leaves out everything below it as well.
    json children = json::array();
    for (Transform* child : t->children())
      if (!child->gameObject()->IsDestroyPending()) children.push_back(WriteObject(child->gameObject()));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
  }

  const TypeRegistry& _registry;
  JsonWriteContext _ctx;
  std::set<const GameObject*> _included;
  std::unordered_map<const GameObject*, std::string> _ids;
  std::set<std::string> _usedIds;
};

}  // namespace

void SetDumpStateWriter(const std::string& className, DumpStateWriter writer) {
  StateWriters()[className] = std::move(writer);
}

json SceneToJson(const Scene& scene) {
  SceneWriter writer({&scene});
  return writer.Write(scene);
}

json ScenesToJson(const std::vector<const Scene*>& scenes) {
  SceneWriter writer(scenes);
  json list = json::array();
  for (const Scene* s : scenes) list.push_back(writer.Write(*s));
  return json{{"scenes", std::move(list)}};
}

void DumpScene(std::ostream& out) {
  std::vector<const Scene*> scenes;
  for (Scene* s : detail::LoadedScenes()) scenes.push_back(s);
  json dump = json::object();
  if (const World* world = World::Current()) {
    dump["frame"] = world->frameCount();
    dump["timeScale"] = world->timeScale();
  }
  dump["scenes"] = std::move(ScenesToJson(scenes)["scenes"]);
  // Names and texts may hold broken UTF-8. The replace handler substitutes it, where the default
  // one would throw and lose the dump.
  out << dump.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

void DumpScene(const Scene& scene, std::ostream& out) { out << SceneToJson(scene).dump(2, ' ', false, json::error_handler_t::replace) << "\n"; }
