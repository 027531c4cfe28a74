// Registration of the skeleton classes and the loader of skeleton files.
#include "platform/skeleton/SkeletonAnimationTour.h"
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton.h"

namespace {

// Returns null when Parse does. The warnings are logged in either case, before the result is
// looked at.
std::unique_ptr<Asset> LoadSkeletonData(const AssetFile& file, std::string& error) {
  std::vector<std::string> warnings;
  std::unique_ptr<SkeletonData> data = SkeletonData::Parse(file.text, file.path, error, warnings);
  for (const std::string& w : warnings) Debug::LogWarning(w);
  // A name stored in the data replaces the asset's name; an empty one leaves it alone.
  if (data && !data->skeletonName().empty()) data->SetName(data->skeletonName());
  return data;
}

void RegisterSkeletonTypes(TypeRegistry& r) {
  r.RegisterAbstract<SkeletonData>("SkeletonData");
  r.RegisterAssetLoader("SkeletonData", LoadSkeletonData);
  r.RegisterComponent<SkeletonAnimation>("SkeletonAnimation");
  r.RegisterComponent<SkeletonGraphic>("SkeletonGraphic");
  r.RegisterComponent<SkeletonAnimationTour>("SkeletonAnimationTour");
}

}  // namespace

// A new component type belongs in RegisterSkeletonTypes, as this call just hands that function to
// the global registry.
void RegisterSkeletonComponents() { TypeRegistry::Global().RegisterModule("skeleton", RegisterSkeletonTypes); }
