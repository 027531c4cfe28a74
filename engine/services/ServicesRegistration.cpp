#include "engine/services/ServicesRegistration.h"

#include "platform/runtime/registry.h"

namespace {
// Problems are logged member by member by the reader; the asset always loads
// with what could be read, as the game would run with it.
std::unique_ptr<Asset> LoadServiceSettings(const AssetFile& file, std::string&) {
  auto asset = std::make_unique<ServiceSettingsAsset>();
  asset->settings = ServiceSettings::FromText(file.text, file.path);
  return asset;
}

void RegisterServicesTypes(TypeRegistry& r) { r.RegisterAssetLoader("ServiceSettings", LoadServiceSettings); }
}  // namespace

void RegisterServicesAssets() { TypeRegistry::Global().RegisterModule("service-settings", RegisterServicesTypes); }
