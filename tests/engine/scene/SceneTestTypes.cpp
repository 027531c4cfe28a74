#include "tests/engine/scene/SceneTestTypes.h"

#include <sstream>

void RegisterSceneTestTypes(TypeRegistry& r) {
  r.RegisterEnum<MoveMode>("MoveMode", {{0, "Spin"}, {1, "Swing"}});
  r.RegisterStruct<MoveStep>("MoveStep");
  r.RegisterAsset<TestConfig>("TestConfig");
  r.RegisterAbstract<NotesAsset>("NotesAsset");
  r.RegisterComponent<Counter>("Counter");
  r.RegisterComponent<Mover>("Mover");
  r.RegisterComponent<FastMover>("FastMover");
  r.RegisterComponent<Gauge>("Gauge");
  r.AddAlias("OldCounter", "Counter");
  r.RegisterAssetLoader(".notes", [](const AssetFile& file, std::string& error) -> std::unique_ptr<Asset> {
    auto notes = std::make_unique<NotesAsset>();
    std::istringstream in(file.text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) notes->lines.push_back(line);
    if (notes->lines.empty()) {
      error = "no notes in the file";
      return nullptr;
    }
    return notes;
  });
}
