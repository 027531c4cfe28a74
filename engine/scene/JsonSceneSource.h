// JsonSceneSource: scenes read from content/scenes/<name>.json. Parse reads
// the file and every prefab it places (safe off the main thread); Build makes
// the objects on the main thread. The scene list, which gives build indices,
// is the project settings' unless one is given.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSource.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/LoadReport.h"
#include "engine/scene/SceneBuilder.h"

struct ParsedJsonScene : ParsedScene {
  std::string file;  // content-relative: "scenes/Menu.json"
  std::shared_ptr<const nlohmann::json> doc;
  PrefabMap prefabs;  // every prefab the scene places, nested ones included
};

// Reads and parses a scene file of the content folder; null after a report
// when the file is missing or not a scene. Any thread.
std::unique_ptr<ParsedJsonScene> ParseSceneFile(AssetDatabase& content, const std::string& file,
                                                const std::string& sceneName, LoadReport& report);
// Makes the objects of a parsed scene in `into` (under `parent` if given).
// Main thread, inside World::BeginBuild/EndBuild.
void BuildParsedScene(const ParsedJsonScene& parsed, Scene& into, Transform* parent, LoadReport& report,
                      AssetDatabase* content);

class JsonSceneSource : public SceneSource {
 public:
  explicit JsonSceneSource(AssetDatabase& content, std::vector<std::string> scenes = {});

  bool Has(std::string_view name) const override { return BuildIndex(name) >= 0; }
  int BuildIndex(std::string_view name) const override;
  int Count() const override { return static_cast<int>(List().size()); }
  std::unique_ptr<ParsedScene> Parse(const std::string& name) override;
  void Build(const ParsedScene& parsed, Scene& into) override;

 private:
  const std::vector<std::string>& List() const;

  AssetDatabase& _content;
  std::vector<std::string> _scenes;
};
