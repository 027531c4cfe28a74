// The analytics service of a desktop run: every event appended as one JSON
// line to analytics.jsonl in the data folder, at once, online or not.
#pragma once

#include <string>

#include "engine/services/JsonLinesFile.h"
#include "platform/analytics.h"

// A line: {"time":"2026-05-01T12:34:56.789Z","name":"level_complete","parameters":{"level":"0"}}
// Parameters keep the order given; a name given twice keeps its first place
// and its last value, with a warning. A double that is not finite is written
// as null, with a warning.
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Installs itself as the current service while it lives.
  explicit JsonLinesAnalytics(const std::string& dataDir, AnalyticsSettings settings = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void LogEvent(std::string_view name) override { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  const AnalyticsSettings& settings() const override { return _settings; }

  const std::string& path() const { return _file.path(); }
  // Stamps every line with the frame it was reported in (fixed-step runs).
  void SetFrameSource(JsonLinesFile::FrameSource source) { _file.SetFrameSource(std::move(source)); }

 private:
  AnalyticsService* _previous = nullptr;
  AnalyticsSettings _settings;
  JsonLinesFile _file;
};
