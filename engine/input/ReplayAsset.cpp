/*
 * Loads replay assets: the file's text goes through Replay::Parse and comes back wrapped in a
 * ReplayAsset.
 */
#include "engine/input/ReplayAsset.h"

#include "platform/runtime/registry.h"

namespace {
std::unique_ptr<Asset> LoadReplay(const AssetFile& file, std::string& error) {
  std::vector<std::string> problems;
  std::optional<Replay> replay = Replay::Parse(file.text, file.path, problems);
  if (!replay) {
    // Parse's first problem becomes the asset error; the fixed text covers a failure that named
    // none.
    error = problems.empty() ? "not a replay" : problems.front();
    return nullptr;
  }
  return std::make_unique<ReplayAsset>(std::move(*replay));
}
}  // namespace

void RegisterReplayAssets() {
  TypeRegistry::Global().RegisterModule("replay", [](TypeRegistry&) { Assets::RegisterLoader("Replay", LoadReplay); });
}
