/*
 * Turns a palette's JSON text into a Palette of named colours, through a loader function
 * registered under the asset type "Palette". A malformed document fails with a reason in `error`.
 */
#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"
#include "platform/runtime/palette.h"
#include "platform/runtime/registry.h"

namespace {
std::unique_ptr<Asset> LoadPalette(const AssetFile& file, std::string& error) {
  // With exceptions off, a syntax error yields a discarded value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(file.text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto colors = doc.find("colors");
  if (colors == doc.end() || !colors->is_object()) {
    error = "a palette needs \"colors\": an object from name to \"#RRGGBB\"";
    return nullptr;
  }
  auto palette = std::make_unique<Palette>();
  for (auto& [name, value] : colors->items()) {
    Color c;
    if (!value.is_string() || !Color::FromHex(value.get<std::string>().c_str(), c)) {
      // One bad entry costs that colour only.
      Debug::LogWarning(file.path + ": colors." + name + ": expected \"#RRGGBB\" or \"#RRGGBBAA\"");
      continue;
    }
    // Reached only when FromHex accepted the string, so `c` has been filled in.
    palette->Set(name, c);
  }
  return palette;
}
}  // namespace

void RegisterPaletteAssets() {
  TypeRegistry::Global().RegisterModule("palette", [](TypeRegistry&) { Assets::RegisterLoader("Palette", LoadPalette); });
}
