// The records the operators tune the game with, one per remote-configuration
// key. Each is read from a JSON object by member name (a missing member reads
// as 0 or false); `id` is carried by every record and read by no behaviour.
// Kept together because they are a set: each is a handful of plain fields.
#pragma once

struct AdConfig {
  int id = 0;
  int level_start_show = 0;  // lowest stored level that shows interstitials
  int capping_time = 0;      // seconds between interstitials

  template <class V> void Fields(V& v) {
    v("id", id);
    v("level_start_show", level_start_show);
    v("capping_time", capping_time);
  }
};

struct OpenAdConfig {
  int id = 0;
  int capping_time = 0;  // seconds away from the app before an app-open advert
  bool on = false;

  template <class V> void Fields(V& v) {
    v("id", id);
    v("capping_time", capping_time);
    v("on", on);
  }
};

struct RateCf {
  int id = 0;
  int level_show = 0;
  bool on = false;

  template <class V> void Fields(V& v) {
    v("id", id);
    v("level_show", level_show);
    v("on", on);
  }
};

// An on/off switch: the connectivity gate, and the daily bonus's hero and pet days.
struct WifiCf {
  int id = 0;
  bool on = false;

  template <class V> void Fields(V& v) {
    v("id", id);
    v("on", on);
  }
};

// The loading curtain, in seconds.
struct LoadingCf {
  int id = 0;
  float fade_in_time = 0;
  float delay_time = 0;
  float fade_out_time = 0;

  template <class V> void Fields(V& v) {
    v("id", id);
    v("fade_in_time", fade_in_time);
    v("delay_time", delay_time);
    v("fade_out_time", fade_out_time);
  }
};

struct LevelCf {
  int id = 0;
  bool swap_level = false;    // the level scene rule's alternative order
  bool active_melon = false;  // the melon switch

  template <class V> void Fields(V& v) {
    v("id", id);
    v("swap_level", swap_level);
    v("active_melon", active_melon);
  }
};

struct RewardCf {
  int id = 0;
  int capping_level = 0;  // the best-prize panel's period, in levels
  bool turn_prize = false;
  int total_skin = 0;

  template <class V> void Fields(V& v) {
    v("id", id);
    v("capping_level", capping_level);
    v("turn_prize", turn_prize);
    v("total_skin", total_skin);
  }
};
