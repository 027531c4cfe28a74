// Constants shared across the game: the runner's speed and jump force, the
// collider tags level objects carry and the store's key names and prefixes.
#pragma once

#include <string>

#include "game/flow/Enums.h"

class Const {
 public:
  Const() = delete;

  static constexpr float MOVE_SPEED = 5.25f;
  static constexpr float JUMP_FORCE = 600.0f;

  static constexpr const char* TAG_GROUND = "Ground";
  static constexpr const char* TAG_PLAYER = "Player";
  static constexpr const char* TAG_ITEM = "Item";
  static constexpr const char* TAG_FINISH = "Finish";
  static constexpr const char* TAG_FLOOR = "Floor";
  static constexpr const char* TAG_PUSH_GROUND = "PushGround";
  static constexpr const char* TAG_THROW_GROUND = "ThrowGround";
  static constexpr const char* TAG_ARROW = "Arrow";
  static constexpr const char* TAG_CLIMB_WALL = "ClimbWall";
  static constexpr const char* TAG_FADE_SWITCH = "FadeSwitch";
  static constexpr const char* TAG_TNT = "TNT";
  static constexpr const char* TAG_JUMP_BOX = "JumpBox";
  static constexpr const char* TAG_TRAP_BOX = "TrapBox";
  static constexpr const char* TAG_CHECK_POINT = "CheckPoint";
  static constexpr const char* TAG_TRY_SKIN = "TrySkin";
  static constexpr const char* TAG_PIKE = "Pike";
  static constexpr const char* TAG_DASH = "Dash";

  static constexpr const char* KEY_COIN = "total-coin";
  static constexpr const char* KEY_HERO_SELECTED = "hero-selected";
  static constexpr const char* KEY_HERO_OPEN = "hero-opened-";
  static constexpr const char* KEY_PET_SELECTED = "pet-selected";
  static constexpr const char* KEY_PET_OPEN = "pet-opened-";
  static constexpr const char* KEY_PET_WATCH_ADS = "watch-ads-pet-";
};

// Store keys composed from a hero's name or a pet's number, with no separator.
namespace Keys {
inline std::string HeroOpen(HeroType h) { return Const::KEY_HERO_OPEN + ToString(h); }
inline std::string HeroAds(HeroType h) { return "hero-ads-" + ToString(h); }
inline std::string PetOpen(int pet) { return Const::KEY_PET_OPEN + std::to_string(pet); }
inline std::string PetWatchAds(int pet) { return Const::KEY_PET_WATCH_ADS + std::to_string(pet); }
inline std::string PetOpen(PetTypes p) { return PetOpen(static_cast<int>(p)); }
inline std::string PetWatchAds(PetTypes p) { return PetWatchAds(static_cast<int>(p)); }

// The skeleton skin a hero wears: "Skin" + (n + 2) for hero n >= 1; the
// default hero has none (it wears a randomly coloured default figure).
inline std::string SkinName(HeroType h) {
  int n = static_cast<int>(h);
  return n >= 1 ? "Skin" + std::to_string(n + 2) : std::string();
}
}  // namespace Keys
