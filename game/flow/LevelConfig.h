// The level catalogue: the scenes levels are played in, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/registry.h"

struct Level {
  std::string ID;     // label only
  std::string Scene;  // a scene of the project's scene list

  static void Reflect(ClassBuilder<Level>& b) { b.Field("ID", &Level::ID).Field("Scene", &Level::Scene); }
};

class LevelConfig : public Asset {
 public:
  std::vector<Level> TotalLevels;

  static void Reflect(ClassBuilder<LevelConfig>& b) { b.Field("TotalLevels", &LevelConfig::TotalLevels); }

  // Every row must name a scene of the project: a level that cannot load
  // would leave the player on the loading curtain.
  void OnValidate() const override;
};
