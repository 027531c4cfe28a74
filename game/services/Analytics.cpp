/*
 * Passes the game's reports on to the current analytics and attribution services, which are looked
 * up again on every call, so nothing is cached here. An attribution event goes from key to
 * catalogue name to the token in the service's settings, and stops there if no token is found.
 * KeysWithoutToken makes the same lookup over the whole catalogue, and StartAttribution uses it to
 * warn about gaps before starting.
 */
#include "game/services/Analytics.h"

#include "platform/runtime/log.h"

void Analytics::LogEvent(std::string_view name) {
  if (AnalyticsService* s = AnalyticsService::Current()) s->LogEvent(name);
}

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (AnalyticsService* s = AnalyticsService::Current()) s->LogEvent(name, parameters);
}

void Analytics::LogLevelEvent(std::string_view name, int level) {
  LogEvent(name, {{EventCatalogue::P_LEVEL, level}});
}

void Analytics::StartAttribution() {
  AttributionService* s = AttributionService::Current();
  // Once the service reports itself started, a repeated call ends here, so the warning is not
  // logged again either.
  if (!s || s->started()) return;
  const AttributionSettings& settings = s->settings();
  const std::vector<std::string> missing = KeysWithoutToken();
  if (!missing.empty()) {
    std::string list;
    // The separator goes before each key but the first, giving for example "level_start, menu_go".
    // Missing tokens do not hold back the start.
    for (const std::string& key : missing) list += (list.empty() ? "" : ", ") + key;
    Debug::LogWarning("attribution: no token set for " + list + "; those events are not tracked");
  }
  s->Start({settings.appToken, settings.environment, settings.sendInBackground});
}

void Analytics::TrackEvent(AttributionKey key, CallbackParameters callbackParameters) {
  AttributionService* s = AttributionService::Current();
  if (!s) return;
  const char* name = EventCatalogue::TokenKey(key);
  const std::string* token = s->settings().TokenFor(name);
  // Null and empty both count as no token; null must be tested first, as the event below
  // dereferences the pointer.
  if (!token || token->empty()) {
    Debug::LogWarning(std::string("attribution: no token set for \"") + name + "\"; the event is not tracked");
    return;
  }
  AttributionEvent event(*token);
  for (auto& [param, value] : callbackParameters) event.AddCallbackParameter(std::move(param), std::move(value));
  s->TrackEvent(event);
}

void Analytics::TrackAdRevenue(double revenue, std::string network, std::string adUnit, std::string placement) {
  AttributionService* s = AttributionService::Current();
  if (!s) return;
  AttributionAdRevenue r;
  r.source = s->settings().adRevenueSource;
  r.revenue = revenue;
  r.currency = EventCatalogue::CURRENCY_USD;
  r.network = std::move(network);
  r.adUnit = std::move(adUnit);
  r.placement = std::move(placement);
  s->TrackAdRevenue(r);
}

std::string Analytics::AdPlatform() {
  const AnalyticsService* s = AnalyticsService::Current();
  return s ? s->settings().adPlatform : std::string();
}

std::vector<std::string> Analytics::KeysWithoutToken() {
  std::vector<std::string> out;
  const AttributionService* s = AttributionService::Current();
  // Relies on the enum running from 0 without gaps up to PaidImpression as its last entry. With no
  // service current, every key is listed.
  for (int i = 0; i < kAttributionKeyCount; ++i) {
    const char* key = EventCatalogue::TokenKey(static_cast<AttributionKey>(i));
    const std::string* token = s ? s->settings().TokenFor(key) : nullptr;
    if (!token || token->empty()) out.emplace_back(key);
  }
  return out;
}
