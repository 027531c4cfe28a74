/*
 * Checks each catalogue row against the project's scene list and logs the ones that do not match.
 */
#include "game/flow/LevelConfig.h"

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

void LevelConfig::OnValidate() const {
  for (size_t i = 0; i < TotalLevels.size(); ++i) {
    const std::string& scene = TotalLevels[i].Scene;
    // Only warns: the row stays, so later rows keep their index.
    if (!SceneManager::HasScene(scene))
      Debug::LogWarning(path() + ": TotalLevels[" + std::to_string(i) + "] (\"" + TotalLevels[i].ID +
                        "\"): Scene: '" + scene + "' is not a scene of the project (project.json: scenes)");
  }
}
