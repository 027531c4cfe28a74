// AssetDatabase: the open content folder. It loads assets by content path and
// caches them (failures too) for as long as it lives, and it keeps the parsed
// prefabs. Constructing one makes it the current one (Assets::Load and
// InstantiatePrefab use it); destroying it restores the previous one. Assets
// die with it, so it must outlive every world that uses them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/asset.h"
#include "platform/runtime/registry.h"

// A prefab file, parsed. `root` is null when the file is missing or broken;
// `error` then says why.
struct PrefabData {
  std::string name;  // "Coin", "Enemies/Saw"
  std::string file;  // content-relative: "prefabs/Coin.json"
  std::shared_ptr<const nlohmann::json> root;
  std::string error;
};

class AssetDatabase {
 public:
  explicit AssetDatabase(std::string contentDir, const TypeRegistry& registry = TypeRegistry::Global());
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  static AssetDatabase* Current();

  const std::string& contentDir() const { return _contentDir; }
  const TypeRegistry& registry() const { return _registry; }

  // The asset at a content-relative path; main thread only. Null, with the
  // reason in `why` (already logged once per path), when it cannot be loaded.
  const Asset* Load(std::string_view path, std::string& why);
  const Asset* Load(std::string_view path) {
    std::string why;
    return Load(path, why);
  }
  int loadedCount() const;

  // A prefab of content/prefabs/ by name (no extension); any thread.
  std::shared_ptr<const PrefabData> GetPrefab(std::string_view name);

  // A content-relative path made canonical ('/' separators, no "." parts).
  // False when the path is empty, absolute or climbs out of the folder.
  static bool NormalizePath(std::string_view path, std::string& out, std::string& why);
  // The file on disk for a content-relative path (checked as above).
  bool FullPath(std::string_view path, std::string& full, std::string& why) const;
  // Reads a whole file of the content folder.
  bool ReadText(std::string_view path, std::string& text, std::string& why) const;

 private:
  struct Entry {
    std::unique_ptr<Asset> asset;
    std::string error;  // why it failed, when asset is null
  };
  std::unique_ptr<Asset> LoadUncached(const std::string& path, std::string& why);
  std::unique_ptr<Asset> LoadJsonAsset(const AssetFile& file, const nlohmann::json& doc, std::string& why);

  std::string _contentDir;
  const TypeRegistry& _registry;
  AssetDatabase* _previous = nullptr;
  std::map<std::string, Entry, std::less<>> _assets;
  std::set<std::string, std::less<>> _loading;  // catches assets that refer to themselves
  std::mutex _prefabMutex;
  std::map<std::string, std::shared_ptr<const PrefabData>, std::less<>> _prefabs;
};
