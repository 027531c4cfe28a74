// Every outside-service stand-in a desktop run needs, made from the build's
// settings (content/settings/services.json): remote configuration, analytics
// and attribution, notifications, the store review and the Android bridge.
// Create it after the world and let it go before the world.
#pragma once

#include <string>

#include "engine/services/EmbeddedAndroidBridge.h"
#include "engine/services/EmbeddedNotifications.h"
#include "engine/services/EmbeddedRemoteConfig.h"
#include "engine/services/EmbeddedReview.h"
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
  EmbeddedNotifications& notifications() { return _notifications; }
  EmbeddedReview& review() { return _review; }
  EmbeddedAndroidBridge& androidBridge() { return _androidBridge; }
  // With a window the Wi-Fi settings plugin opens the desktop's settings.
  void SetHasDisplay(bool hasDisplay) { _androidBridge.SetHasDisplay(hasDisplay); }

 private:
  ServiceSettings _settings;
  EmbeddedRemoteConfig _remoteConfig;
  JsonLinesAnalytics _analytics;
  JsonLinesAttribution _attribution;
  EmbeddedNotifications _notifications;
  EmbeddedReview _review;
  EmbeddedAndroidBridge _androidBridge;
};
