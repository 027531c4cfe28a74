// The sorting layers, back to front. Renderers name one; within a layer the
// order in layer decides, and equal keys keep the order objects were built in.
// "UI" is the layer of screen-space panels drawn over the world.
#pragma once

#include <array>
#include <string_view>

namespace SortingLayers {

inline constexpr std::array<std::string_view, 5> kNames = {"Background", "Default", "Foreground", "Effects", "UI"};
inline constexpr int kDefault = 1;

// Index of a layer (its place in kNames), or -1 for an unknown name.
inline int IndexOf(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}
// Name of a layer index; "Default" for an index outside the list.
inline std::string_view NameOf(int index) {
  return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[index] : kNames[kDefault];
}

}  // namespace SortingLayers
