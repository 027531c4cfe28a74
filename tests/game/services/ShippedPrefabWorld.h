// The fixture of the service panel tests: a world that instantiates the
// shipped prefabs of content/ (every type registered, a memory store, the log
// captured), one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "app/Modules.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "engine/store/MemoryPrefsStore.h"
#include "platform/runtime.h"
#include "platform/runtime/prefs.h"
#include "tests/engine/services/LogCapture.h"

class ShippedPrefabWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ShippedPrefabWorld() {
    RegisterAllTypes();
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    world.SetSceneSource(&scenes);
    world.ResetActiveScene("Test");
  }
  ~ShippedPrefabWorld() override { PlayerPrefs::SetStore(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }

  LogCapture log;
  World world;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
};
