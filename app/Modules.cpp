/*
 * Runs the registration functions of the engine areas, the services and palette assets and the
 * game's own types, one after another on the calling thread.
 */
#include "app/Modules.h"

#include "engine/services/ServicesRegistration.h"
#include "game/GameTypes.h"
#include "platform/runtime/palette.h"

// Each engine area's registration function (defined in its own library).
void RegisterRenderComponents();
void RegisterPhysicsComponents();
void RegisterTextComponents();
void RegisterUiComponents();
void RegisterAnimatorComponents();
void RegisterSkeletonComponents();
void RegisterInputComponents();
void RegisterAudioComponents();
void RegisterAdsComponents();

// main calls this once, before it validates or runs content; the prefs and notifications commands
// return without it.
void RegisterAllTypes() {
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterTextComponents();
  RegisterUiComponents();
  RegisterAnimatorComponents();
  RegisterSkeletonComponents();
  RegisterInputComponents();
  RegisterAudioComponents();
  RegisterAdsComponents();
  RegisterServicesAssets();
  RegisterPaletteAssets();
  RegisterGameTypes();
}
