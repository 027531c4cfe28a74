/*
 * Turns attribution keys into the names their tokens are stored under, and play-time, interstitial
 * and banner counts into keys. The count lookups return nullopt for a number without an event, so
 * a caller has to test the result before using it as a key. The names reach the settings lookup
 * through Analytics, so a name changed here alone no longer finds its token and the event is
 * skipped with a warning.
 */
#include "game/services/EventCatalogue.h"

const char* EventCatalogue::TokenKey(AttributionKey key) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // key added without a name.
  switch (key) {
    case AttributionKey::LevelStart: return "level_start";
    case AttributionKey::MenuGo: return "menu_go";
    case AttributionKey::ClaimX2: return "claim_x2";
    case AttributionKey::SkipLevel: return "skip_level";
    case AttributionKey::ClaimLevelHero: return "claim_level_hero";
    case AttributionKey::LevelComplete: return "level_complete";
    case AttributionKey::LevelFailed: return "level_failed";
    case AttributionKey::TrySkin: return "try_skin";
    case AttributionKey::TutorialComplete: return "tutorial_complete";
    case AttributionKey::ChickenRider: return "chicken_rider";
    case AttributionKey::HeroSelected: return "hero_selected";
    case AttributionKey::PetSelected: return "pet_selected";
    case AttributionKey::BandUpgrade: return "band_upgrade";
    case AttributionKey::RouletteOpen: return "roulette_open";
    case AttributionKey::SpinFree: return "spin_free";
    case AttributionKey::SpinAds: return "spin_ads";
    case AttributionKey::DailyOpen: return "daily_open";
    case AttributionKey::DailyClaimable: return "daily_claimable";
    case AttributionKey::SettingsOpen: return "settings_open";
    case AttributionKey::PlayTime3: return "play_3_minutes";
    case AttributionKey::PlayTime5: return "play_5_minutes";
    case AttributionKey::PlayTime10: return "play_10_minutes";
    case AttributionKey::PlayTime15: return "play_15_minutes";
    case AttributionKey::PlayTime20: return "play_20_minutes";
    case AttributionKey::PlayTime30: return "play_30_minutes";
    case AttributionKey::Interstitial1: return "interstitial_1";
    case AttributionKey::Interstitial2: return "interstitial_2";
    case AttributionKey::Interstitial3: return "interstitial_3";
    case AttributionKey::Interstitial4: return "interstitial_4";
    case AttributionKey::Interstitial5: return "interstitial_5";
    case AttributionKey::Banner1: return "banner_1";
    case AttributionKey::Banner5: return "banner_5";
    case AttributionKey::Banner10: return "banner_10";
    case AttributionKey::PaidImpression: return "paid_impression";
  }
  // Reached when an integer outside the enumerators was cast to the key type; callers still get a
  // valid string pointer, not null.
  return "";
}

// Matches exact minutes only: 10 gives PlayTime10, 11 gives nullopt. Keep the cases in step with
// PLAY_TIME_MINUTES.
std::optional<AttributionKey> EventCatalogue::PlayTimeKey(int minutes) {
  switch (minutes) {
    case 3: return AttributionKey::PlayTime3;
    case 5: return AttributionKey::PlayTime5;
    case 10: return AttributionKey::PlayTime10;
    case 15: return AttributionKey::PlayTime15;
    case 20: return AttributionKey::PlayTime20;
    case 30: return AttributionKey::PlayTime30;
    default: return std::nullopt;
  }
}

std::optional<AttributionKey> EventCatalogue::InterstitialKey(int n) {
  if (n < 1 || n > 5) return std::nullopt;
  // Needs the five interstitial enumerators to stay adjacent and in order: n = 3 adds 2 to
  // Interstitial1 and lands on Interstitial3.
  return static_cast<AttributionKey>(static_cast<int>(AttributionKey::Interstitial1) + n - 1);
}

std::optional<AttributionKey> EventCatalogue::BannerKey(int n) {
  // The lower bound of 15 leaves 5 and 10 to their own keys and keeps out 0, which is also
  // divisible by 5. So 15 and 20 give Banner1, while 12 gives nullopt.
  if (n == 1 || (n >= 15 && n % 5 == 0)) return AttributionKey::Banner1;
  if (n == 5) return AttributionKey::Banner5;
  if (n == 10) return AttributionKey::Banner10;
  return std::nullopt;
}
