// The local-notification service built into the game: permissions, channels
// and the schedule live in the persistent store (one entry, kStoreKey), so what
// a start scheduled is still there at the next. While the game runs, a
// notification whose time has come is shown as a banner over the game when it
// asked to be shown in the foreground and the permission was granted; those
// that came due while the game was closed are dropped at the next start, as a
// device would have delivered them. `zandrik notifications` lists the schedule.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/services/ServiceSettings.h"
#include "platform/notifications.h"
#include "platform/runtime/object.h"

class GameObject;
class PrefsStore;
class World;

class EmbeddedNotifications final : public NotificationService, public EngineSystem {
 public:
  static constexpr const char* kStoreKey = "zk.notifications";
  // The prefab of the banner (content/prefabs/), and how long it stays.
  static constexpr const char* kBannerPrefab = "Services/NotificationBanner";
  static constexpr double kBannerSeconds = 4.0;

  // The desktop has no permission dialog: the settings give the answer.
  using Settings = NotificationSettings;

  enum class Permission { NotAsked, Asked, Granted, Denied };

  struct Scheduled {
    int id = 0;
    std::string channel;
    LocalNotification notification;
  };

  // Everything the service keeps, as stored.
  struct State {
    std::map<std::string, Permission> permissions;
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;  // soonest first; equal times in the order sent
    int nextId = 1;
  };

  using Clock = std::function<DateTime()>;

  // Reads the stored state from PlayerPrefs' store and drops what came due
  // while the game was closed. Installs itself as the current service while it
  // lives; with a world it joins the frame.
  explicit EmbeddedNotifications(Settings settings, World* world = nullptr, Clock clock = &DateTime::Now);
  ~EmbeddedNotifications() override;
  EmbeddedNotifications(const EmbeddedNotifications&) = delete;
  EmbeddedNotifications& operator=(const EmbeddedNotifications&) = delete;

  bool HasPermission(std::string_view permission) const override;
  void RequestPermission(std::string_view permission) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, std::string_view channelId) override;

  // Answers permission requests (a frame after they were made) and shows what
  // has come due.
  void OnFrameStart() override;

  const State& state() const { return _state; }
  // The banner on screen, if any.
  GameObject* banner() const;

  // The state held by `store`; nothing (with the reason) when the entry is
  // there but cannot be read. An absent entry is an empty state.
  static std::optional<State> Read(const PrefsStore& store, std::string* problem = nullptr);
  static std::string Write(const State& state);
  static const char* PermissionName(Permission p);
  static const char* ImportanceName(NotificationImportance i);

 private:
  void Save();
  void Deliver(const Scheduled& s);
  void ShowBanner(const LocalNotification& n);

  Settings _settings;
  World* _world = nullptr;
  Clock _clock;
  State _state;
  bool _unsavedWarned = false;  // the last save failed and was said
  NotificationService* _previous = nullptr;
  std::vector<std::string> _pendingRequests;
  Ref<GameObject> _banner;
  double _bannerUntil = 0;
};
