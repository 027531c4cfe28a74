/*
 * Turns each analytics event into a JSON object holding a timestamp, the name and a parameter
 * object, and hands it to the file member, which writes it as one line. Construction puts the
 * instance in the current-service slot and remembers the one it displaced; destruction puts that
 * one back.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <cmath>
#include <filesystem>

#include "platform/runtime/log.h"

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& dataDir, AnalyticsSettings settings)
    : _settings(std::move(settings)), _file((std::filesystem::path(dataDir) / kFileName).string()) {
  _previous = Current();
  SetCurrent(this);
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  // If another service was installed later, it stays current; the predecessor returns only when
  // this instance still holds the slot.
  if (Current() == this) SetCurrent(_previous);
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (name.empty()) {
    Debug::LogWarning("analytics: an event without a name is dropped");
    return;
  }
  JsonData params = JsonData::MakeObject();
  for (const AnalyticsParameter& p : parameters) {
    if (params.Find(p.name))
      Debug::LogWarning("analytics: \"" + std::string(name) + "\" has parameter \"" + p.name +
                        "\" twice; the last value is kept");
    if (p.isText()) {
      params.Set(p.name, JsonData::MakeString(std::get<std::string>(p.value)));
      continue;
    }
    const double v = std::get<double>(p.value);
    if (!std::isfinite(v))
      Debug::LogWarning("analytics: \"" + std::string(name) + "\" parameter \"" + p.name +
                        "\" is not a finite number; written as null");
    // The default-constructed JsonData serves as null, since JSON has no way to write NaN or
    // infinity.
    params.Set(p.name, std::isfinite(v) ? JsonData::MakeNumber(v) : JsonData());
  }
  JsonData line = JsonData::MakeObject();
  line.Set("time", JsonData::MakeString(UtcTimestamp()));
  line.Set("name", JsonData::MakeString(std::string(name)));
  line.Set("parameters", std::move(params));
  _file.Append(line);
}
