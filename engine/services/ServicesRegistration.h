// Registers the services' content with the type registry: the settings file
// (JSON "type" "ServiceSettings"), so `zandrik validate` checks it like any
// other asset. The executable calls it once at start-up; calling again is harmless.
#pragma once

#include "engine/services/ServiceSettings.h"
#include "platform/runtime/asset.h"

// The settings file as a content asset (what the validator loads).
class ServiceSettingsAsset final : public Asset {
 public:
  ServiceSettings settings;
};

void RegisterServicesAssets();
