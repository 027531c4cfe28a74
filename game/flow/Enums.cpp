/*
 * Converts the game's enumerations to and from their names through one table per enum, where the
 * index of a name is the number of its enumerator. The ToString overloads go through Name and the
 * EnumFromName specialisations through Find, so both directions read the same table and a listed
 * name survives the round trip. Enumerators therefore have to run from 0 without gaps and in the
 * order of their table.
 */
#include "game/flow/Enums.h"

#include <span>

namespace {
// The size comes from kHeroCount, not from the list: too many names fail to compile, but too few
// leave empty names at the end. Change the enum, the count and this table together.
constexpr std::array<std::string_view, kHeroCount> kHeroNames = {
    "Default", "Iron", "Spider", "Captain", "Thor", "Wanda", "Panther", "Flash", "Superman", "Luffy",
    "Pubg", "Choper", "Lee", "Goku", "Kelly", "Sakura", "Bunny", "Hulk", "GreenLantern", "LaserEye",
    "Joker", "Naruto", "SquidMan", "SquidSoldier", "HeadIron", "Wolf", "MatrixMan", "RainbowBlue", "RainbowRed",
    "Venom", "Craftman", "Nobita", "BlueHair", "AmongUs", "Mummy", "Mario", "Shazam", "Batman", "Satan", "Ashe",
    "Gohan", "Pokemon", "Cadic", "HaleyQuin", "Sasuke", "WonderWomen", "Yasuo", "Jinx", "MasterJi", "Akali",
    "Lux", "Sona", "LeeSin", "Missfortune"};
constexpr std::array<std::string_view, kPetCount> kPetNames = {
    "None", "Axolotl", "Camel", "Chicken", "Pig", "Salmon", "Bee", "Fox", "Parrot", "Squid", "Tiger"};
constexpr std::array<std::string_view, 8> kUnlockNames = {"Free", "Coin", "Ads", "Spin", "Daily_Reward",
                                                         "Level", "Other", "Premium"};
constexpr std::array<std::string_view, 10> kRewardNames = {"Unlock_Band", "Unlock_Pet", "Unlock_Hero", "X2_Coin",
                                                          "Skip_Level", "Try_Skin", "Spin", "Chicken_Jocky",
                                                          "Claim_Skin", "Get_Prize"};
constexpr std::array<std::string_view, 11> kSoundNames = {"Click", "Fall", "Landed", "Portal", "Slime", "Claim",
                                                         "CountCoin", "TNT", "Spin", "FireWork", "Jump"};
constexpr std::array<std::string_view, 7> kWallNames = {"Ground", "Climb", "Monkey", "Candle",
                                                       "Pendulum", "Elevator", "Dash"};
constexpr std::array<std::string_view, 9> kStateNames = {"Idle", "Move", "Jump", "Dead", "Finish",
                                                        "WallJump", "StandDanger", "Fly", "Push"};

// Both bounds are tested before v becomes an index. With kUnlockNames, 2 gives "Ads", while 8 and
// -1 fall through to "8" and "-1".
std::string Name(std::span<const std::string_view> names, int v) {
  if (v >= 0 && v < static_cast<int>(names.size())) return std::string(names[v]);
  return std::to_string(v);
}

// Exact, case-sensitive search: "Coin" in kUnlockNames gives the value 1, "coin" gives nullopt.
// Decimal text that Name returns for an unlisted number is not parsed back either.
template <class E>
std::optional<E> Find(std::span<const std::string_view> names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string ToString(HeroType v) { return Name(kHeroNames, static_cast<int>(v)); }
std::string ToString(PetTypes v) { return Name(kPetNames, static_cast<int>(v)); }
std::string ToString(UnlockTypes v) { return Name(kUnlockNames, static_cast<int>(v)); }
std::string ToString(RewardType v) { return Name(kRewardNames, static_cast<int>(v)); }
std::string ToString(SoundType v) { return Name(kSoundNames, static_cast<int>(v)); }
std::string ToString(WallType v) { return Name(kWallNames, static_cast<int>(v)); }
std::string ToString(State v) { return Name(kStateNames, static_cast<int>(v)); }

// The header declares this template without a body, so calling it for an enum that has no
// specialisation here fails at link time.
template <> std::optional<HeroType> EnumFromName<HeroType>(std::string_view n) { return Find<HeroType>(kHeroNames, n); }
template <> std::optional<PetTypes> EnumFromName<PetTypes>(std::string_view n) { return Find<PetTypes>(kPetNames, n); }
template <> std::optional<UnlockTypes> EnumFromName<UnlockTypes>(std::string_view n) {
  return Find<UnlockTypes>(kUnlockNames, n);
}
template <> std::optional<RewardType> EnumFromName<RewardType>(std::string_view n) {
  return Find<RewardType>(kRewardNames, n);
}
template <> std::optional<SoundType> EnumFromName<SoundType>(std::string_view n) {
  return Find<SoundType>(kSoundNames, n);
}
template <> std::optional<WallType> EnumFromName<WallType>(std::string_view n) { return Find<WallType>(kWallNames, n); }
template <> std::optional<State> EnumFromName<State>(std::string_view n) { return Find<State>(kStateNames, n); }
