// Physics layers by name. Layer numbers come from content/project.json
// ("Ground" is 8, "Obstacle" is 10); a mask has bit n set for layer n.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class LayerMask {
 public:
  // -1 for a name the project does not define.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string_view> names);
};
