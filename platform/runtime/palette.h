// Palette: the game's named colours ("sky.top", "ui.primary"), one JSON asset
// that art, levels and panels share so the whole game keeps one look.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/runtime/asset.h"
#include "platform/runtime/math.h"

class Palette : public Asset {
 public:
  // The colour of that name, or `fallback` when the palette has none.
  Color Get(std::string_view name, const Color& fallback = Color(1, 0, 1, 1)) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? fallback : it->second;
  }
  bool Has(std::string_view name) const { return _colors.find(name) != _colors.end(); }
  const std::map<std::string, Color, std::less<>>& colors() const { return _colors; }
  void Set(std::string name, const Color& c) { _colors[std::move(name)] = c; }

 private:
  std::map<std::string, Color, std::less<>> _colors;
};

// Registers the "Palette" asset type: {"type": "Palette", "colors": {"name": "#RRGGBB", ...}}.
void RegisterPaletteAssets();
