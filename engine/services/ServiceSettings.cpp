/*
 * Reads the settings of the outside services from JSON text and checks the shape of attribution
 * tokens. FromText starts from a default ServiceSettings and passes each section through one
 * SettingsReader, so a wrong member is reported while the rest is still read. Load adds only the
 * file access and hands the text on. Problem lines made here name the member and leave out the
 * token's value.
 */
#include "engine/services/ServiceSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SettingsReader.h"
#include "platform/remote_config.h"
#include "platform/runtime/log.h"


// The characters are read as unsigned because std::isalnum is undefined for a negative char, which
// a UTF-8 byte can be.
bool IsTokenShaped(const std::string& token, size_t length) {
  if (token.size() != length) return false;
  for (unsigned char c : token)
    if (!std::isalnum(c)) return false;
  return true;
}

// The length stays visible: "zk0001" gives "zk****". One or two characters are hidden whole, since
// showing the first two would show the entire token.
std::string MaskToken(const std::string& token) {
  if (token.size() <= 2) return std::string(token.size(), '*');
  return token.substr(0, 2) + std::string(token.size() - 2, '*');
}

ServiceSettings ServiceSettings::FromText(const std::string& text, const std::string& sourceName, bool* ok) {
  ServiceSettings s;
  SettingsReader r(sourceName);
  if (std::optional<JsonData> doc = r.Parse(text, "no remote address and no tokens")) {
    // "type" lets the content validator find this file's checker.
    r.Known(*doc, "", {"type", "remote_config", "analytics", "attribution", "review", "notifications"});
    // When Section gives no object, the defaults in `s` stay as they are.
    if (const JsonData* rc = r.Section(*doc, "", "remote_config")) {
      r.Known(*rc, "remote_config", {"address", "timeout_seconds"});
      r.Text(*rc, "remote_config", "address", s.remoteConfig.address);
      r.Seconds(*rc, "remote_config", "timeout_seconds", s.remoteConfig.timeoutSeconds);
    }
    if (const JsonData* an = r.Section(*doc, "", "analytics")) {
      r.Known(*an, "analytics", {"ad_platform"});
      r.Text(*an, "analytics", "ad_platform", s.analytics.adPlatform);
    }
    if (const JsonData* rv = r.Section(*doc, "", "review")) {
      r.Known(*rv, "review", {"available", "store_page", "app_identifier"});
      r.Flag(*rv, "review", "available", s.review.available);
      r.Text(*rv, "review", "store_page", s.review.storePage);
      r.Text(*rv, "review", "app_identifier", s.review.appIdentifier);
    }
    if (const JsonData* nt = r.Section(*doc, "", "notifications")) {
      r.Known(*nt, "notifications", {"grant_on_request"});
      r.Flag(*nt, "notifications", "grant_on_request", s.notifications.grantOnRequest);
    }
    if (const JsonData* at = r.Section(*doc, "", "attribution")) {
      AttributionSettings& a = s.attribution;
      r.Known(*at, "attribution",
              {"app_token", "environment", "send_in_background", "ad_revenue_source", "event_tokens"});
      r.Text(*at, "attribution", "app_token", a.appToken);
      // An empty token means none was set and is no problem. One of the wrong shape is reported
      // but still kept.
      if (!a.appToken.empty() && !IsTokenShaped(a.appToken, 12))
        r.Problem("attribution.app_token is not 12 letters or digits");
      // Read into a local string first, so that an unknown word leaves the default in
      // `a.environment`.
      std::string environment;
      r.Text(*at, "attribution", "environment", environment);
      if (environment == "sandbox") a.environment = AttributionEnvironment::Sandbox;
      else if (!environment.empty() && environment != "production")
        r.Problem("attribution.environment must be \"production\" or \"sandbox\"; using production");
      r.Flag(*at, "attribution", "send_in_background", a.sendInBackground);
      r.Text(*at, "attribution", "ad_revenue_source", a.adRevenueSource);
      if (const JsonData* tokens = r.Section(*at, "attribution", "event_tokens")) {
        for (const auto& [key, value] : tokens->members()) {
          const std::string where = "attribution.event_tokens." + Debug::Printable(key);
          if (value.kind() != JsonData::Kind::String) {
            r.Problem(where + " is " + JsonData::KindName(value.kind()) + ", expected a token in a string");
            continue;
          }
          // Reported only: the token is stored all the same.
          if (!IsTokenShaped(value.AsString(), 6)) r.Problem(where + " is not 6 letters or digits");
          // The list keeps the order of first appearance, and a repeated key changes its token in
          // place. The name goes into the lambda through an init capture because C++17 does not
          // let a lambda capture a structured binding directly.
          auto earlier = std::find_if(a.eventTokens.begin(), a.eventTokens.end(),
                                      [&name = key](const auto& entry) { return entry.first == name; });
          if (earlier != a.eventTokens.end()) {
            r.Problem(where + " is given twice; the last one counts");
            earlier->second = value.AsString();
            continue;
          }
          a.eventTokens.emplace_back(key, value.AsString());
        }
      }
    }
  }
  if (ok) *ok = r.ok();
  return s;
}

ServiceSettings ServiceSettings::Load(const std::string& path) {
  const std::optional<std::string> text = SettingsReader::ReadFile(path);
  if (!text) {
    Debug::LogWarning(path + ": cannot read the services settings; no remote address and no tokens");
    return {};
  }
  return FromText(*text, path);
}
