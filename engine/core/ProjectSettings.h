// Project settings read from content/project.json: physics layers and their
// collision matrix, gravity, the fixed step, whether queries find triggers, and
// the scene list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

struct ProjectSettings {
  // The physics step `fixedTimestep` may be set to, in seconds.
  static constexpr float kMinFixedTimestep = 0.001f;
  static constexpr float kMaxFixedTimestep = 0.1f;

  std::array<std::string, 32> layers{};  // index = layer number
  // collides[a] has bit b set when layer a collides with layer b (symmetric).
  std::array<uint32_t, 32> collides{};
  Vector2 gravity{0.0f, -9.81f};
  float fixedDeltaTime = 0.02f;
  bool queriesHitTriggers = true;
  std::vector<std::string> scenes;  // build order: index = build index
  int targetFrameRate = 60;
  // What one scene load (or one prefab instance) may expand to: objects in all,
  // prefabs placed inside prefabs, and objects below objects. Content past them
  // is skipped with a message, so a bad file cannot exhaust memory or the stack.
  int maxSceneObjects = 100000;
  int maxPrefabDepth = 16;
  int maxObjectDepth = 64;

  ProjectSettings();

  // Reads `path`; on any problem logs what and where and keeps the defaults
  // for the parts it could not read. Returns false when something was wrong.
  bool Load(const std::string& path);
  bool LoadFromText(const std::string& text, const std::string& sourceName);

  int LayerByName(std::string_view name) const;
  bool LayersCollide(int a, int b) const { return (collides[a & 31] >> (b & 31)) & 1u; }

  // The settings the running game uses (set by the executable or a test).
  static const ProjectSettings& Current();
  static void SetCurrent(const ProjectSettings& settings);
};
