/*
 * Loads settings/services.json from the content folder and builds the services from it; remote
 * configuration, notifications and review also get the world, while analytics and attribution get
 * the data folder.
 */
#include "engine/services/EmbeddedServices.h"

#include <filesystem>

EmbeddedServices::EmbeddedServices(World& world, const std::string& contentDir, const std::string& dataDir)
    : _settings(ServiceSettings::Load((std::filesystem::path(contentDir) / "settings" / "services.json").string())),
      _remoteConfig({_settings.remoteConfig.address, _settings.remoteConfig.timeoutSeconds}, &world),
      _analytics(dataDir, _settings.analytics),
      _attribution(dataDir, _settings.attribution),
      _notifications(_settings.notifications, &world),
      _review(_settings.review, dataDir, &world) {}
