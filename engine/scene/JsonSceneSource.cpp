/*
 * Turns a scene file into objects in two stages. Parsing reads the text, checks that it has an
 * "objects" list and gathers the prefabs its node tree reaches, so the result holds the document
 * and those prefabs together. Building hands both to a SceneBuilder between the world's BeginBuild
 * and EndBuild. JsonSceneSource wraps the two stages for scenes looked up by name, and gives a
 * scene its index from its position in the list.
 */
#include "engine/scene/JsonSceneSource.h"

#include <set>

#include "engine/core/JsonText.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"

using nlohmann::json;

namespace {
// Every prefab a node tree places, and the prefabs those place in turn. A
// worklist rather than recursion: the trees come from files.
void CollectPrefabs(const json& doc, AssetDatabase& content, PrefabMap& out) {
  std::vector<const json*> todo{&doc};
  while (!todo.empty()) {
    const json& node = *todo.back();
    // Popping drops only the pointer; `node` still refers to the JSON value itself.
    todo.pop_back();
    if (node.is_array()) {
      for (auto& n : node) todo.push_back(&n);
      continue;
    }
    if (!node.is_object()) continue;
    if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
      std::string name = p->get<std::string>();
      // Recording a name before its tree is walked ends cycles: if A places B and B places A, the
      // second A is skipped. A prefab with a null root is recorded too.
      if (!out.count(name)) {
        auto data = content.GetPrefab(name);
        out.emplace(name, data);
        if (data->root) todo.push_back(data->root.get());
      }
    }
    if (auto c = node.find("children"); c != node.end()) todo.push_back(&*c);
    if (auto o = node.find("objects"); o != node.end()) todo.push_back(&*o);
  }
}
}  // namespace

std::unique_ptr<ParsedJsonScene> ParseSceneFile(AssetDatabase& content, const std::string& file,
                                                const std::string& sceneName, LoadReport& report) {
  std::string text, why;
  if (!content.ReadText(file, text, why)) {
    report.Add(file, "", why + "; the scene is not loaded");
    return nullptr;
  }
  auto doc = std::make_shared<json>();
  if (!ParseContentJson(text, *doc, why)) {
    // The parser's message carries the line and column.
    report.Add(file, "", "not valid JSON (" + why + "); the scene is not loaded");
    return nullptr;
  }
  // The order matters: contains() needs an object, and indexing a missing key on a non-const
  // document would insert it.
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    report.Add(file, "", "a scene file needs an \"objects\" list; the scene is not loaded");
    return nullptr;
  }
  auto parsed = std::make_unique<ParsedJsonScene>();
  parsed->name = sceneName;
  parsed->file = file;
  // Must come before the move below, which leaves `doc` null.
  CollectPrefabs(*doc, content, parsed->prefabs);
  parsed->doc = std::move(doc);
  return parsed;
}

void BuildParsedScene(const ParsedJsonScene& parsed, Scene& into, Transform* parent, LoadReport& report,
                      AssetDatabase* content) {
  World* world = World::Current();
  if (!world) {
    report.Add(parsed.file, "", "no world is running; the scene is not built");
    return;
  }
  world->BeginBuild();
  SceneBuilder builder(*world, into, report, content);
  builder.UsePrefabs(&parsed.prefabs);
  builder.AddScene(*parsed.doc, parsed.file, parent);
  builder.Finish();
  world->EndBuild();
}

JsonSceneSource::JsonSceneSource(AssetDatabase& content, std::vector<std::string> scenes)
    : _content(content), _scenes(std::move(scenes)) {}

const std::vector<std::string>& JsonSceneSource::List() const {
  // An empty own list means the settings are looked up on each call, so a later change of the
  // current settings shows.
  return _scenes.empty() ? ProjectSettings::Current().scenes : _scenes;
}

int JsonSceneSource::BuildIndex(std::string_view name) const {
  const auto& list = List();
  // Exact match; for a name listed twice the first position wins.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<ParsedScene> JsonSceneSource::Parse(const std::string& name) {
  LoadReport report;
  return ParseSceneFile(_content, "scenes/" + name + ".json", name, report);
}

void JsonSceneSource::Build(const ParsedScene& parsed, Scene& into) {
  LoadReport report;
  const auto* json = dynamic_cast<const ParsedJsonScene*>(&parsed);
  if (!json) {
    report.Add("scene '" + parsed.name + "': not parsed by the JSON scene source; nothing built");
    return;
  }
  BuildParsedScene(*json, into, nullptr, report, &_content);
}
