/*
 * Records attribution calls as JSON lines, each begun by a shared helper that stamps the time and
 * the kind, then filled with the call's own fields and appended to the file member. Start takes
 * effect once and sets a flag, but tracking does not check that flag. A malformed event token
 * stops the record; a malformed app token or a non-finite revenue only brings a warning. The
 * constructor and destructor swap the instance in and out of the current-service slot.
 */
#include "engine/services/JsonLinesAttribution.h"

#include <cmath>
#include <filesystem>

#include "engine/services/ServiceSettings.h"
#include "platform/runtime/log.h"

namespace {
JsonData Line(const char* kind) {
  JsonData line = JsonData::MakeObject();
  line.Set("time", JsonData::MakeString(UtcTimestamp()));
  line.Set("kind", JsonData::MakeString(kind));
  return line;
}
}  // namespace

JsonLinesAttribution::JsonLinesAttribution(const std::string& dataDir, AttributionSettings settings)
    : _settings(std::move(settings)), _file((std::filesystem::path(dataDir) / kFileName).string()) {
  _previous = Current();
  SetCurrent(this);
}

JsonLinesAttribution::~JsonLinesAttribution() {
  // The predecessor returns only if this instance is still current, so a service installed later
  // is not displaced.
  if (Current() == this) SetCurrent(_previous);
}

void JsonLinesAttribution::Start(const AttributionConfig& config) {
  if (_started) {
    Debug::LogWarning("attribution: already started; the second start is ignored");
    return;
  }
  if (!IsTokenShaped(config.appToken, 12)) Debug::LogWarning("attribution: the app token is not 12 letters or digits");
  // Set before the line is appended and whatever the append returns, so a failed write does not
  // open the way to a second start.
  _started = true;
  JsonData line = Line("start");
  // A 12-character token is written as its first two characters and ten asterisks.
  line.Set("app_token", JsonData::MakeString(MaskToken(config.appToken)));
  line.Set("environment", JsonData::MakeString(AttributionEnvironmentName(config.environment)));
  line.Set("send_in_background", JsonData::MakeBool(config.sendInBackground));
  _file.Append(line);
  Debug::Log(std::string("attribution: started (") + AttributionEnvironmentName(config.environment) + ")");
}

void JsonLinesAttribution::TrackEvent(const AttributionEvent& event) {
  if (!IsTokenShaped(event.token, 6)) {
    Debug::LogWarning("attribution: an event whose token is not 6 letters or digits is dropped");
    return;
  }
  JsonData params = JsonData::MakeObject();
  for (const auto& [name, value] : event.callbackParameters) {
    if (params.Find(name))
      Debug::LogWarning("attribution: an event has callback parameter \"" + name + "\" twice; the last value is kept");
    params.Set(name, JsonData::MakeString(value));
  }
  JsonData line = Line("event");
  line.Set("token", JsonData::MakeString(event.token));
  line.Set("parameters", std::move(params));
  _file.Append(line);
}

void JsonLinesAttribution::TrackAdRevenue(const AttributionAdRevenue& r) {
  JsonData line = Line("ad_revenue");
  line.Set("source", JsonData::MakeString(r.source));
  if (!std::isfinite(r.revenue)) Debug::LogWarning("attribution: an ad revenue that is not a finite number is written as null");
  line.Set("revenue", std::isfinite(r.revenue) ? JsonData::MakeNumber(r.revenue) : JsonData());
  line.Set("currency", JsonData::MakeString(r.currency));
  line.Set("network", JsonData::MakeString(r.network));
  line.Set("ad_unit", JsonData::MakeString(r.adUnit));
  line.Set("placement", JsonData::MakeString(r.placement));
  _file.Append(line);
}
