// The attribution service of a desktop run: its start, every tracked event and
// every ad-revenue report appended as one JSON line to attribution.jsonl in the
// data folder. Event tokens are written there (they are what identifies an
// event to the service), the app token only masked; neither reaches the log.
#pragma once

#include <string>

#include "engine/services/JsonLinesFile.h"
#include "platform/analytics.h"

// Lines, by "kind":
//   {"time":...,"kind":"start","app_token":"zk**********","environment":"production","send_in_background":true}
//   {"time":...,"kind":"event","token":"zk0001","parameters":{"level":"0"}}
//   {"time":...,"kind":"ad_revenue","source":"...","revenue":0.0012,"currency":"USD",
//    "network":"...","ad_unit":"...","placement":"..."}
class JsonLinesAttribution final : public AttributionService {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";

  // Installs itself as the current service while it lives.
  JsonLinesAttribution(const std::string& dataDir, AttributionSettings settings);
  ~JsonLinesAttribution() override;
  JsonLinesAttribution(const JsonLinesAttribution&) = delete;
  JsonLinesAttribution& operator=(const JsonLinesAttribution&) = delete;

  // A second start is ignored with a warning. An app token that is not 12
  // letters or digits is warned about (without showing it); the start stands.
  void Start(const AttributionConfig& config) override;
  bool started() const override { return _started; }
  // An event whose token is not 6 letters or digits is dropped with a warning,
  // as the service would refuse it. Events before the start are recorded too.
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
  const AttributionSettings& settings() const override { return _settings; }

  const std::string& path() const { return _file.path(); }
  // Stamps every line with the frame it was reported in (fixed-step runs).
  void SetFrameSource(JsonLinesFile::FrameSource source) { _file.SetFrameSource(std::move(source)); }

 private:
  AttributionService* _previous = nullptr;
  AttributionSettings _settings;
  JsonLinesFile _file;
  bool _started = false;
};
