// The hero catalogue: one row per hero the shop shows, in shop order.
#pragma once

#include <string>
#include <vector>

#include "game/flow/Enums.h"
#include "platform/runtime/asset.h"
#include "platform/runtime/registry.h"

struct SkinCharacter {
  std::string HeroName;  // display name only
  UnlockTypes TypeOpen = UnlockTypes::Free;
  HeroType TypeHero = HeroType::Default;
  int Id = 0;
  int Price = 0;  // meaning by TypeOpen: coins, adverts, or the level it is offered from

  static void Reflect(ClassBuilder<SkinCharacter>& b) {
    b.Field("HeroName", &SkinCharacter::HeroName)
        .Field("TypeOpen", &SkinCharacter::TypeOpen)
        .Field("TypeHero", &SkinCharacter::TypeHero)
        .Field("Id", &SkinCharacter::Id)
        .Field("Price", &SkinCharacter::Price);
  }
};

class CharacterConfig : public Asset {
 public:
  std::vector<SkinCharacter> TotalSkins;

  // The first row describing `hero`, or null.
  const SkinCharacter* Find(HeroType hero) const;
  // The first row unlocked by kind `open` with this price, or null.
  const SkinCharacter* Find(UnlockTypes open, int price) const;

  static void Reflect(ClassBuilder<CharacterConfig>& b) { b.Field("TotalSkins", &CharacterConfig::TotalSkins); }
};
