// Asset: shared read-only data loaded from content/ (catalogues, skeletons,
// animators, sound recipes), cached for the whole run. Assets::Load finds a
// file by its content-relative path and makes the asset with the loader
// registered for its JSON "type" or its extension.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/runtime/object.h"

class Asset : public Object {
 public:
  // Content-relative path with '/' separators ("catalogues/characters.json");
  // empty for an asset made in code.
  const std::string& path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }

  // Called once the loader has set every field (build look-up tables here).
  virtual void OnLoaded() {}
  // Edit-time checks of what the asset names outside itself (a scene of the
  // project), run by `zandrik validate` once everything is loaded. Report
  // each problem with Debug::LogWarning, naming path() and the field.
  virtual void OnValidate() const {}

 protected:
  // The asset cache owns assets for the whole run: Destroy does nothing.
  void RequestDestroy() override {}

 private:
  std::string _path;
};

// What an asset loader is given.
struct AssetFile {
  std::string path;      // content-relative, '/' separated
  std::string fullPath;  // on disk
  std::string text;      // the whole file
  std::string type;      // the "type" of a JSON asset; empty for other files
};

// Makes an asset from a file. On failure returns null and puts the reason in
// `error` (the caller adds the file name); a problem in one field should be
// logged and skipped instead, keeping the rest.
using AssetLoader = std::function<std::unique_ptr<Asset>(const AssetFile& file, std::string& error)>;

namespace Assets {
// The asset at `path` (relative to the content folder), loaded on first use
// and cached for the run, failures included. Null, after a warning naming the
// file and what is wrong, when the file is missing or broken, when the path
// leaves the content folder, or when no content folder is open.
const Asset* LoadAny(std::string_view path);

// As LoadAny, and null (with a warning) when the asset is not a T.
template <class T>
const T* Load(std::string_view path);

// A loader for files with this extension (".skel", leading dot) or for JSON
// assets with this "type" ("SkeletonData"). JSON types registered with
// TypeRegistry::RegisterAsset need none: their fields are set through the
// registry. Registering the same key twice keeps the first (and logs).
void RegisterLoader(std::string extensionOrType, AssetLoader loader);

namespace detail {
void ReportWrongType(std::string_view path, const Asset& asset, const std::type_info& wanted);
}
}  // namespace Assets

template <class T>
const T* Assets::Load(std::string_view path) {
  const Asset* a = LoadAny(path);
  if (!a) return nullptr;
  const T* t = dynamic_cast<const T*>(a);
  if (!t) detail::ReportWrongType(path, *a, typeid(T));
  return t;
}
