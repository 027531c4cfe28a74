/*
 * Loads assets and prefab documents from a content folder and remembers the outcome, failed reads
 * included. Load normalises the path, then LoadUncached picks a loader by a JSON file's "type" or
 * by the file extension; JSON types without a loader go to LoadJsonAsset, which fills reflected
 * fields. A field naming another asset can call back into Load, so loading is recursive and
 * _loading stops cycles. Only the prefab cache has a mutex here, so calls to Load must not overlap
 * between threads. The static Assets functions at the end use the current database and the global
 * registry.
 */
#include "engine/scene/AssetDatabase.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/scene/JsonValue.h"
#include "platform/runtime/log.h"

using nlohmann::json;

namespace {
AssetDatabase* g_currentDatabase = nullptr;  // swapped by constructing a database, like World

std::string Extension(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
  // "a/b.json" gives ".json", dot included.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}
}  // namespace

AssetDatabase::AssetDatabase(std::string contentDir, const TypeRegistry& registry)
    : _contentDir(std::move(contentDir)), _registry(registry) {
  while (_contentDir.size() > 1 && _contentDir.back() == '/') _contentDir.pop_back();
  // Databases nest: the destructor puts this one back, so they need to be destroyed in reverse
  // order of construction.
  _previous = g_currentDatabase;
  g_currentDatabase = this;
}

AssetDatabase::~AssetDatabase() {
  if (g_currentDatabase == this) g_currentDatabase = _previous;
}

AssetDatabase* AssetDatabase::Current() { return g_currentDatabase; }

// Reduces a path to the single spelling used as the asset cache key: both kinds of slash become
// '/', and empty and "." parts are dropped, so "a//b/./c.png" becomes "a/b/c.png". A ".." part is
// refused anywhere, even in "a/../b", which would stay inside the folder. When it returns false,
// `out` may hold a partial path and must not be used.
bool AssetDatabase::NormalizePath(std::string_view path, std::string& out, std::string& why) {
  out.clear();
  if (path.empty()) {
    why = "empty path";
    return false;
  }
  if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':')) {
    why = "'" + std::string(path) + "' is not a path inside the content folder";
    return false;
  }
  size_t start = 0;
  // With <=, a path ending in a slash gets one more pass at start == size, where substr is still
  // valid and yields an empty part that is skipped.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      why = "'" + std::string(path) + "' climbs out of the content folder";
      return false;
    }
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  if (out.empty()) {
    why = "'" + std::string(path) + "' names no file";
    return false;
  }
  return true;
}

bool AssetDatabase::FullPath(std::string_view path, std::string& full, std::string& why) const {
  std::string norm;
  if (!NormalizePath(path, norm, why)) return false;
  full = _contentDir + "/" + norm;
  return true;
}

bool AssetDatabase::ReadText(std::string_view path, std::string& text, std::string& why) const {
  std::string full;
  if (!FullPath(path, full, why)) return false;
  // Binary mode keeps the bytes as they are on disk, without newline translation, since loaders
  // for non-JSON files receive this text too.
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    why = "cannot open " + full;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

const Asset* AssetDatabase::Load(std::string_view path, std::string& why) {
  std::string norm;
  if (!NormalizePath(path, norm, why)) {
    Debug::LogWarning("Assets: " + why);
    return nullptr;
  }
  // Failed loads have entries as well, with a null asset and the stored error, so a broken file is
  // read and logged once and not tried again by this database.
  if (auto it = _assets.find(norm); it != _assets.end()) {
    why = it->second.error;
    return it->second.asset.get();
  }
  // If a's fields name b and b's name a, the inner Load of a ends here. It returns null without
  // making an entry, leaving the outer call to store the real result.
  if (_loading.count(norm)) {
    why = norm + ": refers to itself through its fields";
    return nullptr;
  }
  _loading.insert(norm);
  std::string error;
  std::unique_ptr<Asset> asset = LoadUncached(norm, error);
  _loading.erase(norm);
  if (asset) {
    asset->SetPath(norm);
    // A name set by the file or its loader wins; otherwise "icons/star.json" is named "star".
    if (asset->name().empty()) {
      auto slash = norm.find_last_of('/');
      std::string base = slash == std::string::npos ? norm : norm.substr(slash + 1);
      asset->SetName(base.substr(0, base.find_last_of('.')));
    }
    // Runs once per asset, after its fields, path and name are set but before it enters the cache.
    asset->OnLoaded();
  } else {
    why = norm + ": " + error;
    Debug::LogWarning("Assets: " + why);
  }
  Entry& e = _assets[norm];
  e.asset = std::move(asset);
  e.error = why;
  return e.asset.get();
}

// Null entries record failed loads and are not counted.
int AssetDatabase::loadedCount() const {
  int n = 0;
  for (auto& [path, e] : _assets)
    if (e.asset) ++n;
  return n;
}

std::unique_ptr<Asset> AssetDatabase::LoadUncached(const std::string& path, std::string& why) {
  AssetFile file;
  file.path = path;
  if (!FullPath(path, file.fullPath, why)) return nullptr;
  if (!ReadText(path, file.text, why)) return nullptr;
  std::string ext = Extension(path);
  if (ext == ".json") {
    json doc;
    if (std::string reason; !ParseContentJson(file.text, doc, reason)) {
      why = "not valid JSON (" + reason + ")";
      return nullptr;
    }
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
      why = "a JSON asset needs a \"type\" naming its class";
      return nullptr;
    }
    file.type = doc["type"].get<std::string>();
    // A loader registered for the type name takes precedence over the generic field reader, and
    // gets the file's text rather than the parsed document. The fallback reason keeps the warning
    // in Load from being blank.
    if (const AssetLoader* loader = _registry.FindAssetLoader(file.type)) {
      std::unique_ptr<Asset> a = (*loader)(file, why);
      if (!a && why.empty()) why = "the " + file.type + " loader failed";
      return a;
    }
    return LoadJsonAsset(file, doc, why);
  }
  if (const AssetLoader* loader = ext.empty() ? nullptr : _registry.FindAssetLoader(ext)) {
    std::unique_ptr<Asset> a = (*loader)(file, why);
    if (!a && why.empty()) why = "the " + ext + " loader failed";
    return a;
  }
  why = "no loader for files like this";
  return nullptr;
}

// Trouble with the type fails the whole asset, but trouble with a field costs only that field: it
// is logged, the default stays and the loop goes on.
std::unique_ptr<Asset> AssetDatabase::LoadJsonAsset(const AssetFile& file, const json& doc, std::string& why) {
  const ClassInfo* info = _registry.Find(file.type);
  if (!info || info->kind != ClassKind::Asset) {
    why = "unknown asset type '" + file.type + "'";
    return nullptr;
  }
  if (!info->makeAsset) {
    why = "'" + file.type + "' cannot be created from data";
    return nullptr;
  }
  for (auto& [key, value] : doc.items())
    if (key != "type" && key != "fields" && key != "name")
      Debug::LogWarning(file.path + ": unknown key '" + key + "' (expected \"type\", \"name\", \"fields\")");
  std::unique_ptr<Asset> asset = info->makeAsset();
  if (auto n = doc.find("name"); n != doc.end() && n->is_string()) asset->SetName(n->get<std::string>());
  auto fields = doc.find("fields");
  if (fields == doc.end()) return asset;
  if (!fields->is_object()) {
    Debug::LogWarning(file.path + ": \"fields\" must be an object; every field keeps its default");
    return asset;
  }
  JsonReadContext ctx;
  ctx.registry = &_registry;
  // Nested references go through this database rather than the current one, so they resolve in the
  // same folder and share its cache and cycle check.
  ctx.loadAsset = [this](const std::string& p, std::string& w) { return Load(p, w); };
  for (auto& [key, value] : fields->items()) {
    const FieldInfo* f = info->FindField(key);
    std::string reason;
    // The setter takes an untyped pointer, so the asset is cast to Object* before void*; skipping
    // that step could pass a different address if Object were not at the start of Asset. A setter
    // may also refuse the value and give its reason.
    Value v;
    if (!f) reason = "no such field in " + info->name;
    else if (JsonToValue(value, f->type, ctx, v, reason) &&
             f->set(static_cast<void*>(static_cast<Object*>(asset.get())), v, reason))
      continue;
    Debug::LogWarning(file.path + ": fields." + key + ": " + reason + "; keeping the default");
  }
  return asset;
}

// Does not return null: on failure the record has `error` set and no root. Failures are cached
// like successes, under the name exactly as given.
std::shared_ptr<const PrefabData> AssetDatabase::GetPrefab(std::string_view name) {
  {
    std::lock_guard lock(_prefabMutex);
    if (auto it = _prefabs.find(name); it != _prefabs.end()) return it->second;
  }
  auto data = std::make_shared<PrefabData>();
  data->name = std::string(name);
  std::string norm, why, text;
  if (!NormalizePath(name, norm, why)) {
    data->file = "prefabs/" + std::string(name);
    data->error = why;
  } else {
    data->file = "prefabs/" + norm + ".json";
    if (!ReadText(data->file, text, why)) {
      data->error = why;
    } else {
      // Held by shared_ptr because `root` points inside this document while sharing its ownership,
      // so the whole document lives as long as anyone holds the root.
      auto doc = std::make_shared<json>();
      if (std::string reason; !ParseContentJson(text, *doc, reason)) data->error = "not valid JSON (" + reason + ")";
      else if (!doc->is_object() || !doc->contains("root") || !(*doc)["root"].is_object())
        data->error = "a prefab file needs a \"root\" object";
      else data->root = std::shared_ptr<const json>(doc, &(*doc)["root"]);
    }
  }
  // Reading and parsing ran without the lock, so two threads may have built the same prefab.
  // emplace keeps the first, and both callers get that one.
  std::lock_guard lock(_prefabMutex);
  auto [it, inserted] = _prefabs.emplace(std::string(name), std::move(data));
  return it->second;
}

// ---- the static API

const Asset* Assets::LoadAny(std::string_view path) {
  AssetDatabase* db = AssetDatabase::Current();
  if (!db) {
    Debug::LogWarning("Assets: cannot load '" + std::string(path) + "': no content folder is open");
    return nullptr;
  }
  return db->Load(path);
}

void Assets::RegisterLoader(std::string extensionOrType, AssetLoader loader) {
  // A database looks loaders up in the registry it was constructed with, so this reaches databases
  // built on the global one.
  TypeRegistry::Global().RegisterAssetLoader(std::move(extensionOrType), std::move(loader));
}

void Assets::detail::ReportWrongType(std::string_view path, const Asset& asset, const std::type_info& wanted) {
  const TypeRegistry& r = TypeRegistry::Global();
  Debug::LogWarning("Assets: '" + std::string(path) + "' is a " + r.NameOf(typeid(asset)) + ", not a " +
                    r.NameOf(wanted));
}
