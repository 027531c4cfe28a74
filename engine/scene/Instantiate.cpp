// Instantiate and InstantiatePrefab: copies of live trees through the type
// registry, and new instances of prefab files.
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneBuilder.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"

namespace {

using RemapTable = std::unordered_map<const Object*, Object*>;

// References into the copied tree point at the copies; others stay.
void Remap(Value& v, const RemapTable& table) {
  // A reference can sit at any depth: an event holds a list of call structs, each with an object
  // in its "target" member. Containers are therefore walked down to their object values.
  switch (v.kind) {
    case ValueKind::Object:
      if (v.object)
        if (auto it = table.find(v.object); it != table.end()) v.object = it->second;
      break;
    case ValueKind::List:
    case ValueKind::Event:
      for (Value& item : v.items) Remap(item, table);
      break;
    case ValueKind::Struct:
      for (auto& [name, member] : v.members) Remap(member, table);
      break;
    default: break;
  }
}

// One object of the tree to copy. A parent comes before its children in the list, so `parent` is
// smaller than the node's own index.
struct Node {
  const GameObject* original;
  int parent;  // index into the node list, -1 for the root
  std::string path;
};

}  // namespace

// Copies in two passes. The first creates every object and component and records each original
// with its copy; the second copies the fields. A field may refer to a component that is created
// later, so remapping has to wait until the table is complete.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  World* world = World::Current();
  if (!original || original->IsDestroyPending()) {
    Debug::LogWarning("Instantiate: the object to copy is null or destroyed");
    return nullptr;
  }
  if (!world) {
    Debug::LogError("Instantiate('" + original->name() + "'): no world is running");
    return nullptr;
  }
  const TypeRegistry& registry = TypeRegistry::Global();

  // Take the shape of the tree first: the copy may be placed inside the original.
  std::vector<Node> nodes{{original, -1, original->name()}};
  // The list grows while it is walked, which gives breadth-first order. A root with children A and
  // B, where A has a child C, becomes root, A, B, C with parents -1, 0, 0, 1. Objects waiting for
  // destruction are left out with everything below them.
  for (size_t i = 0; i < nodes.size(); ++i)
    for (Transform* child : nodes[i].original->transform()->children())
      if (!child->gameObject()->IsDestroyPending())
        nodes.push_back({child->gameObject(), static_cast<int>(i), nodes[i].path + "/" + child->gameObject()->name()});

  world->BeginBuild();
  RemapTable table;
  std::vector<std::pair<const Component*, Component*>> copies;
  std::vector<GameObject*> made;
  made.reserve(nodes.size());
  for (const Node& n : nodes) {
    const GameObject* src = n.original;
    // `made` runs parallel to `nodes`, so the parent's index finds its copy, which already exists.
    Transform* p = n.parent < 0 ? parent : made[n.parent]->transform();
    GameObject* go = world->CreateObject(src->name(), p, p ? nullptr : world->activeScene());
    made.push_back(go);
    go->SetTag(src->tag());
    go->SetLayer(src->layer());
    go->SetActive(src->activeSelf());
    Transform* t = go->transform();
    // Without a parent the copy takes the original's world pose, so it appears in the same place
    // even if the original sits under a moved or scaled object. With a parent the local values are
    // kept and the copy follows its new parent.
    if (n.parent < 0 && !parent) {
      t->SetPosition(src->transform()->position());
      t->SetRotation(src->transform()->rotation());
      t->SetLocalScale(src->transform()->lossyScale());
    } else {
      t->SetLocalPosition(src->transform()->localPosition());
      t->SetLocalRotation(src->transform()->localRotation());
      t->SetLocalScale(src->transform()->localScale());
    }
    table[src] = go;
    table[src->transform()] = t;
    for (auto& c : src->components()) {
      // The new object already has its transform, which was filled in above.
      if (c.get() == src->transform() || c->IsDestroyPending()) continue;
      const ClassInfo* info = registry.FindFor(c.get());
      if (!info || !info->makeComponent) {
        Debug::LogWarning("Instantiate: " + n.path + ": " + c->TypeName() + " is not a registered component; not copied");
        continue;
      }
      Component* copy = go->AddComponentRaw(info->makeComponent());
      copy->SetEnabled(c->enabled());
      table[c.get()] = copy;
      copies.emplace_back(c.get(), copy);
    }
  }
  for (auto& [src, dst] : copies) {
    const ClassInfo* info = registry.FindFor(src);
    for (const FieldInfo& f : info->fields) {
      // Getters and setters take an untyped pointer. Both casts go through Object first, so the
      // address is that of the Object part on either side.
      Value v = f.get(static_cast<const void*>(static_cast<const Object*>(src)));
      Remap(v, table);
      std::string why;
      if (!f.set(static_cast<void*>(static_cast<Object*>(dst)), v, why))
        Debug::LogWarning("Instantiate: " + dst->gameObject()->name() + ": " + info->name + "." + f.name + ": " + why);
    }
  }
  world->EndBuild();
  return made.front();
}

GameObject* InstantiatePrefab(std::string_view prefab, const Vector3& position, Transform* parent) {
  World* world = World::Current();
  if (!world) {
    Debug::LogError("InstantiatePrefab('" + std::string(prefab) + "'): no world is running");
    return nullptr;
  }
  AssetDatabase* content = AssetDatabase::Current();
  if (!content) {
    Debug::LogError("InstantiatePrefab('" + std::string(prefab) + "'): no content folder is open");
    return nullptr;
  }
  // A child belongs in its parent's scene, which need not be the active one.
  Scene* scene = parent ? parent->gameObject()->scene() : world->activeScene();
  LoadReport report;
  world->BeginBuild();
  SceneBuilder builder(*world, *scene, report, content);
  GameObject* root = builder.AddPrefab(prefab, parent);
  // Set after the prefab is built, so `position` is a world position that replaces the one from
  // the file, even under a parent. The root is null when the prefab could not be added; the build
  // is still finished and closed.
  if (root) root->transform()->SetPosition(position);
  builder.Finish();
  world->EndBuild();
  return root;
}
