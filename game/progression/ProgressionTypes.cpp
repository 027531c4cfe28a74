/*
 * Ties the C++ classes of this area to the string names under which the type registry knows them.
 * One function makes all the entries, and it has to run before anything looks one of these names
 * up. It keeps no state of its own; the registry passed in holds the result.
 */
#include "game/progression/ProgressionTypes.h"

#include "game/progression/BandMembers.h"
#include "game/progression/CharacterShopCtrl.h"
#include "game/progression/CoinLabel.h"
#include "game/progression/DailyItem.h"
#include "game/progression/DailybonusCtrl.h"
#include "game/progression/HeroCtrl.h"
#include "game/progression/LifeTimeCtrl.h"
#include "game/progression/PetCtrl.h"
#include "game/progression/PetElement.h"
#include "game/progression/PetFollower.h"
#include "game/progression/PrizeItem.h"
#include "game/progression/RouletteCtrl.h"
#include "game/progression/BestPrizeCtrl.h"
#include "game/progression/ScrollGrid.h"
#include "game/progression/UiBurst.h"
#include "game/progression/UpgradeCtrl.h"
#include "platform/runtime/registry.h"

// Each string is a key that saved data can refer to, so renaming a class in C++ should leave its
// string alone. A new component needs both its include above and a line here.
void RegisterProgressionTypes(TypeRegistry& r) {
  r.RegisterComponent<PetFollower>("PetFollower");
  r.RegisterComponent<PetElement>("PetElement");
  r.RegisterComponent<PetCtrl>("PetCtrl");
  r.RegisterComponent<LifeTimeCtrl>("LifeTimeCtrl");
  r.RegisterComponent<DailyItem>("DailyItem");
  r.RegisterComponent<DailybonusCtrl>("DailybonusCtrl");
  // BGSprite and BGItem are registered as plain structs, not as components.
  r.RegisterStruct<BGSprite>("BGSprite");
  r.RegisterStruct<BGItem>("BGItem");
  r.RegisterComponent<ItemSkin>("ItemSkin");
  r.RegisterComponent<CharacterShopCtrl>("CharacterShopCtrl");
  r.RegisterComponent<HeroItem>("HeroItem");
  r.RegisterComponent<HeroCtrl>("HeroCtrl");
  r.RegisterComponent<ScrollGrid>("ScrollGrid");
  r.RegisterComponent<CoinLabel>("CoinLabel");
  r.RegisterComponent<UiBurst>("UiBurst");
  r.RegisterComponent<StickmanMenu>("StickmanMenu");
  r.RegisterComponent<RedUpgrade>("RedUpgrade");
  r.RegisterComponent<YellowUpgrade>("YellowUpgrade");
  r.RegisterComponent<CyanUpgrade>("CyanUpgrade");
  r.RegisterComponent<GreenUpgrade>("GreenUpgrade");
  r.RegisterComponent<UpgradeCtrl>("UpgradeCtrl");
  r.RegisterComponent<RouletteCtrl>("RouletteCtrl");
  // This class is declared in RouletteCtrl.h beside the wheel, so that include serves two entries.
  r.RegisterComponent<CheckNoticeReward>("CheckNoticeReward");
  r.RegisterComponent<PrizeItem>("PrizeItem");
  r.RegisterComponent<BestPrizeCtrl>("BestPrizeCtrl");
}
