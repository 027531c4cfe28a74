/*
 * Both lookups scan the rows in catalogue order and return a pointer into TotalSkins, so changing
 * that vector can invalidate the result.
 */
#include "game/flow/CharacterConfig.h"

const SkinCharacter* CharacterConfig::Find(HeroType hero) const {
  for (const auto& row : TotalSkins)
    if (row.TypeHero == hero) return &row;
  return nullptr;
}

const SkinCharacter* CharacterConfig::Find(UnlockTypes open, int price) const {
  for (const auto& row : TotalSkins)
    if (row.TypeOpen == open && row.Price == price) return &row;
  return nullptr;
}
