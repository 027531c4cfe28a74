// The game's shared enumerations. Their numbers are stored and compared; their
// names enter stored keys and analytics parameters, so both are fixed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class HeroType {
  Default = 0, Iron, Spider, Captain, Thor, Wanda, Panther, Flash, Superman, Luffy,
  Pubg, Choper, Lee, Goku, Kelly, Sakura, Bunny, Hulk, GreenLantern, LaserEye,
  Joker, Naruto, SquidMan, SquidSoldier, HeadIron, Wolf, MatrixMan, RainbowBlue, RainbowRed, Venom,
  Craftman, Nobita, BlueHair, AmongUs, Mummy, Mario, Shazam, Batman, Satan, Ashe,
  Gohan, Pokemon, Cadic, HaleyQuin, Sasuke, WonderWomen, Yasuo, Jinx, MasterJi, Akali,
  Lux, Sona, LeeSin, Missfortune,
};
inline constexpr int kHeroCount = 54;

enum class PetTypes { None = 0, Axolotl, Camel, Chicken, Pig, Salmon, Bee, Fox, Parrot, Squid, Tiger };
inline constexpr int kPetCount = 11;

enum class UnlockTypes { Free = 0, Coin, Ads, Spin, Daily_Reward, Level, Other, Premium };

enum class RewardType {
  Unlock_Band = 0, Unlock_Pet, Unlock_Hero, X2_Coin, Skip_Level, Try_Skin, Spin, Chicken_Jocky, Claim_Skin, Get_Prize,
};

enum class SoundType { Click = 0, Fall, Landed, Portal, Slime, Claim, CountCoin, TNT, Spin, FireWork, Jump };

enum class WallType { Ground = 0, Climb, Monkey, Candle, Pendulum, Elevator, Dash };

enum class State { Idle = 0, Move, Jump, Dead, Finish, WallJump, StandDanger, Fly, Push };

// The name of a value, spelled as stored; the number in decimal for a value
// outside the enumeration (a stored number from a newer build, say).
std::string ToString(HeroType v);
std::string ToString(PetTypes v);
std::string ToString(UnlockTypes v);
std::string ToString(RewardType v);
std::string ToString(SoundType v);
std::string ToString(WallType v);
std::string ToString(State v);

// The value with this exact name.
template <class E> std::optional<E> EnumFromName(std::string_view name);
