#include "engine/ads/AdsNetworkSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "platform/runtime/log.h"

namespace {
using json = nlohmann::json;

struct ErrorName {
  const char* name;
  int code;
};
constexpr ErrorName kErrors[] = {
    {"NO_FILL", 204},
    {"UNSPECIFIED", -1},
    {"NETWORK_ERROR", -1000},
    {"NETWORK_TIMEOUT", -1001},
    {"NO_NETWORK", -1009},
    {"FULLSCREEN_AD_ALREADY_SHOWING", -23},
    {"FULLSCREEN_AD_NOT_READY", -24},
    {"AD_LOAD_FAILED", -5001},
    {"DISPLAY_FAILED", -4205},
    {"SDK_NOT_INITIALIZED", -5},
};

class Reader {
 public:
  explicit Reader(const std::string& source) : _source(source) {}
  void Problem(const std::string& what) {
    _ok = false;
    Debug::LogWarning(_source + ": " + what);
  }
  // Identifiers are never echoed: only the member is named.
  void Id(const json& o, const std::string& path, const char* name, size_t length, bool hex, std::string& out) {
    auto it = o.find(name);
    if (it == o.end()) return;
    if (!it->is_string()) return Problem(path + name + " is not a string");
    const std::string v = it->get<std::string>();
    bool shaped = v.size() == length;
    for (unsigned char c : v) shaped = shaped && (hex ? std::isxdigit(c) != 0 : std::isalnum(c) != 0);
    if (!shaped)
      Problem(path + name + " is not " + std::to_string(length) + (hex ? " hexadecimal digits" : " letters or digits") +
              "; used as it is");
    out = v;
  }
  void Number(const json& o, const std::string& path, const char* name, double lo, double hi, double& out) {
    auto it = o.find(name);
    if (it == o.end()) return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi)
      return Problem(path + name + " must be a number from " + Num(lo) + " to " + Num(hi));
    out = it->get<double>();
  }
  bool ok() const { return _ok; }

 private:
  static std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  const std::string& _source;
  bool _ok = true;
};

void ReadKind(Reader& r, const json& doc, const char* name, AdKind kind, AdsNetworkSettings& s) {
  auto it = doc.find(name);
  if (it == doc.end()) return;
  if (!it->is_object()) return r.Problem(std::string(name) + " is not an object");
  const json& o = *it;
  const std::string path = std::string(name) + ".";
  AdsNetworkSettings::Kind& k = s.of(kind);
  r.Number(o, path, "fill_rate", 0, 1, k.fillRate);
  r.Number(o, path, "load_seconds", 0, 3600, k.loadSeconds);
  r.Number(o, path, "load_error_rate", 0, 1, k.loadErrorRate);
  r.Number(o, path, "display_error_rate", 0, 1, k.displayErrorRate);
  r.Number(o, path, "close_after_seconds", 0, 600, k.closeAfterSeconds);
  r.Number(o, path, "watch_seconds", 0, 600, k.watchSeconds);
  r.Number(o, path, "refresh_seconds", 1, 3600, k.refreshSeconds);
  if (auto e = o.find("load_error"); e != o.end()) {
    if (e->is_string() && IsAdErrorName(e->get<std::string>())) k.loadError = e->get<std::string>();
    else r.Problem(path + "load_error is not an error name (NO_FILL, NETWORK_TIMEOUT, NO_NETWORK...)");
  }
  if (auto v = o.find("revenue"); v != o.end()) {
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number() &&
        (*v)[0].get<double>() >= 0 && (*v)[0].get<double>() <= (*v)[1].get<double>()) {
      k.revenueMin = (*v)[0].get<double>();
      k.revenueMax = (*v)[1].get<double>();
    } else {
      r.Problem(path + "revenue must be [lowest, highest] US dollars, 0 or more");
    }
  }
}
}  // namespace

int AdErrorCode(const std::string& name) {
  for (const ErrorName& e : kErrors)
    if (name == e.name) return e.code;
  return -1;
}

bool IsAdErrorName(const std::string& name) {
  for (const ErrorName& e : kErrors)
    if (name == e.name) return true;
  return false;
}

AdsNetworkSettings AdsNetworkSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("adverts: cannot read " + path + "; no advert will load");
    AdsNetworkSettings s;
    s.networks.clear();
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path);
}

AdsNetworkSettings AdsNetworkSettings::FromText(const std::string& text, const std::string& sourceName, bool* ok) {
  AdsNetworkSettings s;
  Reader r(sourceName);
  json doc;
  std::string why;
  if (!ParseContentJson(text, doc, why) || !doc.is_object()) {
    r.Problem("not a JSON object" + (why.empty() ? std::string() : " (" + why + ")") +
              "; the advert network runs on its defaults and nothing loads");
  } else {
    r.Id(doc, "", "sdk_key", 86, false, s.ids.sdkKey);
    if (auto u = doc.find("ad_units"); u != doc.end() && u->is_object()) {
      r.Id(*u, "ad_units.", "interstitial", 16, true, s.ids.interstitialUnit);
      r.Id(*u, "ad_units.", "rewarded", 16, true, s.ids.rewardedUnit);
      r.Id(*u, "ad_units.", "banner", 16, true, s.ids.bannerUnit);
      r.Id(*u, "ad_units.", "app_open", 16, true, s.ids.appOpenUnit);
    } else {
      r.Problem("ad_units is missing or not an object; nothing loads");
    }
    if (auto seed = doc.find("seed"); seed != doc.end()) {
      if (seed->is_number_unsigned()) s.seed = seed->get<uint64_t>();
      else r.Problem("seed must be a whole number, 0 or more");
    }
    r.Number(doc, "", "initialise_seconds", 0, 60, s.initialiseSeconds);
    if (auto n = doc.find("networks"); n != doc.end()) {
      std::vector<Network> networks;
      if (n->is_array()) {
        for (size_t i = 0; i < n->size(); ++i) {
          const json& e = (*n)[i];
          const std::string path = "networks[" + std::to_string(i) + "]";
          if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            r.Problem(path + " needs a name; left out");
            continue;
          }
          Network net{e["name"].get<std::string>(), 1, "estimated"};
          r.Number(e, path + ".", "weight", 0, 1e6, net.weight);
          if (e.contains("precision") && e["precision"].is_string()) net.precision = e["precision"].get<std::string>();
          networks.push_back(std::move(net));
        }
      } else {
        r.Problem("networks is not a list");
      }
      if (!networks.empty()) s.networks = std::move(networks);
    }
    ReadKind(r, doc, "interstitial", AdKind::Interstitial, s);
    ReadKind(r, doc, "rewarded", AdKind::Rewarded, s);
    ReadKind(r, doc, "app_open", AdKind::AppOpen, s);
    ReadKind(r, doc, "banner", AdKind::Banner, s);
  }
  if (ok) *ok = r.ok();
  return s;
}
