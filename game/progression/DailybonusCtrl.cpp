/*
 * Start loads the streak index and compares the stored claim date with today to decide whether the
 * current day is shown as claimable or as waiting. Each day item is handed a callback that leads
 * back to OnNextDay, which advances and stores both values. OnEnable repeats the due check only
 * after Start has run, so a panel reopened on a later day offers its reward. Opening hides the
 * advert banner, and OnDisableMe brings it back as the panel goes inactive.
 */
#include "game/progression/DailybonusCtrl.h"

#include <string>

#include "game/progression/DailyItem.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

void DailybonusCtrl::Reflect(ClassBuilder<DailybonusCtrl>& b) {
  b.Field("_listDaily", &DailybonusCtrl::_listDaily)
      .Field("_notice", &DailybonusCtrl::_notice)
      .Operation("OnClickHide", &DailybonusCtrl::OnClickHide)
      .Operation("OnDisableMe", &DailybonusCtrl::OnDisableMe)
      .Operation("OnNextDay", &DailybonusCtrl::OnNextDay);
}

int DailybonusCtrl::DaysSinceLastClaim() {
  const std::string stored = PlayerPrefs::GetString(kKeyDayReceived, "");
  if (stored.empty()) return 1;
  DateTime last;
  if (!DateTime::TryParse(stored, last)) {
    // Written under another culture: better a claim too many than a streak stuck.
    Debug::LogWarning("DailybonusCtrl: \"" + std::string(kKeyDayReceived) + "\" holds '" + stored +
                      "', not a date of culture " + Culture::Current().Name() + "; a claim counts as due");
    return 1;
  }
  // The cast drops fractions: a claim stored yesterday gives 86400 / 86400 = 1, one stored today
  // gives 0.
  return static_cast<int>(DateTime::Today().TotalSecondsSince(last) / 86400);
}

void DailybonusCtrl::Start() {
  if (!_myAnim) _myAnim = gameObject()->GetComponent<Animator>();
  _dayRentention = PlayerPrefs::GetInt(kKeyDayRentention, 0);
  const std::string stored = PlayerPrefs::GetString(kKeyDayReceived, "");
  if (stored.empty()) {
    // Storing yesterday makes the difference 1, so the first day stays due until OnNextDay writes
    // today's date.
    PlayerPrefs::SetString(kKeyDayReceived, DateTime::Today().AddDays(-1).ToString());
    // The streak's own index: 0 on a first start, and never a second claim of
    // an old day if the date alone went missing.
    OnActiveReward(_dayRentention);
  } else if (DaysSinceLastClaim() <= 0) {
    ShowLooks(_dayRentention, false);
  } else {
    OnActiveReward(_dayRentention);
  }
  _started = true;
  // The items' callbacks hold a Ref instead of a bare pointer, so one that finds the panel gone
  // does nothing.
  Ref<DailybonusCtrl> self(this);
  for (Ref<DailyItem>& item : _listDaily)
    if (DailyItem* it = item.get())
      it->OnSetNext([self] {
        if (DailybonusCtrl* panel = self.get()) panel->OnNextDay();
      });
}

void DailybonusCtrl::ShowLooks(int n, bool claimable) {
  _claimableShown = claimable;
  const int count = static_cast<int>(_listDaily.size());
  for (int i = 0; i < count; ++i) {
    DailyItem* item = _listDaily[i].get();
    if (!item) continue;
    // With n = 2, items 0 and 1 are cleared, item 2 gets the active or the next look and the rest
    // are disabled. Once n reaches the list size, no item is left to claim.
    if (i < n) item->OnClearReward();
    else if (i > n) item->OnDisableReward();
    else if (claimable) item->OnActiveReward();
    else item->OnNextReward();
  }
}

void DailybonusCtrl::OnActiveReward(int n) {
  ShowLooks(n, true);
  Analytics::TrackEvent(AttributionKey::DailyClaimable, {{EventCatalogue::CB_DAY, std::to_string(n)}});
}

// Claiming day 2 stores 3, gives item 3 the next look and logs day 2, hence the minus one at the
// end. Past the last item only the look is skipped; both values are still stored.
void DailybonusCtrl::OnNextDay() {
  _claimableShown = false;
  ++_dayRentention;
  PlayerPrefs::SetInt(kKeyDayRentention, _dayRentention);
  if (_dayRentention < static_cast<int>(_listDaily.size()))
    if (DailyItem* next = _listDaily[_dayRentention].get()) next->OnNextReward();
  PlayerPrefs::SetString(kKeyDayReceived, DateTime::Today().ToString());
  if (GameObject* n = _notice.get()) n->SetActive(false);
  Analytics::LogEvent(EventCatalogue::DAILY_REWARD, {{EventCatalogue::P_DAY, _dayRentention - 1}});
}

void DailybonusCtrl::OnEnable() {
  if (!_myAnim) _myAnim = gameObject()->GetComponent<Animator>();
  if (Animator* a = _myAnim.get()) a->Play("daily-show");
  // Opened again after midnight in the same run: the new day is claimable, as
  // the menu's dot already says.
  if (_started && !_claimableShown && DaysSinceLastClaim() > 0) OnActiveReward(_dayRentention);
  if (AdsManager* ads = AdsManager::Instance) ads->OnHideBanner();
  Analytics::TrackEvent(AttributionKey::DailyOpen);
}

void DailybonusCtrl::OnClickHide() {
  if (Animator* a = _myAnim.get()) a->Play("daily-hide");
  else OnDisableMe();  // no animation to wait for
}

void DailybonusCtrl::OnDisableMe() {
  if (AdsManager* ads = AdsManager::Instance) ads->OnShowBanner();
  gameObject()->SetActive(false);
}
