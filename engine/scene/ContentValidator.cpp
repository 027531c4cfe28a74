#include "engine/scene/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/scene/SceneBuilder.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

namespace fs = std::filesystem;

namespace {

// Every warning and error logged while checking is a problem: the loaders,
// the asset loaders of other areas and the setters all report that way.
// "prefabs/Card.json: ..." or "project.json: ...": the report leads with a file.
bool NamesAFile(std::string_view message) {
  const std::string_view head = message.substr(0, message.find(':'));
  return head.size() < message.size() && head.find('.') != std::string_view::npos &&
         head.find(' ') == std::string_view::npos;
}

// A line that does not lead with a file gets the one being checked in front,
// so every report says where to look.
class ProblemCollector {
 public:
  ProblemCollector() {
    _sink = Debug::AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info) return;
      std::lock_guard lock(_mutex);
      if (_file.empty() || NamesAFile(message) || message.substr(0, message.find(':')).find(_file) != std::string_view::npos)
        _lines.emplace_back(message);
      else _lines.push_back(_file + ": " + std::string(message));
    });
  }
  ~ProblemCollector() { Debug::RemoveSink(_sink); }
  std::vector<std::string> Lines() {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  // The content-relative file reports are about from now on ("" for none).
  void SetFile(std::string file) {
    std::lock_guard lock(_mutex);
    _file = std::move(file);
  }

 private:
  int _sink = 0;
  std::mutex _mutex;
  std::vector<std::string> _lines;
  std::string _file;
};

// Project settings for the check, put back afterwards (layer names matter).
class SettingsScope {
 public:
  // The old settings are copied by value before the body replaces them, so the destructor still
  // has them to put back.
  explicit SettingsScope(const ProjectSettings& s) : _previous(ProjectSettings::Current()) {
    ProjectSettings::SetCurrent(s);
  }
  ~SettingsScope() { ProjectSettings::SetCurrent(_previous); }

 private:
  ProjectSettings _previous;
};

// Returns paths relative to `dir` with '/' separators. They are sorted because directory iteration
// has no fixed order, and the report should not change between machines. A missing directory gives
// an empty list, not a problem.
std::vector<std::string> JsonFilesUnder(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(it->path().lexically_relative(dir).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Count(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// "Enemies/Saw.json" loses the 5 characters of ".json" and becomes "Enemies/Saw", the form in
// which prefabs are named.
std::string WithoutExtension(const std::string& p) { return p.substr(0, p.size() - fs::path(p).extension().string().size()); }

// A camera on an object tagged "MainCamera": the one Camera::main() prefers.
struct MainCamera {
  std::string path;  // from the scene's root
  bool live;         // active as the scene loads
};

// The tagged cameras under `t` (cameras are known by their registered class:
// the validator does not link the renderer).
void FindMainCameras(const Transform* t, const std::string& parentPath, bool parentLive, std::vector<MainCamera>& out) {
  const GameObject* go = t->gameObject();
  const std::string path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
  const bool live = parentLive && go->activeSelf();
  if (go->CompareTag("MainCamera"))
    for (const auto& c : go->components())
      if (const ClassInfo* info = TypeRegistry::Global().FindFor(c.get()); info && info->name == "Camera") {
        out.push_back({path, live});
        break;
      }
  for (int i = 0; i < t->childCount(); ++i) FindMainCameras(t->GetChild(i), path, live, out);
}

// Two cameras tagged "MainCamera" live on one screen: Camera::main() draws
// one of them and the other screen's picture is lost (a level's camera over
// the menu's shows the frozen level instead of the menu). A screen is a scene
// alone, or a later scene of the project over the first one, whose objects
// (the menu with its camera) stay across loads and are shown over the level.
void CheckMainCameras(const std::string& first, const std::vector<std::string>& later,
                      const std::vector<std::pair<std::string, std::vector<MainCamera>>>& scenes) {
  const std::vector<MainCamera>* firstCameras = nullptr;
  for (const auto& [name, cams] : scenes)
    if (name == first) firstCameras = &cams;
  for (const auto& [name, cams] : scenes) {
    const std::string file = "scenes/" + name + ".json";
    std::vector<const MainCamera*> live;
    for (const MainCamera& c : cams)
      if (c.live) live.push_back(&c);
    for (size_t i = 1; i < live.size(); ++i)
      Debug::LogError(file + ": " + live[0]->path + " and " + live[i]->path +
                      ": two live cameras tagged MainCamera on one screen; only one may carry the tag");
    if (!firstCameras || name == first || std::find(later.begin(), later.end(), name) == later.end()) continue;
    for (const MainCamera* c : live)
      for (const MainCamera& f : *firstCameras)
        Debug::LogError(file + ": " + c->path + " and scenes/" + first + ".json: " + f.path +
                        ": both tagged MainCamera on one screen (this scene plays over the first scene, whose "
                        "camera is the main one where it shows); leave this scene's camera untagged");
  }
}

}  // namespace

int ValidateContent(const std::string& contentDir, std::ostream& out) {
  ProblemCollector problems;
  int scenes = 0, prefabs = 0, assets = 0;
  std::error_code ec;
  const fs::path root(contentDir);
  if (!fs::is_directory(root, ec)) {
    Debug::LogWarning(contentDir + ": not a content folder");
  } else {
    ProjectSettings settings;
    if (fs::exists(root / "project.json", ec)) settings.Load((root / "project.json").string());
    else Debug::LogWarning("project.json: missing; the default project settings are used");
    SettingsScope settingsScope(settings);

    AssetDatabase content(contentDir);
    // Assets that name scenes check them against the project's list.
    JsonSceneSource sceneList(content, settings.scenes);
    World world;
    world.SetSceneSource(&sceneList);
    world.ResetActiveScene("Validate");
    // Everything is built under an inactive object: no Awake, no systems.
    GameObject* holder = world.CreateObject("Validate", nullptr);
    holder->SetActive(false);

    for (const std::string& name : settings.scenes)
      if (!fs::is_regular_file(root / "scenes" / (name + ".json"), ec))
        Debug::LogWarning("project.json: scenes: '" + name + "' has no file scenes/" + name + ".json");

    std::vector<std::pair<std::string, std::vector<MainCamera>>> cameras;
    for (const std::string& rel : JsonFilesUnder(root / "scenes")) {
      LoadReport report;
      std::string file = "scenes/" + rel;
      problems.SetFile(file);
      const int before = holder->transform()->childCount();
      if (auto parsed = ParseSceneFile(content, file, WithoutExtension(rel), report))
        BuildParsedScene(*parsed, *world.activeScene(), holder->transform(), report, &content);
      auto& found = cameras.emplace_back(WithoutExtension(rel), std::vector<MainCamera>{}).second;
      for (int i = before; i < holder->transform()->childCount(); ++i)
        FindMainCameras(holder->transform()->GetChild(i), "", true, found);
      ++scenes;
    }
    problems.SetFile("");  // its reports name both files
    if (!settings.scenes.empty())
      CheckMainCameras(settings.scenes.front(), {settings.scenes.begin() + 1, settings.scenes.end()}, cameras);
    for (const std::string& rel : JsonFilesUnder(root / "prefabs")) {
      LoadReport report;
      problems.SetFile("prefabs/" + rel);
      world.BeginBuild();
      SceneBuilder builder(world, *world.activeScene(), report, &content);
      builder.AddPrefab(WithoutExtension(rel), holder->transform());
      builder.Finish();
      world.EndBuild();
      ++prefabs;
    }
    // Every other file is an asset if it is JSON or has a registered loader.
    std::vector<std::string> assetFiles;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string rel = it->path().lexically_relative(root).generic_string();
      if (rel == "project.json" || rel.rfind("scenes/", 0) == 0 || rel.rfind("prefabs/", 0) == 0) continue;
      std::string ext = it->path().extension().string();
      if (ext == ".json" || content.registry().FindAssetLoader(ext)) assetFiles.push_back(rel);
    }
    std::sort(assetFiles.begin(), assetFiles.end());
    std::vector<std::pair<std::string, const Asset*>> loaded;
    for (const std::string& rel : assetFiles) {
      problems.SetFile(rel);
      loaded.emplace_back(rel, content.Load(rel));
    }
    assets = static_cast<int>(assetFiles.size());
    for (const auto& [rel, asset] : loaded) {
      problems.SetFile(rel);
      if (asset) asset->OnValidate();
    }
    problems.SetFile("");
    for (Behaviour* b : holder->GetComponentsInChildren<Behaviour>(true)) b->OnValidate();
  }

  std::vector<std::string> lines = problems.Lines();
  for (const std::string& line : lines) out << line << "\n";
  if (lines.empty())
    out << "validate: " << contentDir << " is clean (" << Count(scenes, "scene") << ", " << Count(prefabs, "prefab")
        << ", " << Count(assets, "asset") << ")\n";
  else
    out << "validate: " << Count(static_cast<int>(lines.size()), "problem") << " in " << contentDir << "\n";
  return lines.empty() ? 0 : 1;
}
