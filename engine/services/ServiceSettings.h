// The outside services' settings of the build, read from
// content/settings/services.json: where the remote-configuration document
// lives, the analytics platform name, the attribution app token and the token
// of every attribution event. Problems are logged naming the file and the
// member (never a token's value); whatever could not be read keeps its default.
#pragma once

#include <string>

#include "platform/analytics.h"
#include "platform/review.h"

struct RemoteConfigSettings {
  std::string address;          // http://, https:// or file:; empty: none
  double timeoutSeconds = 10.0;  // per fetch
};

// The store's in-app review stand-in.
struct ReviewSettings {
  bool available = true;  // false: every review request fails, as without the store
  std::string storePage = ReviewManager::kStorePage;
  std::string appIdentifier = ReviewManager::kAppIdentifier;
};

// The local-notification stand-in.
struct NotificationSettings {
  bool grantOnRequest = true;  // the answer to a permission request
};

struct ServiceSettings {
  RemoteConfigSettings remoteConfig;
  AnalyticsSettings analytics;
  AttributionSettings attribution;
  ReviewSettings review;
  NotificationSettings notifications;

  // Reads `path`. A missing or broken file logs a warning and gives the
  // defaults: no address (the game runs on its built-in values) and no tokens.
  static ServiceSettings Load(const std::string& path);
  // The same from text; `sourceName` names it in messages. `ok`, when given,
  // is set to false when anything was wrong.
  static ServiceSettings FromText(const std::string& text, const std::string& sourceName, bool* ok = nullptr);
};

// Whether `token` is `length` ASCII letters or digits (attribution tokens: 6
// for events, 12 for the app).
bool IsTokenShaped(const std::string& token, size_t length);
// "ab********": enough for an operator to tell tokens apart, for the rare line
// that must mention one.
std::string MaskToken(const std::string& token);
