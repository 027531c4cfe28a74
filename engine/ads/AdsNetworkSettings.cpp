/*
 * Turns the advert network's JSON settings into an AdsNetworkSettings, starting from the struct's
 * defaults and overwriting only the values that pass their checks. Load reads the file and hands
 * its text to FromText, which reads the identifiers, the general values and the network list, then
 * calls ReadAdKind for each advert kind. A single SettingsReader goes through the whole pass and
 * gathers the problems, so one bad member does not stop the others from being read. The error-name
 * table serves both the check made here and the codes that EmbeddedAds reports later.
 */
#include "engine/ads/AdsNetworkSettings.h"

#include "engine/core/SettingsReader.h"
#include "platform/runtime/log.h"

namespace {

struct ErrorName {
  const char* name;
  int code;
};
// A load_error in the settings has to be one of these names, so a new error needs a row here
// before a file can use it.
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

// Reads one advert kind's section into its slot of s. A section that is not there leaves the
// defaults in place, and the numbers passed to Number are the lowest and highest values allowed.
void ReadAdKind(SettingsReader& r, const JsonData& doc, const char* name, AdKind kind, AdsNetworkSettings& s) {
  const JsonData* o = r.Section(doc, "", name);
  if (!o) return;
  const std::string path = name;
  r.Known(*o, path,
          {"fill_rate", "load_seconds", "load_error_rate", "load_error", "display_error_rate", "close_after_seconds",
           "watch_seconds", "refresh_seconds", "revenue"});
  AdsNetworkSettings::Kind& k = s.of(kind);
  r.Number(*o, path, "fill_rate", 0, 1, k.fillRate);
  r.Number(*o, path, "load_seconds", 0, 3600, k.loadSeconds);
  r.Number(*o, path, "load_error_rate", 0, 1, k.loadErrorRate);
  r.Number(*o, path, "display_error_rate", 0, 1, k.displayErrorRate);
  r.Number(*o, path, "close_after_seconds", 0, 600, k.closeAfterSeconds);
  r.Number(*o, path, "watch_seconds", 0, 600, k.watchSeconds);
  r.Number(*o, path, "refresh_seconds", 1, 3600, k.refreshSeconds);
  if (const JsonData* e = o->Find("load_error")) {
    // The name is checked now because AdErrorCode would later turn an unknown one into -1 without
    // complaint.
    if (e->kind() == JsonData::Kind::String && IsAdErrorName(e->AsString())) k.loadError = e->AsString();
    else r.Problem(path + ".load_error is not an error name (NO_FILL, NETWORK_TIMEOUT, NO_NETWORK...)");
  }
  if (const JsonData* v = o->Find("revenue")) {
    const auto& range = v->items();
    // Both ends are taken together or not at all, so the lowest never exceeds the highest: [0.001,
    // 0.01] is accepted, [0.01, 0.001] is reported and the default range stays.
    if (v->kind() == JsonData::Kind::Array && range.size() == 2 && range[0].isNumber() && range[1].isNumber() &&
        range[0].AsNumber() >= 0 && range[0].AsNumber() <= range[1].AsNumber()) {
      k.revenueMin = range[0].AsNumber();
      k.revenueMax = range[1].AsNumber();
    } else {
      r.Problem(path + ".revenue must be [lowest, highest] US dollars, 0 or more");
    }
  }
}
}  // namespace

// An unknown name gives -1, which is also the code of UNSPECIFIED; IsAdErrorName tells the two
// apart.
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
  const std::optional<std::string> text = SettingsReader::ReadFile(path);
  if (!text) {
    Debug::LogWarning("adverts: cannot read " + path + "; no advert will load");
    AdsNetworkSettings s;
    // With no networks, a draw in EmbeddedAds has nothing to choose from and ends in an error,
    // whatever the fill rate.
    s.networks.clear();
    return s;
  }
  return FromText(*text, path);
}

// Text that does not parse gives the plain defaults. When ok is given it receives the reader's
// verdict on the whole text, which callers that only want the settings can leave out.
AdsNetworkSettings AdsNetworkSettings::FromText(const std::string& text, const std::string& sourceName, bool* ok) {
  AdsNetworkSettings s;
  SettingsReader r(sourceName);
  if (std::optional<JsonData> doc = r.Parse(text, "the advert network runs on its defaults and nothing loads")) {
    // "type" lets the content validator find this file's checker.
    r.Known(*doc, "",
            {"type", "sdk_key", "ad_units", "seed", "initialise_seconds", "networks", "interstitial", "rewarded",
             "app_open", "banner"});
    r.Id(*doc, "", "sdk_key", 86, false, s.ids.sdkKey);
    if (const JsonData* u = doc->Find("ad_units"); u && u->isObject()) {
      r.Known(*u, "ad_units", {"interstitial", "rewarded", "banner", "app_open"});
      r.Id(*u, "ad_units", "interstitial", 16, true, s.ids.interstitialUnit);
      r.Id(*u, "ad_units", "rewarded", 16, true, s.ids.rewardedUnit);
      r.Id(*u, "ad_units", "banner", 16, true, s.ids.bannerUnit);
      r.Id(*u, "ad_units", "app_open", 16, true, s.ids.appOpenUnit);
    } else {
      // The other sections are still read after this, so one run reports their problems too.
      r.Problem("ad_units is missing or not an object; nothing loads");
    }
    r.Count(*doc, "", "seed", s.seed);
    r.Number(*doc, "", "initialise_seconds", 0, 60, s.initialiseSeconds);
    if (const JsonData* n = doc->Find("networks")) {
      std::vector<Network> networks;
      if (n->kind() == JsonData::Kind::Array) {
        for (size_t i = 0; i < n->items().size(); ++i) {
          const JsonData& e = n->items()[i];
          const std::string path = "networks[" + std::to_string(i) + "]";
          const JsonData* name = e.Find("name");
          if (!name || name->kind() != JsonData::Kind::String || name->AsString().empty()) {
            r.Problem(path + " needs a name; left out");
            // Only this entry is dropped; the index in the path still counts it, so later messages
            // match positions in the file.
            continue;
          }
          // Weight 1 and "estimated" stand unless the entry gives valid values of its own.
          Network net{name->AsString(), 1, "estimated"};
          r.Known(e, path, {"name", "weight", "precision"});
          r.Number(e, path, "weight", 0, 1e6, net.weight);
          r.Text(e, path, "precision", net.precision);
          networks.push_back(std::move(net));
        }
      } else {
        r.Problem("networks is not a list");
      }
      // The built-in network is replaced only when at least one entry was accepted, so an empty or
      // malformed list keeps it.
      if (!networks.empty()) s.networks = std::move(networks);
    }
    ReadAdKind(r, *doc, "interstitial", AdKind::Interstitial, s);
    ReadAdKind(r, *doc, "rewarded", AdKind::Rewarded, s);
    ReadAdKind(r, *doc, "app_open", AdKind::AppOpen, s);
    ReadAdKind(r, *doc, "banner", AdKind::Banner, s);
  }
  if (ok) *ok = r.ok();
  return s;
}
