/*
 * Plans random reminders for the coming days and hands them to the notification service. Start
 * obtains the service, asks for permission if needed and registers the channel before anything is
 * sent to it. Plan then picks table entries and times, and OnFireNotify sends one notification for
 * each result. Plan takes its clock and random source as arguments, so its result depends only on
 * what it is given.
 */
#include "game/services/NotifyCtrl.h"

#include <algorithm>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

void NotifyCtrl::Reflect(ClassBuilder<NotifyCtrl>& b) {
  b.Field("_listTitles", &NotifyCtrl::_listTitles)
      .Field("_listDescription", &NotifyCtrl::_listDescription)
      .Field("_hour", &NotifyCtrl::_hour);
}

DateTime NotifyCtrl::RandomDatetime(const DateTime& now, int day, int hour, const Draw& draw) {
  // From the date, not from now plus whole days: a start at 23:30 still gives
  // tomorrow's 17 h as the first reminder, and the calendar rolls months and
  // years over.
  const DateTime date = now.Date().AddDays(day);
  // Only the minute is random. From 31 January with day 1, hour 17 and a draw of 42, the result is
  // 1 February, 17:42:00.
  return DateTime(date.Year(), date.Month(), date.Day(), hour, draw(0, 59), 0);
}

std::vector<NotifyCtrl::Planned> NotifyCtrl::Plan(const DateTime& now, int entries, const Draw& draw) {
  std::vector<Planned> plan;
  const bool afternoon = entries > 0;
  // Entries up to kLastAfternoonEntry belong to the afternoon and the later ones to the evening,
  // so the evening slot needs at least one entry past that index.
  const bool evening = entries > kLastAfternoonEntry + 1;
  // Caps the draw at the last existing entry when the table is short. With no entries this is -1,
  // but the afternoon flag is then false and it goes unused.
  const int lastAfternoon = std::min(kLastAfternoonEntry, entries - 1);
  // Starts at 1, so nothing is planned for today.
  for (int d = 1; d <= kDays; ++d) {
    if (afternoon) {
      const int i = draw(0, lastAfternoon);
      plan.push_back({i, RandomDatetime(now, d, kAfternoonHour, draw)});
    }
    if (evening) {
      const int j = draw(kLastAfternoonEntry + 1, entries - 1);
      plan.push_back({j, RandomDatetime(now, d, kEveningHour, draw)});
    }
  }
  return plan;
}

void NotifyCtrl::Start() {
  NotificationService* service = NotificationService::Current();
  if (!service) return;
  if (!service->HasPermission(kPostNotificationsPermission)) service->RequestPermission(kPostNotificationsPermission);
  service->RegisterChannel({kChannelId, kChannelName, kChannelDescription, NotificationImportance::High});

  // Title i goes with text i: a table whose lists differ in length is used up
  // to the shorter one.
  const int entries = static_cast<int>(std::min(_listTitles.size(), _listDescription.size()));
  if (_listTitles.size() != _listDescription.size() || entries <= kLastAfternoonEntry + 1)
    Debug::LogWarning("NotifyCtrl on '" + gameObject()->name() + "': " + std::to_string(_listTitles.size()) +
                      " titles and " + std::to_string(_listDescription.size()) +
                      " texts; both slots need at least " + std::to_string(kLastAfternoonEntry + 2) + " pairs");

  const Draw draw = [](int a, int b) { return Random::Range(a, b); };
  // Entries drawn by Plan stay below the shorter list's length, so one index is valid in both
  // lists.
  for (const Planned& p : Plan(DateTime::Now(), entries, draw))
    OnFireNotify(_listTitles[p.entry], _listDescription[p.entry], p.fireTime);
}

void NotifyCtrl::OnFireNotify(const std::string& title, const std::string& description, const DateTime& time) {
  NotificationService* service = NotificationService::Current();
  if (!service) return;
  LocalNotification n;
  n.title = title;
  n.text = description;
  n.fireTime = time;
  n.showInForeground = true;
  service->SendNotification(n, kChannelId);
}
