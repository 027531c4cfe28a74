// The shared vocabulary: enum names as stored, key composition, the skin rule.
#include <gtest/gtest.h>

#include "game/flow/Const.h"
#include "game/flow/Enums.h"

// Pins the strings and numbers that saved data and content depend on, so a renamed or renumbered
// enum value fails here. Names are checked in both directions, and the keys built from them are
// compared as whole strings. Odd spellings are part of the stored form and must stay.
TEST(Vocabulary, EnumNamesAreSpelledAsStored) {
  struct Case { std::string got, expected; };
  // A value without a name, such as 77, comes out as its number.
  for (const Case& c : {Case{ToString(HeroType::Default), "Default"}, Case{ToString(HeroType::GreenLantern), "GreenLantern"},
                        Case{ToString(HeroType::HaleyQuin), "HaleyQuin"}, Case{ToString(HeroType::WonderWomen), "WonderWomen"},
                        Case{ToString(HeroType::Missfortune), "Missfortune"}, Case{ToString(PetTypes::Fox), "Fox"},
                        Case{ToString(UnlockTypes::Daily_Reward), "Daily_Reward"},
                        Case{ToString(RewardType::Chicken_Jocky), "Chicken_Jocky"}, Case{ToString(RewardType::Get_Prize), "Get_Prize"},
                        Case{ToString(SoundType::FireWork), "FireWork"}, Case{ToString(WallType::Dash), "Dash"},
                        Case{ToString(State::Push), "Push"}, Case{ToString(static_cast<HeroType>(77)), "77"}})
    EXPECT_EQ(c.got, c.expected);
  EXPECT_EQ(static_cast<int>(HeroType::Missfortune), 53);
  EXPECT_EQ(static_cast<int>(HeroType::HaleyQuin), 43);
  EXPECT_EQ(EnumFromName<HeroType>("Venom"), HeroType::Venom);
  // The lookup is case-sensitive, and an unknown name gives an empty result instead of a default.
  EXPECT_FALSE(EnumFromName<HeroType>("venom").has_value());
  // The round trip needs hero values that run from 0 to kHeroCount - 1 and names that are unique.
  for (int i = 0; i < kHeroCount; ++i) EXPECT_EQ(EnumFromName<HeroType>(ToString(static_cast<HeroType>(i))), static_cast<HeroType>(i));
}

TEST(Vocabulary, KeysAndSkins) {
  EXPECT_EQ(Keys::HeroOpen(HeroType::Missfortune), "hero-opened-Missfortune");
  EXPECT_EQ(Keys::HeroOpen(HeroType::HaleyQuin), "hero-opened-HaleyQuin");
  EXPECT_EQ(Keys::HeroAds(HeroType::GreenLantern), "hero-ads-GreenLantern");
  // Hero keys contain the name, but pet keys contain the number, so renumbering a pet would lose
  // its saved state.
  EXPECT_EQ(Keys::PetOpen(PetTypes::Fox), "pet-opened-7");
  EXPECT_EQ(Keys::PetOpen(7), Keys::PetOpen(PetTypes::Fox)) << "daily bonus and pet panel compose the same key";
  EXPECT_EQ(Keys::PetWatchAds(PetTypes::Tiger), "watch-ads-pet-10");
  EXPECT_EQ(Keys::SkinName(HeroType::Wanda), "Skin7");
  EXPECT_EQ(Keys::SkinName(HeroType::Iron), "Skin3");
  // The skin number is not the enum value: Missfortune is 53 but uses skin 55.
  EXPECT_EQ(Keys::SkinName(HeroType::Missfortune), "Skin55");
  EXPECT_EQ(Keys::SkinName(HeroType::Default), "");
}
