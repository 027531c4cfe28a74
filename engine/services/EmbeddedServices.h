// Every outside-service stand-in a desktop run needs, made from the build's
// settings (content/settings/services.json): remote configuration, analytics
// and attribution. Create it after the world and let it go before the world.
#pragma once

#include <string>

#include "engine/services/EmbeddedRemoteConfig.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/JsonLinesAttribution.h"
#include "engine/services/ServiceSettings.h"

class World;

class EmbeddedServices {
 public:
  // Reads contentDir/settings/services.json; event files go to dataDir.
  EmbeddedServices(World& world, const std::string& contentDir, const std::string& dataDir);

  // --remote-config URL: the operator's address wins over the setting.
  bool SetRemoteConfigAddress(std::string address) { return _remoteConfig.SetAddress(std::move(address)); }

  EmbeddedRemoteConfig& remoteConfig() { return _remoteConfig; }
  JsonLinesAnalytics& analytics() { return _analytics; }
  JsonLinesAttribution& attribution() { return _attribution; }

 private:
  ServiceSettings _settings;
  EmbeddedRemoteConfig _remoteConfig;
  JsonLinesAnalytics _analytics;
  JsonLinesAttribution _attribution;
};
