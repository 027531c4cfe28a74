// AudioInfo: one row of the sound manager's table, the clip played for a
// SoundType. Rows are scene data; the first row of a type wins.
#pragma once

#include <string>

#include "game/flow/Enums.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/registry.h"

struct AudioInfo {
  // For the people editing the table; the game does not read it.
  std::string Name;
  // The clip, by content path ("sounds/sfx/Click.json"); null plays nothing.
  const AudioClip* Audio = nullptr;
  SoundType Type = SoundType::Click;

  static void Reflect(ClassBuilder<AudioInfo>& b) {
    b.Field("Name", &AudioInfo::Name).Field("Audio", &AudioInfo::Audio).Field("Type", &AudioInfo::Type);
  }
};
