/*
 * Binds four classes to the names under which the type registry knows them: AudioInfo as a struct,
 * the others as components.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/AudioInfo.h"
#include "game/player/MoveToZoom.h"
#include "game/player/SettingCtrl.h"
#include "game/player/SoundManager.h"
#include "platform/runtime/registry.h"

void RegisterPlayerTypes(TypeRegistry& r) {
  r.RegisterStruct<AudioInfo>("AudioInfo");
  r.RegisterComponent<SoundManager>("SoundManager");
  r.RegisterComponent<SettingCtrl>("SettingCtrl");
  r.RegisterComponent<MoveToZoom>("MoveToZoom");
}
