// Analytics and attribution: the two services the game reports what players do
// to. Analytics takes named events with named parameters; attribution takes
// events identified by short tokens (with optional callback parameters) and
// ad-revenue reports. The identifiers both need are settings of the build,
// handed out here and never written to the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// ---- analytics ---------------------------------------------------------------

// One parameter of an analytics event: a text, or a double where the event's
// definition asks for one ("value" of "ad_impression").
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
  // Whole numbers travel as their decimal text ("level" = "0").
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(std::to_string(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(std::to_string(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}

  bool isText() const { return std::holds_alternative<std::string>(value); }
};

// Identifiers of the analytics side, from the build's settings.
struct AnalyticsSettings {
  // The mediation platform's name, reported as "ad_platform".
  std::string adPlatform;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // The installed service, or null: callers skip the call then.
  static AnalyticsService* Current() { return _current; }

  // Reports an event now; nothing is queued or retried by the caller. An empty
  // name is refused with a warning.
  virtual void LogEvent(std::string_view name) = 0;
  // Parameters are kept in the order given.
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;

  virtual const AnalyticsSettings& settings() const = 0;

 protected:
  static void SetCurrent(AnalyticsService* service) { _current = service; }

 private:
  static inline AnalyticsService* _current = nullptr;
};

// ---- attribution -------------------------------------------------------------

enum class AttributionEnvironment { Sandbox, Production };
inline const char* AttributionEnvironmentName(AttributionEnvironment e) {
  return e == AttributionEnvironment::Production ? "production" : "sandbox";
}

// What the attribution service is started with.
struct AttributionConfig {
  std::string appToken;  // 12 letters or digits
  AttributionEnvironment environment = AttributionEnvironment::Production;
  bool sendInBackground = false;
};

// One tracked event: its token (6 letters or digits) and callback parameters,
// kept in the order added.
struct AttributionEvent {
  std::string token;
  std::vector<std::pair<std::string, std::string>> callbackParameters;

  explicit AttributionEvent(std::string t) : token(std::move(t)) {}
  void AddCallbackParameter(std::string name, std::string value) {
    callbackParameters.emplace_back(std::move(name), std::move(value));
  }
};

// One ad-revenue report: an amount in `currency` from the mediation SDK named
// by `source`.
struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency = "USD";
  std::string network;
  std::string adUnit;
  std::string placement;
};

// Identifiers of the attribution side, from the build's settings. Tokens are
// secrets of the operators' account: pass them on, never log them.
struct AttributionSettings {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  bool sendInBackground = true;
  // The mediation SDK's identifier for ad-revenue reports.
  std::string adRevenueSource;
  // Event key (the catalogue's name for a trigger) to token, in file order.
  std::vector<std::pair<std::string, std::string>> eventTokens;

  // The token for `eventKey`, or null when the settings have none.
  const std::string* TokenFor(std::string_view eventKey) const {
    for (auto& [key, token] : eventTokens)
      if (key == eventKey) return &token;
    return nullptr;
  }
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  // The installed service, or null: callers skip the call then.
  static AttributionService* Current() { return _current; }

  // Starts the service once; a second start is ignored with a warning.
  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool started() const = 0;
  // Reports an event now, started or not (the service decides what to do with
  // events before its start; nothing is queued by the caller).
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;

  virtual const AttributionSettings& settings() const = 0;

 protected:
  static void SetCurrent(AttributionService* service) { _current = service; }

 private:
  static inline AttributionService* _current = nullptr;
};
