// The analytics and attribution event catalogue: every analytics event and
// parameter name the game reports, spelled exactly as the operators' reports
// expect (including the odd ones), and the key of every attribution event,
// under which content/settings/services.json holds its token.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One attribution event per trigger. Tokens are settings, looked up by key.
enum class AttributionKey {
  LevelStart,        // play begins in a level (with "level_start")
  MenuGo,            // go button in the menu
  ClaimX2,           // x2 claim pressed
  SkipLevel,         // skip pressed
  ClaimLevelHero,    // level-offer hero claimed
  LevelComplete,     // level completed
  LevelFailed,       // level failed (with "level_failed")
  TrySkin,           // try-skin stand's skin taken
  TutorialComplete,  // tutorial completed
  ChickenRider,      // chicken rider touched
  HeroSelected,      // hero selected in the hero panel
  PetSelected,       // pet selected
  BandUpgrade,       // band upgrade button
  RouletteOpen,      // roulette panel opened
  SpinFree,          // free spin started
  SpinAds,           // spin started after a rewarded advert
  DailyOpen,         // daily bonus panel opened
  DailyClaimable,    // a day's reward made claimable
  SettingsOpen,      // settings panel opened
  PlayTime3, PlayTime5, PlayTime10, PlayTime15, PlayTime20, PlayTime30,  // play-time milestones
  Interstitial1, Interstitial2, Interstitial3, Interstitial4, Interstitial5,  // first run: n-th closed
  Banner1,           // first run: banner load 1, and every multiple of 5 from 15
  Banner5,
  Banner10,
  PaidImpression,    // paid impression of an interstitial, rewarded or banner advert
};
inline constexpr int kAttributionKeyCount = static_cast<int>(AttributionKey::PaidImpression) + 1;

// One analytics event of the catalogue: its name (or, for the numbered
// families such as "Level_Up_" + n, the fixed beginning) and its parameters in
// the order they are logged. `doubleParameter` names the one parameter sent as
// a number rather than text ("value" of "ad_impression"), if any.
struct AnalyticsEventSpec {
  std::string_view name;
  bool numbered = false;  // `name` is a prefix followed by a decimal number
  std::vector<std::string_view> parameters;
  std::string_view doubleParameter;
};

// One attribution event of the catalogue: its key, its settings key (under
// which content/settings/services.json holds the token) and its callback
// parameters in order.
struct AttributionEventSpec {
  AttributionKey key;
  std::string_view tokenKey;
  std::vector<std::string_view> callbackParameters;
};

class EventCatalogue {
 public:
  EventCatalogue() = delete;

  // ---- the tables: every event the game reports, in one place
  static const std::vector<AnalyticsEventSpec>& AnalyticsEvents();
  static const std::vector<AttributionEventSpec>& AttributionEvents();
  // The catalogue row an analytics event named `name` belongs to (exact names
  // first, then the numbered families), or null when the game has no such event.
  static const AnalyticsEventSpec* FindAnalytics(std::string_view name);
  // The row of `key`.
  static const AttributionEventSpec& Attribution(AttributionKey key);
  // The row whose token is `token` under the given settings lookup, or null.
  // `tokenFor` maps a settings key to its token (null when unset).
  template <class TokenFor>
  static const AttributionEventSpec* FindAttributionByToken(std::string_view token, TokenFor&& tokenFor) {
    for (const AttributionEventSpec& row : AttributionEvents()) {
      const std::string* t = tokenFor(row.tokenKey);
      if (t && *t == token) return &row;
    }
    return nullptr;
  }

  // ---- analytics events
  static constexpr const char* LEVEL_START = "level_start";
  static constexpr const char* LEVEL_COMPLETE = "level_complete";
  static constexpr const char* LEVEL_FAILED = "level_failed";
  static constexpr const char* RESTART_LEVEL = "restart_level";
  static constexpr const char* GO_TO_HOME = "go_to_home";
  static constexpr const char* TUTO_COMPLETED = "Tuto_Completed";
  static constexpr const char* HERO_SELECTED = "hero_selected";
  static constexpr const char* UNLOCK_HERO = "unlock_hero";
  static constexpr const char* SELECT_PET = "select_pet";
  static constexpr const char* UNLOCK_PET = "unlock_pet";
  static constexpr const char* UNLOCK_BAND = "unlock_band";
  static constexpr const char* DAILY_REWARD = "Daily_Reward";
  static constexpr const char* ADS_INTER_REQUEST = "ads_inter_request";
  static constexpr const char* ADS_INTER_SHOW = "ads_inter_show";
  static constexpr const char* ADS_INTER_FAILED = "ads_inter_failed";
  static constexpr const char* ADS_INTER_COMPLETE = "ads_inter_complete";
  static constexpr const char* ADS_REWARD_REQUEST = "ads_reward_request";
  static constexpr const char* ADS_REWARD_SHOW = "ads_reward_show";
  static constexpr const char* ADS_REWARD_FAILED = "ads_reward_failed";
  static constexpr const char* ADS_REWARD_DISPLAY_FAILED = "ads_reward_display_failed";
  static constexpr const char* ADS_REWARD_COMPLETE = "ads_reward_complete";
  static constexpr const char* ADS_BANNER_REQUEST_FAILED = "ads_banner_request_failed";
  static constexpr const char* ADS_OPEN_SHOW = "ads_open_show";
  static constexpr const char* ADS_OPEN_REQUEST = "ads_open_request";
  static constexpr const char* PAID_AD_IMPRESSION_INTERSTITIAL = "paid_ad_impression_interstitial";
  static constexpr const char* PAID_AD_IMPRESSION_VIDEO = "paid_ad_impression_video";
  static constexpr const char* PAID_AD_IMPRESSION_BANNER = "paid_ad_impression_banner";
  static constexpr const char* PAID_AD_IMPRESSION_APP_OPEN = "paid_ad_impression_app_open";
  static constexpr const char* AD_IMPRESSION = "ad_impression";

  // "Level_Up_" + number: the number is the stored level + 1.
  static std::string LevelUp(int number) { return "Level_Up_" + std::to_string(number); }
  // First run only. "intertitial_" is the reports' spelling; keep it.
  static std::string Interstitial(int n) { return "intertitial_" + std::to_string(n); }
  static std::string Rewarded(int n) { return "Rewarded_" + std::to_string(n); }
  static std::string Banner(int n) { return "banner_" + std::to_string(n); }
  // The play-time milestones: 3, 5, 10, 15, 20 and 30 minutes ("D0_3_Minutes").
  static constexpr int PLAY_TIME_MINUTES[6] = {3, 5, 10, 15, 20, 30};
  static std::string PlayTime(int minutes) { return "D0_" + std::to_string(minutes) + "_Minutes"; }

  // ---- analytics parameters
  static constexpr const char* P_LEVEL = "level";  // the stored level, zero-based
  static constexpr const char* P_PLATFORM = "platform";
  static constexpr const char* P_SCENE = "scene";  // "Pause" or "end_game"
  static constexpr const char* P_HERO = "hero";
  static constexpr const char* P_PET = "pet";
  static constexpr const char* P_COLOR = "color";
  static constexpr const char* P_STEP = "step";
  static constexpr const char* P_DAY = "Day";
  static constexpr const char* P_CODE = "code";
  static constexpr const char* P_TYPE_ADS = "type_ads";
  static constexpr const char* P_ADUNITID = "adunitid";
  static constexpr const char* P_VALUE = "value";
  static constexpr const char* P_PRECISION = "precision";
  static constexpr const char* P_CURRENCY = "currency";
  static constexpr const char* P_NETWORK = "network";
  static constexpr const char* P_AD_PLATFORM = "ad_platform";
  static constexpr const char* P_AD_SOURCE = "ad_source";
  static constexpr const char* P_AD_UNIT_NAME = "ad_unit_name";
  static constexpr const char* P_AD_FORMAT = "ad_format";
  static constexpr const char* SCENE_PAUSE = "Pause";
  static constexpr const char* SCENE_END_GAME = "end_game";
  static constexpr const char* CURRENCY_USD = "USD";

  // ---- attribution callback parameters
  static constexpr const char* CB_LEVEL = "level";
  static constexpr const char* CB_TYPE = "type";
  static constexpr const char* CB_DAY = "Day";
  static constexpr const char* CB_REVENUE = "revenue";
  static constexpr const char* CB_VALUE = "value";  // the banner's revenue
  static constexpr const char* CB_AD_FORMAT = "ad_format";  // "intertial", "reward" or "banner"
  static constexpr const char* CB_CURRENCY = "currency";

  // The settings key of an attribution event ("level_start", "play_10_minutes").
  static const char* TokenKey(AttributionKey key);
  // The milestone event of `minutes`, if it is one of the six.
  static std::optional<AttributionKey> PlayTimeKey(int minutes);
  // The event of the n-th interstitial closed in the first run (1 to 5).
  static std::optional<AttributionKey> InterstitialKey(int n);
  // The event of the n-th banner load in the first run: 1, 5, 10, and every
  // multiple of 5 from 15 (which shares the first one's token).
  static std::optional<AttributionKey> BannerKey(int n);
};
