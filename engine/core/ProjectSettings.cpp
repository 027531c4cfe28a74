/*
 * Fills a ProjectSettings from JSON text and holds the one copy that the running game reads. Load
 * passes the file's text to LoadFromText, which overwrites the constructor's defaults field by
 * field; a bad field is reported through Problem and reading goes on with the next. Nothing takes
 * effect for the game until SetCurrent copies the result into the shared instance, where the
 * LayerMask functions look up layer names. That instance has no lock.
 */
#include "engine/core/ProjectSettings.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/log.h"

using nlohmann::json;

namespace {
ProjectSettings& CurrentSettings() {
  static ProjectSettings settings;  // replaced wholesale by SetCurrent
  return settings;
}

// Lowers the caller's `ok` and logs in one step, so a reported problem also shows in the return
// value of LoadFromText.
void Problem(bool& ok, const std::string& source, const std::string& what) {
  ok = false;
  Debug::LogWarning(source + ": " + what);
}
}  // namespace

// Layer 3 and layers 6 to 31 start without a name. All collision bits start set, so each pair of
// layers collides until 'ignoreCollisions' clears it.
ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  collides.fill(0xFFFFFFFFu);
}

bool ProjectSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning(path + ": cannot open the project settings; using the defaults");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadFromText(ss.str(), path);
}

bool ProjectSettings::LoadFromText(const std::string& text, const std::string& source) {
  bool ok = true;
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Problem(ok, source, "not a JSON object; using the default project settings");
    return false;
  }
  if (auto it = doc.find("layers"); it != doc.end()) {
    if (!it->is_object()) {
      Problem(ok, source, "field 'layers' must be an object from layer number to name");
    } else {
      for (auto& [key, value] : it->items()) {
        char* end = nullptr;
        long n = std::strtol(key.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so a key such as "3x" leaves `end` on
        // the 'x' and is refused.
        if (*end != '\0' || n < 0 || n > 31 || !value.is_string()) {
          Problem(ok, source, "layers." + key + ": expected a layer number 0-31 naming a string");
          continue;
        }
        layers[n] = value.get<std::string>();
      }
    }
  }
  // Must come after 'layers': a pair may use names, and LayerByName finds the ones this same file
  // has just set.
  if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
    if (!it->is_array()) {
      Problem(ok, source, "field 'ignoreCollisions' must be a list of [layer, layer] pairs");
    } else {
      int index = 0;
      for (auto& pair : *it) {
        std::string where = "ignoreCollisions[" + std::to_string(index++) + "]";
        if (!pair.is_array() || pair.size() != 2) {
          Problem(ok, source, where + ": expected [layer, layer]");
          continue;
        }
        // Entries that are neither integers nor known names stay at -1, which marks the pair as
        // unusable below.
        int ab[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
          if (pair[k].is_number_integer()) ab[k] = pair[k].get<int>();
          else if (pair[k].is_string()) ab[k] = LayerByName(pair[k].get<std::string>());
          if (ab[k] < 0 || ab[k] > 31) ab[k] = -1;
        }
        if (ab[0] < 0 || ab[1] < 0) {
          Problem(ok, source, where + ": unknown layer");
          continue;
        }
        // Both rows are cleared to keep the matrix symmetric: [4, 5] clears bit 5 in row 4 and bit
        // 4 in row 5. LayersCollide reads one row and relies on this.
        collides[ab[0]] &= ~(1u << ab[1]);
        collides[ab[1]] &= ~(1u << ab[0]);
      }
    }
  }
  auto readFloat = [&](const char* name, float& out) {
    if (auto it = doc.find(name); it != doc.end()) {
      // Tested as a double, before the narrowing to float could turn a large value into infinity.
      if (it->is_number() && FitsFloat(it->get<double>())) out = it->get<float>();
      else Problem(ok, source, std::string("field '") + name + "' must be a number, not " + JsonExcerpt(*it));
    }
  };
  // Whole numbers from `lo` to `hi`; anything else keeps the default.
  auto readInt = [&](const char* name, int& out, int lo, int hi) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    // The unsigned test comes first because get<int64_t>() would wrap large values:
    // 18446744073709551615 would turn into -1 and pass as a 'targetFrameRate', whose lower limit
    // is -1.
    if (it->is_number_integer() && !(it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(hi)) &&
        it->get<int64_t>() >= lo && it->get<int64_t>() <= hi)
      out = static_cast<int>(it->get<int64_t>());
    else
      Problem(ok, source, std::string("field '") + name + "' must be a whole number from " + std::to_string(lo) +
                              " to " + std::to_string(hi) + ", not " + JsonExcerpt(*it) + "; using " +
                              std::to_string(out));
  };
  // Saved before the read, since readFloat accepts any finite float: a step of 0.5 is stored
  // first, then found to be above 0.1 and replaced by this value.
  const float defaultStep = fixedDeltaTime;
  readFloat("fixedTimestep", fixedDeltaTime);
  // A tiny step would run millions of physics steps a frame; a huge one lets
  // bodies pass through each other.
  if (!(fixedDeltaTime >= kMinFixedTimestep && fixedDeltaTime <= kMaxFixedTimestep)) {
    char what[96];
    std::snprintf(what, sizeof what, "field 'fixedTimestep' must be %g to %g seconds; using %g", kMinFixedTimestep,
                  kMaxFixedTimestep, defaultStep);
    Problem(ok, source, what);
    fixedDeltaTime = defaultStep;
  }
  readInt("maxSceneObjects", maxSceneObjects, 1, 10000000);
  readInt("maxPrefabDepth", maxPrefabDepth, 1, 256);
  readInt("maxObjectDepth", maxObjectDepth, 1, 1024);
  if (auto it = doc.find("gravity"); it != doc.end()) {
    // Both components must be good before either is stored, so gravity is never half replaced.
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
        FitsFloat((*it)[0].get<double>()) && FitsFloat((*it)[1].get<double>()))
      gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else
      Problem(ok, source, "field 'gravity' must be [x, y]");
  }
  if (auto it = doc.find("queriesHitTriggers"); it != doc.end()) {
    if (it->is_boolean()) queriesHitTriggers = it->get<bool>();
    else Problem(ok, source, "field 'queriesHitTriggers' must be true or false");
  }
  readInt("targetFrameRate", targetFrameRate, -1, 1000);
  if (auto it = doc.find("scenes"); it != doc.end()) {
    if (!it->is_array()) {
      Problem(ok, source, "field 'scenes' must be a list of scene names");
    } else {
      // A list in the file replaces the earlier scenes instead of adding to them.
      scenes.clear();
      // Counts refused entries too, so the message gives the position in the file. Build indices
      // close the gap: in ["A", 5, "B"], "B" gets build index 1.
      int index = 0;
      for (auto& s : *it) {
        if (s.is_string()) scenes.push_back(s.get<std::string>());
        else Problem(ok, source, "scenes[" + std::to_string(index) + "]: expected a scene name");
        ++index;
      }
    }
  }
  return ok;
}

// Unnamed layers are skipped, so an empty name gives -1 and not the first free layer. When two
// layers share a name, the lower number wins.
int ProjectSettings::LayerByName(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return -1;
}

const ProjectSettings& ProjectSettings::Current() { return CurrentSettings(); }
// Assigns into the same object, so references from Current() stay valid but see the new values.
void ProjectSettings::SetCurrent(const ProjectSettings& settings) { CurrentSettings() = settings; }

int LayerMask::NameToLayer(std::string_view name) { return ProjectSettings::Current().LayerByName(name); }

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return ProjectSettings::Current().layers[layer];
}

// Unknown names add no bit. With the default layers, "Water" and "UI" give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}
