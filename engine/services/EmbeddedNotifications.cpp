/*
 * Keeps permissions, channels and scheduled notifications in one State, which is saved as a JSON
 * string in the player prefs after changes and read back on construction. The schedule stays
 * sorted by fire time, so start-up and the frame step need to look only at its front. OnFrameStart
 * drives the rest: it answers waiting permission requests, takes down an expired banner and
 * delivers at most one due notification.
 */
#include "engine/services/EmbeddedNotifications.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/ui/Text.h"

using nlohmann::json;

namespace {

// Fire times are kept in one fixed form, whatever the device's culture: a
// language change must not make the schedule unreadable.
std::string StoredTime(const DateTime& t) {
  // Whole seconds only: a finer part of the fire time does not survive a save and reload.
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
  return out;
}

bool ParseStoredTime(const std::string& text, DateTime& out) {
  int y, mo, d, h, mi, s;
  char tail;
  // Exactly six conversions are wanted. The %c at the end catches trailing text, which would make
  // the count seven.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  // Checked before the DateTime is built, since the pattern alone lets through a month 13 or an
  // hour 25.
  if (!DateTime::IsValid(y, mo, d, h, mi, s)) return false;
  out = DateTime(y, mo, d, h, mi, s);
  return true;
}

// Indexed by the value of Permission, so the order must match the enum. The names are also what is
// stored: renaming one makes Read refuse schedules saved earlier.
constexpr const char* kPermissionNames[] = {"not asked", "asked", "granted", "denied"};

std::optional<EmbeddedNotifications::Permission> PermissionFromName(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kPermissionNames[i]) return static_cast<EmbeddedNotifications::Permission>(i);
  return std::nullopt;
}

void SortSchedule(std::vector<EmbeddedNotifications::Scheduled>& s) {
  // Stable, so notifications with equal fire times keep their stored order, which is the order
  // they were scheduled in.
  std::stable_sort(s.begin(), s.end(), [](const auto& a, const auto& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
}

}  // namespace

const char* EmbeddedNotifications::PermissionName(Permission p) { return kPermissionNames[static_cast<int>(p)]; }

const char* EmbeddedNotifications::ImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::None: return "none";
    case NotificationImportance::Min: return "min";
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "default";
    case NotificationImportance::High: return "high";
  }
  return "default";
}

std::string EmbeddedNotifications::Write(const State& state) {
  json permissions = json::object();
  for (const auto& [name, p] : state.permissions) permissions[name] = PermissionName(p);
  json channels = json::array();
  for (const NotificationChannel& c : state.channels)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description},
                        {"importance", static_cast<int>(c.importance)}});
  json scheduled = json::array();
  for (const Scheduled& s : state.scheduled)
    scheduled.push_back({{"id", s.id}, {"channel", s.channel}, {"title", s.notification.title},
                         {"text", s.notification.text}, {"fire", StoredTime(s.notification.fireTime)},
                         {"foreground", s.notification.showInForeground}});
  json doc = {{"permissions", permissions}, {"channels", channels}, {"scheduled", scheduled}, {"next_id", state.nextId}};
  // Broken UTF-8 in a text is replaced rather than refused: the rest still saves.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<EmbeddedNotifications::State> EmbeddedNotifications::Read(const PrefsStore& store,
                                                                        std::string* problem) {
  State state;
  const std::optional<PrefValue> value = store.Get(kStoreKey);
  // Nothing stored is not a failure: a first run gets an empty state. Only an entry that exists
  // but cannot be understood gives nullopt.
  if (!value) return state;
  auto fail = [&](const std::string& why) -> std::optional<State> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  const std::string* text = std::get_if<std::string>(&*value);
  if (!text) return fail("it is not a string");
  // Parsing is told not to throw; bad text comes back as a discarded value, tested on the next
  // line.
  const json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("it is not a JSON object");
  // Reading is all or nothing. A missing required key or a value of the wrong type throws and ends
  // in the catch below, so no half-read state gets out.
  try {
    // Held in a variable because items() refers to the object it is called on, and a temporary
    // could be gone before the loop runs.
    const json permissions = doc.value("permissions", json::object());
    for (const auto& [name, p] : permissions.items()) {
      const auto parsed = p.is_string() ? PermissionFromName(p.get<std::string>()) : std::nullopt;
      if (!parsed) return fail("permission \"" + name + "\" has no known state");
      state.permissions[name] = *parsed;
    }
    const json channels = doc.value("channels", json::array());
    for (const json& c : channels) {
      const int importance = c.at("importance").get<int>();
      // Checked before the cast, so the channel cannot hold a value outside the enum.
      if (importance < 0 || importance > 4) return fail("a channel's importance is not 0 to 4");
      state.channels.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                                static_cast<NotificationImportance>(importance)});
    }
    const json scheduled = doc.value("scheduled", json::array());
    for (const json& s : scheduled) {
      Scheduled entry;
      entry.id = s.at("id").get<int>();
      entry.channel = s.at("channel").get<std::string>();
      entry.notification.title = s.value("title", "");
      entry.notification.text = s.value("text", "");
      entry.notification.showInForeground = s.value("foreground", false);
      const std::string fire = s.at("fire").get<std::string>();
      if (!ParseStoredTime(fire, entry.notification.fireTime))
        return fail("notification " + std::to_string(entry.id) + " has the fire time \"" + fire + "\"");
      state.scheduled.push_back(std::move(entry));
    }
    state.nextId = doc.value("next_id", 1);
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  // Guards against reusing an id when next_id is missing or too low: with next_id 1 and a stored
  // id of 7, the next one is 8.
  for (const Scheduled& s : state.scheduled) state.nextId = std::max(state.nextId, s.id + 1);
  SortSchedule(state.scheduled);
  return state;
}

EmbeddedNotifications::EmbeddedNotifications(Settings settings, World* world, Clock clock)
    : _settings(settings), _world(world), _clock(clock ? std::move(clock) : Clock(&DateTime::Now)) {
  std::string problem;
  if (std::optional<State> stored = Read(PlayerPrefs::Store(), &problem)) {
    _state = std::move(*stored);
  } else {
    // Kept aside, not overwritten, so nothing stored is lost to a bad entry.
    const std::string aside = std::string(kStoreKey) + ".unreadable";
    Debug::LogWarning(std::string("notifications: the stored schedule (") + kStoreKey + ") cannot be read: " +
                      problem + "; it is kept under " + aside + " and an empty schedule starts");
    // The raw value is copied before anything calls Save, which would overwrite it under the
    // original key.
    if (auto raw = PlayerPrefs::Store().Get(kStoreKey)) PlayerPrefs::Store().Set(aside, *raw);
  }
  const DateTime now = _clock();
  // Relies on the sorted schedule: everything before the first later entry is due. With fire times
  // 8:00, 9:00 and 12:00 and a clock at 10:00, due points at 12:00 and two entries are dropped
  // without being shown.
  const auto due = std::find_if(_state.scheduled.begin(), _state.scheduled.end(),
                                [&](const Scheduled& s) { return s.notification.fireTime > now; });
  if (due != _state.scheduled.begin()) {
    Debug::Log("notifications: " + std::to_string(due - _state.scheduled.begin()) +
               " came due while the game was closed");
    _state.scheduled.erase(_state.scheduled.begin(), due);
    Save();
  }
  _previous = Current();
  SetCurrent(this);
  // Registered last, once the state is complete. Without a world, nothing here arranges for
  // OnFrameStart to be called.
  if (_world) _world->AddSystem(this);
}

EmbeddedNotifications::~EmbeddedNotifications() {
  if (_world) _world->RemoveSystem(this);
  if (Current() == this) SetCurrent(_previous);
}

void EmbeddedNotifications::Save() {
  const bool saved = PlayerPrefs::Store().Set(kStoreKey, Write(_state));
  // A start schedules eighteen reminders: one warning while saving fails, not one each.
  if (!saved && !_unsavedWarned)
    Debug::LogWarning("notifications: the schedule could not be saved; it is kept for this run");
  // A successful save clears the flag, so a later failure warns again.
  _unsavedWarned = !saved;
}

bool EmbeddedNotifications::HasPermission(std::string_view permission) const {
  // Looked up with find so that asking about an unknown permission does not add it; unknown counts
  // as not granted.
  auto it = _state.permissions.find(std::string(permission));
  return it != _state.permissions.end() && it->second == Permission::Granted;
}

void EmbeddedNotifications::RequestPermission(std::string_view permission) {
  // A name seen for the first time is added with the enum's zero value, which is the not asked
  // state.
  Permission& p = _state.permissions[std::string(permission)];
  if (p == Permission::Granted || p == Permission::Denied) return;
  if (p == Permission::NotAsked) {
    p = Permission::Asked;
    Save();
  }
  // The answer comes in the next OnFrameStart, not within this call. A permission still stored as
  // asked from an earlier run is queued again here and so gets its answer too.
  _pendingRequests.emplace_back(permission);
}

void EmbeddedNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Debug::LogWarning("notifications: a channel without an id is refused");
    return;
  }
  auto it = std::find_if(_state.channels.begin(), _state.channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != _state.channels.end()) {
    // Registering the same channel again changes nothing and costs no save, so it can be repeated
    // on each start.
    if (it->name == channel.name && it->description == channel.description && it->importance == channel.importance)
      return;
    *it = channel;
  } else {
    // Ids stay unique in the list, because a known id is updated in place above.
    _state.channels.push_back(channel);
  }
  Save();
}

int EmbeddedNotifications::SendNotification(const LocalNotification& notification, std::string_view channelId) {
  const bool known = std::any_of(_state.channels.begin(), _state.channels.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) {
    Debug::LogWarning("notifications: no channel \"" + std::string(channelId) + "\"; \"" + notification.title +
                      "\" is not scheduled");
    return -1;
  }
  // The id is used up even if saving fails, so no two notifications of a run share one.
  Scheduled s{_state.nextId++, std::string(channelId), notification};
  // upper_bound places the new entry after those with the same fire time, matching the order
  // SortSchedule keeps. A fire time already past is accepted and comes due at a following frame
  // start.
  const auto at = std::upper_bound(_state.scheduled.begin(), _state.scheduled.end(), s,
                                   [](const Scheduled& a, const Scheduled& b) {
                                     return a.notification.fireTime < b.notification.fireTime;
                                   });
  // Inserted as a copy, because s.id is still needed for the return value.
  _state.scheduled.insert(at, s);
  Save();
  return s.id;
}

void EmbeddedNotifications::OnFrameStart() {
  if (!_pendingRequests.empty()) {
    for (const std::string& permission : _pendingRequests) {
      Permission& p = _state.permissions[permission];
      // A permission requested twice before this frame is in the list twice; the second pass finds
      // it answered and skips it.
      if (p != Permission::Asked) continue;
      p = _settings.grantOnRequest ? Permission::Granted : Permission::Denied;
      Debug::Log("notifications: " + permission + " " + PermissionName(p));
    }
    _pendingRequests.clear();
    // One save covers all the answers of this frame.
    Save();
  }
  if (GameObject* shown = _banner.get(); shown && Time::unscaledTime() >= _bannerUntil) Object::Destroy(shown);
  // The front has the earliest fire time, so if it is still ahead, nothing else can be due.
  if (_state.scheduled.empty() || _state.scheduled.front().notification.fireTime > _clock()) return;
  // Copied, since the erase on the next line destroys the entry. Only one is taken per frame:
  // three that come due together are delivered over three frames.
  const Scheduled due = _state.scheduled.front();
  _state.scheduled.erase(_state.scheduled.begin());
  // Saved before delivery, so a notification already taken is not found again in the stored
  // schedule at the next start.
  Save();
  Deliver(due);
}

void EmbeddedNotifications::Deliver(const Scheduled& s) {
  // A refused permission takes the notification and shows nothing, as a device does.
  if (!HasPermission(kPostNotificationsPermission)) return;
  // Permission is looked up on delivery and not when scheduling, so a reminder scheduled before
  // the player agreed can still appear.
  Debug::Log("notification: " + s.notification.title);
  if (s.notification.showInForeground) ShowBanner(s.notification);
}

GameObject* EmbeddedNotifications::banner() const { return _banner.get(); }

void EmbeddedNotifications::ShowBanner(const LocalNotification& n) {
  // One banner at a time: a new one replaces the old even if its time is not up.
  if (GameObject* old = _banner.get()) Object::Destroy(old);
  GameObject* banner = InstantiatePrefab(kBannerPrefab, Vector3{0, 0, 0});
  if (!banner) return;  // the loader said what is missing
  // Lets the banner stay up when a scene load clears the other objects.
  DontDestroyOnLoad(banner);
  auto setText = [&](const char* path, const std::string& text) {
    Transform* t = banner->transform()->Find(path);
    // A missing object and an object without a Text both end in the warning; the banner is shown
    // all the same, without that text.
    if (Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr) label->SetText(text);
    else Debug::LogWarning(std::string("notifications: the banner has no text at ") + path);
  };
  setText("Banner/Title", n.title);
  setText("Banner/Body", n.text);
  _banner = banner;
  // OnFrameStart compares this with the same unscaled clock, so pausing or slowing the game does
  // not keep the banner up longer.
  _bannerUntil = Time::unscaledTime() + kBannerSeconds;
}
