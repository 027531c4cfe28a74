/*
 * Holds the lookup side of the event catalogue: which key belongs to a trigger count, which
 * settings name belongs to a key, and which parameters each event carries. Game code turns a count
 * into an AttributionKey, and TokenKey turns that into the name its token is stored under. The two
 * tables are built once on first use and never change, so references and pointers to their rows
 * stay valid for the rest of the run. Several functions rely on the order of the AttributionKey
 * enumerators, so reordering them affects the code here.
 */
#include "game/services/EventCatalogue.h"

// These names must match the keys in the settings file, since a key without a token there is
// skipped with a warning. They are also copied into the attribution table as tokenKey.
const char* EventCatalogue::TokenKey(AttributionKey key) {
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
  // Reached only by a value outside the enumerators, since each of them returns above. Leaving out
  // a default label lets a compiler warn about a new key with no case.
  return "";
}

// Matches exact minutes only: 10 gives PlayTime10, while 11 gives nothing. A caller has to ask at
// the milestone itself, not at some point after it.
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

// Computes the key by offset instead of a switch: n = 3 gives Interstitial1 + 2, which is
// Interstitial3. This holds only while the five enumerators stay adjacent and in order; the range
// check keeps the cast from reaching the banner keys that follow.
std::optional<AttributionKey> EventCatalogue::InterstitialKey(int n) {
  if (n < 1 || n > 5) return std::nullopt;
  return static_cast<AttributionKey>(static_cast<int>(AttributionKey::Interstitial1) + n - 1);
}

// Counts 5 and 10 have keys of their own, so the shared rule starts at 15: 15 and 20 give Banner1,
// while 12 gives nothing. Zero and negative counts give nothing either.
std::optional<AttributionKey> EventCatalogue::BannerKey(int n) {
  if (n == 1 || (n >= 15 && n % 5 == 0)) return AttributionKey::Banner1;
  if (n == 5) return AttributionKey::Banner5;
  if (n == 10) return AttributionKey::Banner10;
  return std::nullopt;
}

// ---------------------------------------------------------------- the tables

namespace {
using E = EventCatalogue;
// The order is the one in which OnRevenuePaid logs them, shared by the paid events of all four
// advert kinds.
constexpr std::string_view kPaidParameters[] = {E::P_ADUNITID, E::P_VALUE, E::P_PRECISION, E::P_CURRENCY, E::P_NETWORK};
// Returns a fresh vector because each table row owns its parameter list.
std::vector<std::string_view> PaidParameters() { return {std::begin(kPaidParameters), std::end(kPaidParameters)}; }
}  // namespace

// Each row gives a name, whether that name is a numbered prefix, the parameters in logging order,
// and the parameter sent as a number, if there is one. An event added or changed where it is
// logged needs its row changed here too, or FindAnalytics will not describe it correctly.
const std::vector<AnalyticsEventSpec>& EventCatalogue::AnalyticsEvents() {
  // A function-local static is initialised once, even when threads race to the first call. The
  // string views point at string literals, so they never dangle.
  static const std::vector<AnalyticsEventSpec> table = {
      {LEVEL_START, false, {P_LEVEL}, {}},
      {LEVEL_COMPLETE, false, {P_LEVEL}, {}},
      {LEVEL_FAILED, false, {P_LEVEL, P_PLATFORM}, {}},
      {RESTART_LEVEL, false, {}, {}},
      {GO_TO_HOME, false, {P_LEVEL, P_SCENE}, {}},
      {"Level_Up_", true, {}, {}},
      {TUTO_COMPLETED, false, {}, {}},
      {HERO_SELECTED, false, {P_HERO}, {}},
      {UNLOCK_HERO, false, {P_HERO}, {}},
      {SELECT_PET, false, {P_PET}, {}},
      {UNLOCK_PET, false, {P_PET}, {}},
      {UNLOCK_BAND, false, {P_COLOR, P_STEP}, {}},
      {DAILY_REWARD, false, {P_DAY}, {}},
      {"D0_3_Minutes", false, {}, {}},
      {"D0_5_Minutes", false, {}, {}},
      {"D0_10_Minutes", false, {}, {}},
      {"D0_15_Minutes", false, {}, {}},
      {"D0_20_Minutes", false, {}, {}},
      {"D0_30_Minutes", false, {}, {}},
      {ADS_INTER_REQUEST, false, {}, {}},
      {ADS_INTER_SHOW, false, {}, {}},
      {ADS_INTER_FAILED, false, {P_CODE}, {}},
      {ADS_INTER_COMPLETE, false, {}, {}},
      {ADS_REWARD_REQUEST, false, {}, {}},
      {ADS_REWARD_SHOW, false, {P_TYPE_ADS}, {}},
      {ADS_REWARD_FAILED, false, {P_CODE}, {}},
      {ADS_REWARD_DISPLAY_FAILED, false, {P_CODE}, {}},
      {ADS_REWARD_COMPLETE, false, {}, {}},
      {ADS_BANNER_REQUEST_FAILED, false, {P_CODE}, {}},
      {ADS_OPEN_SHOW, false, {}, {}},
      {ADS_OPEN_REQUEST, false, {}, {}},
      {"intertitial_", true, {}, {}},
      {"Rewarded_", true, {}, {}},
      {"banner_", true, {}, {}},
      {PAID_AD_IMPRESSION_INTERSTITIAL, false, PaidParameters(), {}},
      {PAID_AD_IMPRESSION_VIDEO, false, PaidParameters(), {}},
      {PAID_AD_IMPRESSION_BANNER, false, PaidParameters(), {}},
      {PAID_AD_IMPRESSION_APP_OPEN, false, PaidParameters(), {}},
      {AD_IMPRESSION, false, {P_AD_PLATFORM, P_AD_SOURCE, P_AD_UNIT_NAME, P_AD_FORMAT, P_VALUE, P_CURRENCY}, P_VALUE},
  };
  return table;
}

const std::vector<AttributionEventSpec>& EventCatalogue::AttributionEvents() {
  static const std::vector<AttributionEventSpec> table = [] {
    std::vector<AttributionEventSpec> rows;
    // Walks the enum by value, so row i describes the key whose value is i. Attribution depends on
    // that, and the count depends on PaidImpression staying the last enumerator.
    for (int i = 0; i < kAttributionKeyCount; ++i) {
      const auto key = static_cast<AttributionKey>(i);
      std::vector<std::string_view> params;
      switch (key) {
        case AttributionKey::LevelStart:
        case AttributionKey::MenuGo:
        case AttributionKey::ClaimX2:
        case AttributionKey::SkipLevel:
        case AttributionKey::LevelComplete:
        case AttributionKey::LevelFailed: params = {CB_LEVEL}; break;
        case AttributionKey::ClaimLevelHero:
        case AttributionKey::TrySkin: params = {CB_LEVEL, CB_TYPE}; break;
        case AttributionKey::HeroSelected:
        case AttributionKey::PetSelected: params = {CB_TYPE}; break;
        case AttributionKey::DailyClaimable: params = {CB_DAY}; break;
        // The banner's revenue travels as "value", the others' as "revenue".
        case AttributionKey::PaidImpression: params = {CB_LEVEL, "revenue|value", CB_AD_FORMAT, CB_CURRENCY}; break;
        // The remaining keys, such as SpinFree and the milestones, carry no callback parameters. A
        // new key also lands here unless it gets a case of its own.
        default: break;
      }
      rows.push_back({key, TokenKey(key), std::move(params)});
    }
    return rows;
  }();
  return table;
}

// The result points into the static table, so the caller must not free it. Null means that no row
// fits.
const AnalyticsEventSpec* EventCatalogue::FindAnalytics(std::string_view name) {
  const auto& table = AnalyticsEvents();
  // Numbered rows are left out of the exact pass, so a bare prefix such as "Level_Up_" is not
  // taken for an event.
  for (const AnalyticsEventSpec& row : table)
    if (!row.numbered && row.name == name) return &row;
  for (const AnalyticsEventSpec& row : table) {
    // The name must be longer than the prefix, which guarantees at least one character after it.
    // For "Level_Up_12" the rest is "12" and the row matches; "Level_Up_x" is refused by the digit
    // check.
    if (!row.numbered || name.size() <= row.name.size() || name.substr(0, row.name.size()) != row.name) continue;
    const std::string_view digits = name.substr(row.name.size());
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) return &row;
  }
  return nullptr;
}

// Indexes directly with no bounds check, so the key must be a real enumerator.
const AttributionEventSpec& EventCatalogue::Attribution(AttributionKey key) {
  return AttributionEvents()[static_cast<size_t>(key)];
}
