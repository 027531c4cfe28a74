#include "game/progression/ProgressionTypes.h"

#include "game/progression/DailyItem.h"
#include "game/progression/DailybonusCtrl.h"
#include "game/progression/LifeTimeCtrl.h"
#include "game/progression/PetCtrl.h"
#include "game/progression/PetElement.h"
#include "game/progression/PetFollower.h"
#include "platform/runtime/registry.h"

void RegisterProgressionTypes(TypeRegistry& r) {
  r.RegisterComponent<PetFollower>("PetFollower");
  r.RegisterComponent<PetElement>("PetElement");
  r.RegisterComponent<PetCtrl>("PetCtrl");
  r.RegisterComponent<LifeTimeCtrl>("LifeTimeCtrl");
  r.RegisterComponent<DailyItem>("DailyItem");
  r.RegisterComponent<DailybonusCtrl>("DailybonusCtrl");
  r.RegisterComponent<DailyNotice>("DailyNotice");
}
