/*
 * Prints a data folder's stored notification schedule as plain text. The store is opened,
 * EmbeddedNotifications decodes the schedule from it, and permissions, channels and scheduled
 * entries are written in that order. Failures go to err with status 1, while a folder without a
 * store counts as an empty schedule.
 */
#include "app/NotificationsCommand.h"

#include <filesystem>
#include <ostream>

#include "engine/services/EmbeddedNotifications.h"
#include "engine/store/SqlitePrefsStore.h"
#include "platform/runtime/datetime.h"

namespace {
// One line per notification: breaks and tabs inside a text are shown escaped.
std::string OneLine(const std::string& text) {
  std::string out;
  // Backslashes pass through unchanged, so the result is for reading, not for turning back into
  // the stored text.
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string TimeLeft(const DateTime& now, const DateTime& fire) {
  // Each unit is cut down, not rounded: 93784 s gives 1563 min, 26 h and 1 d, printed as "in 1 d 2
  // h 3 min". With 59 s left it reads "in 0 h 0 min"; "due" starts at zero.
  const int64_t seconds = fire.TotalSecondsSince(now);
  if (seconds <= 0) return "due";
  const int64_t minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
  std::string out = "in ";
  if (days > 0) out += std::to_string(days) + " d ";
  return out + std::to_string(hours % 24) + " h " + std::to_string(minutes % 60) + " min";
}
}  // namespace

int RunNotificationsCommand(const std::string& dataDir, std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = std::filesystem::path(dataDir) / SqlitePrefsStore::kFileName;
  std::error_code ec;
  // Asked before Open, so that a missing store ends with status 0 and not as a store that cannot
  // be opened.
  if (!std::filesystem::exists(file, ec)) {
    out << "nothing scheduled: no store in " << (dataDir.empty() ? "." : dataDir) << "\n";
    return 0;
  }
  std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(dataDir);
  if (!store) {
    err << "notifications: cannot open the store in " << dataDir << "\n";
    return 1;
  }
  std::string problem;
  const auto state = EmbeddedNotifications::Read(*store, &problem);
  if (!state) {
    err << "notifications: the stored schedule (" << EmbeddedNotifications::kStoreKey
        << ") cannot be read: " << problem << "\n";
    return 1;
  }
  for (const auto& [permission, answer] : state->permissions)
    out << "permission " << permission << ": " << EmbeddedNotifications::PermissionName(answer) << "\n";
  for (const NotificationChannel& c : state->channels)
    out << "channel " << c.id << " \"" << OneLine(c.name) << "\": " << OneLine(c.description) << " (importance "
        << EmbeddedNotifications::ImportanceName(c.importance) << ")\n";
  // Read once, so that the time left on every line counts from the same moment.
  const DateTime now = DateTime::Now();
  out << state->scheduled.size() << " scheduled (dates in " << Culture::Current().Name() << "):\n";
  // Entries come out in the order of state->scheduled; nothing is sorted here.
  for (const auto& s : state->scheduled) {
    const LocalNotification& n = s.notification;
    out << "  #" << s.id << "\t" << n.fireTime.ToString() << "\t" << TimeLeft(now, n.fireTime) << "\t" << s.channel
        << "\t" << OneLine(n.title) << " | " << OneLine(n.text) << (n.showInForeground ? "" : "\t(not in foreground)")
        << "\n";
  }
  return 0;
}
