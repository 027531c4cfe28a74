// Replays under content/replays/ are assets of type "Replay", so the content
// validator reads every committed replay and reports broken events.
#pragma once

#include "engine/input/Replay.h"
#include "platform/runtime/asset.h"

class ReplayAsset : public Asset {
 public:
  explicit ReplayAsset(Replay replay) : _replay(std::move(replay)) {}
  const Replay& replay() const { return _replay; }

 private:
  Replay _replay;
};

void RegisterReplayAssets();
