// The scene and prefab reader. An input is a scene file, built under an
// inactive object as the validator builds it (no Awake), with the game's own
// components registered and the shipped prefabs placeable. An input with a
// "root" is also the prefab "Self", so prefabs placing prefabs are reached.
// The same text is read as project settings, and what was built is dumped
// and copied, as --dump-scene and Instantiate would.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Modules.h"
#include "engine/core/JsonText.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDump.h"
#include "fuzz/FuzzTarget.h"
#include "platform/runtime.h"

namespace {
struct Setup {
  Setup() {
    Debug::SetQuiet(true);
    RegisterAllTypes();
    ProjectSettings s;
    s.Load(ZK_SOURCE_CONTENT_DIR "/project.json");
    // Small, so each input stays fast; reaching the bound is what matters.
    s.maxSceneObjects = 3000;
    ProjectSettings::SetCurrent(s);
  }
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: its assets are Objects, whose bookkeeping may be gone at exit.
  static Setup& setup = *new Setup;
  const std::string text(AsText(data, size));
  ProjectSettings project;
  project.LoadFromText(text, "project.json");

  auto doc = std::make_shared<nlohmann::json>();
  std::string why;
  if (!ParseContentJson(text, *doc, why)) return 0;
  PrefabMap prefabs;
  if (doc->is_object())
    if (auto root = doc->find("root"); root != doc->end() && root->is_object()) {
      auto self = std::make_shared<PrefabData>();
      self->name = "Self";
      self->file = "prefabs/Self.json";
      self->root = std::shared_ptr<const nlohmann::json>(doc, &*root);
      prefabs.emplace("Self", std::move(self));
    }

  World world;
  world.ResetActiveScene("Fuzz");
  GameObject* holder = world.CreateObject("Fuzz", nullptr);
  holder->SetActive(false);
  LoadReport report;
  world.BeginBuild();
  SceneBuilder builder(world, *world.activeScene(), report, &setup.content);
  builder.UsePrefabs(&prefabs);
  builder.AddScene(*doc, "scenes/Fuzz.json", holder->transform());
  if (!prefabs.empty()) builder.AddPrefab("Self", holder->transform());
  builder.Finish();
  world.EndBuild();

  const nlohmann::json dumped = SceneToJson(*world.activeScene());
  if (!dumped.is_object()) FuzzFailure("a scene dump is not an object", text);
  if (holder->transform()->childCount() > 0) Instantiate(holder->transform()->GetChild(0)->gameObject(), holder->transform());
  return 0;
}
