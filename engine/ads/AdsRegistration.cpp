#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdsNetworkSettings.h"
#include "platform/runtime/asset.h"
#include "platform/runtime/registry.h"

namespace {
// The settings file as a content asset, so `zandrik validate` reads it with the
// same reader the network uses.
class AdsNetworkSettingsAsset final : public Asset {
 public:
  AdsNetworkSettings settings;
};

std::unique_ptr<Asset> LoadAdsSettings(const AssetFile& file, std::string&) {
  auto asset = std::make_unique<AdsNetworkSettingsAsset>();
  asset->settings = AdsNetworkSettings::FromText(file.text, file.path);
  return asset;
}

void RegisterAdsTypes(TypeRegistry& r) {
  r.RegisterComponent<AdOverlay>("AdOverlay");
  r.RegisterAssetLoader("AdsNetworkSettings", LoadAdsSettings);
}
}  // namespace

void RegisterAdsComponents() { TypeRegistry::Global().RegisterModule("ads-network", RegisterAdsTypes); }
