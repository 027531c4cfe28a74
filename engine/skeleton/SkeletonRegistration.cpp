// Registration of the skeleton classes and the loader of skeleton files.
#include "platform/skeleton/SkeletonAnimationTour.h"
#include <string>
#include <vector>

#include "engine/scene/SceneDump.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton.h"

namespace {

// Turns a skeleton file's text into a SkeletonData asset and tells the type registry how to load
// and create the skeleton types. RegisterSkeletonComponents hands the registry a module callback,
// which installs the loader and two dump writers. Both writers go through PlayerState, so world
// and interface figures dump the same fields. Parse warnings are logged whether or not parsing
// gave any data.
std::unique_ptr<Asset> LoadSkeletonData(const AssetFile& file, std::string& error) {
  std::vector<std::string> warnings;
  std::unique_ptr<SkeletonData> data = SkeletonData::Parse(file.text, file.path, error, warnings);
  for (const std::string& w : warnings) Debug::LogWarning(w);
  if (data && !data->skeletonName().empty()) data->SetName(data->skeletonName());
  return data;
}

// A dump shows what the figure wears and plays now, which no field says once
// the game has changed skins or tracks.
nlohmann::json PlayerState(const SkeletonPlayer& player) {
  nlohmann::json state = {{"timeScale", player.timeScale()}};
  // A null skeleton leaves the skin keys out of the dump altogether instead of writing them empty;
  // the tracks below are treated the same way.
  if (const Skeleton* skeleton = player.builtSkeleton()) {
    nlohmann::json skins = nlohmann::json::array();
    for (const Skin* skin : skeleton->skins())
      if (skin) skins.push_back(skin->name);
    state["skin"] = skeleton->skinName();
    state["skins"] = std::move(skins);
  }
  if (const AnimationState* tracks = player.builtAnimationState()) {
    state["tracksTimeScale"] = tracks->timeScale();
    nlohmann::json list = nlohmann::json::array();
    for (int t = 0; t < tracks->trackCount(); ++t) {
      const std::shared_ptr<TrackEntry> entry = tracks->GetCurrent(t);
      // Idle tracks are skipped but keep their index: with only 0 and 2 playing, the list has two
      // items whose track fields are 0 and 2.
      if (!entry) continue;
      list.push_back({{"track", t},
                      {"animation", entry->animationName()},
                      {"loop", entry->loop()},
                      {"time", entry->trackTime()},
                      {"timeScale", entry->timeScale()}});
    }
    state["tracks"] = std::move(list);
  }
  return state;
}

void RegisterSkeletonTypes(TypeRegistry& r) {
  SetDumpStateWriter("SkeletonAnimation", [](const Component& c) {
    // The cast is unchecked, so this writer must only be given a SkeletonAnimation.
    return PlayerState(static_cast<const SkeletonAnimation&>(c));
  });
  SetDumpStateWriter("SkeletonGraphic", [](const Component& c) {
    return PlayerState(static_cast<const SkeletonGraphic&>(c));
  });
  r.RegisterAbstract<SkeletonData>("SkeletonData");
  r.RegisterAssetLoader("SkeletonData", LoadSkeletonData);
  r.RegisterComponent<SkeletonAnimation>("SkeletonAnimation");
  r.RegisterComponent<SkeletonGraphic>("SkeletonGraphic");
  r.RegisterComponent<SkeletonAnimationTour>("SkeletonAnimationTour");
}

}  // namespace

void RegisterSkeletonComponents() { TypeRegistry::Global().RegisterModule("skeleton", RegisterSkeletonTypes); }
