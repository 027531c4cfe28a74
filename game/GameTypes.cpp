/*
 * Hands the global type registry one registration function for each area of the game, each under
 * its own module name. A component is therefore added inside its area's function, as
 * RegisterCreatureTypes does for the creatures, and this list changes only when a whole area comes
 * or goes.
 */
#include "game/GameTypes.h"

#include "game/creatures/CreatureTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/level/LevelTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/RunnerTypes.h"
#include "game/progression/ProgressionTypes.h"
#include "game/services/AdsRegistration.h"
#include "game/services/RemoteConfigRegistration.h"
#include "game/services/ServiceTypes.h"
#include "platform/runtime/registry.h"

void RegisterGameTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.RegisterModule("flow", RegisterFlowTypes);
  r.RegisterModule("remote-config", RegisterRemoteConfigTypes);
  r.RegisterModule("ads-manager", RegisterAdsTypes);
  r.RegisterModule("player", RegisterPlayerTypes);
  r.RegisterModule("level", RegisterLevelTypes);
  r.RegisterModule("creatures", RegisterCreatureTypes);
  r.RegisterModule("runner", RegisterRunnerTypes);
  r.RegisterModule("progression", RegisterProgressionTypes);
  r.RegisterModule("services", RegisterServiceTypes);
}
