// DailybonusCtrl: the daily bonus panel. Each calendar day on which the game is
// opened the next unclaimed day of the row can be claimed once; the streak
// never resets (a missed day only delays the next one). The state is two
// stored values: the days claimed ("day-rentention") and the date of the last
// claim ("day-received"), both read through the game's one clock.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;
class Animator;
class DailyItem;
class GameObject;

class DailybonusCtrl : public Behaviour {
 public:
  static constexpr const char* kKeyDayRentention = "day-rentention";
  static constexpr const char* kKeyDayReceived = "day-received";

  static void Reflect(ClassBuilder<DailybonusCtrl>& b);

  void Start() override;
  void OnEnable() override;

  void OnClickHide();
  // The end of the hide animation.
  void OnDisableMe();
  // Days before n claimed, day n claimable, later days later.
  void OnActiveReward(int n);
  // A day was claimed: the streak moves on and today is stored.
  void OnNextDay();

  // Whole days from the last claim to today (0 or less: claimed today, or a
  // clock set back). Absent or unreadable: 1, a claim is due.
  static int DaysSinceLastClaim();

  int dayRentention() const { return _dayRentention; }

 private:
  // Days before n claimed, day n claimable (or tomorrow's), later days later.
  void ShowLooks(int n, bool claimable);

  std::vector<Ref<DailyItem>> _listDaily;
  Ref<GameObject> _notice;
  Ref<Animator> _myAnim;
  int _dayRentention = 0;
  bool _started = false;
  bool _claimableShown = false;
};
