// Local notifications: reminders the device's notification service shows at a
// set local time, also while the game is closed. The game asks for the
// permission to post, registers a channel and schedules notifications on it;
// the service delivers them later, outside the game. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/datetime.h"

// The runtime permission a notification needs on recent Android versions.
inline constexpr const char* kPostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

// How insistently a channel's notifications show (the service's levels 0 to 4).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

// A channel groups notifications the player can mute together. Any property not
// set keeps the service's default.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

// One scheduled notification. No icon, group or badge: the service's defaults.
struct LocalNotification {
  std::string title;
  std::string text;
  // Local date and time it fires at.
  DateTime fireTime;
  // Shown as well while the game is in the foreground.
  bool showInForeground = false;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // The installed service, or null: callers skip the call then.
  static NotificationService* Current() { return _current; }

  virtual bool HasPermission(std::string_view permission) const = 0;
  // Asks the player; returns at once, the answer comes later (HasPermission then
  // tells it). Asking again after an answer changes nothing.
  virtual void RequestPermission(std::string_view permission) = 0;
  // Registering a channel that exists updates its name, description and importance.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules `notification` on the channel; earlier ones are kept. Returns the
  // identifier the service gave it, or -1 when it was refused (an unknown
  // channel, logged). Without the permission the service takes it but never
  // shows it.
  virtual int SendNotification(const LocalNotification& notification, std::string_view channelId) = 0;

 protected:
  static void SetCurrent(NotificationService* service) { _current = service; }

 private:
  static inline NotificationService* _current = nullptr;
};
