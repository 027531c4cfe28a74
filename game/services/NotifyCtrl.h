// NotifyCtrl: schedules the reminder notifications that bring players back.
// Each time it starts it asks for the permission to post (without waiting for
// the answer), registers the game's channel and schedules two reminders a day
// for the next nine days: one between 17:00 and 17:59 and one between 21:00 and
// 21:59 local time, each a title and text drawn from its slot's part of the
// table. Today gets none. Earlier schedules are kept, as the service keeps them.
// The table is content (content/prefabs/Notifications.json).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/notifications.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/registry.h"

class NotifyCtrl : public Behaviour {
 public:
  static constexpr const char* kChannelId = "channel_zandrik";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  // Entries 0 to 12 of the table serve the 17 h slot, 13 to the end the 21 h slot.
  static constexpr int kLastAfternoonEntry = 12;
  static constexpr int kAfternoonHour = 17;
  static constexpr int kEveningHour = 21;
  static constexpr int kDays = 9;

  // One reminder of a start's schedule: the table entry and its fire time.
  struct Planned {
    int entry = 0;
    DateTime fireTime;
  };
  // Draws an integer from a to b, both ends included.
  using Draw = std::function<int(int, int)>;

  static void Reflect(ClassBuilder<NotifyCtrl>& b);

  void Start() override;

  // Schedules one notification with that title, text and local fire time on the
  // game's channel, shown also while the game is in the foreground.
  void OnFireNotify(const std::string& title, const std::string& description, const DateTime& time);

  // The schedule of a start at `now` over a table of `entries` rows: for each
  // day d from 1 to 9, an entry of 0..12 at d days after today at 17 h, then an
  // entry of 13..entries-1 at 21 h, each at a drawn minute and 0 seconds. A
  // table too short for a slot leaves that slot out.
  static std::vector<Planned> Plan(const DateTime& now, int entries, const Draw& draw);
  // `day` days after the date of `now`, at `hour` hours, a drawn minute (0 to
  // 59) and 0 seconds.
  static DateTime RandomDatetime(const DateTime& now, int day, int hour, const Draw& draw);

  const std::vector<std::string>& titles() const { return _listTitles; }
  const std::vector<std::string>& descriptions() const { return _listDescription; }

 private:
  std::vector<std::string> _listTitles;
  std::vector<std::string> _listDescription;
  // The slot hour of each entry, as authored; the slots come from the index ranges.
  std::vector<int> _hour;
};
