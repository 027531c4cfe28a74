// The notification stand-in: what a start schedules is kept in the store for
// the next start, what came due while the game was closed is dropped, the
// permission is answered a frame after it is asked, a bad stored entry is kept
// aside, and `zandrik notifications` lists the schedule in the culture's dates.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/NotificationsCommand.h"
#include "engine/core/World.h"
#include "engine/services/EmbeddedNotifications.h"
#include "engine/store/SqlitePrefsStore.h"
#include "platform/runtime/prefs.h"
#include "tests/engine/services/LogCapture.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
const NotificationChannel kChannel{"channel_zandrik", "Default Channel", "Generic notifications",
                                   NotificationImportance::High};

LocalNotification At(const DateTime& t, std::string title = "Busy day?") {
  return {std::move(title), "Why not play Zandrik to relieve stress", t, true};
}

class EmbeddedNotificationsTest : public ::testing::Test {
 protected:
  EmbeddedNotificationsTest() { PlayerPrefs::SetStore(MakeMemoryPrefsStore()); }
  ~EmbeddedNotificationsTest() override { PlayerPrefs::SetStore(nullptr); }

  std::unique_ptr<EmbeddedNotifications> Start(NotificationSettings settings = {}) {
    return std::make_unique<EmbeddedNotifications>(settings, &world, [this] { return now; });
  }

  LogCapture log;
  World world;
  DateTime now{2027, 1, 2, 9, 0, 0};
};
}  // namespace

TEST_F(EmbeddedNotificationsTest, TheScheduleOutlivesTheRunAndEachStartAddsToIt) {
  {
    auto service = Start();
    EXPECT_EQ(NotificationService::Current(), service.get());
    service->RegisterChannel(kChannel);
    EXPECT_EQ(service->SendNotification(At({2027, 1, 3, 21, 5}), kChannel.id), 1);
    EXPECT_EQ(service->SendNotification(At({2027, 1, 3, 17, 40}, "Today's Zandrik"), kChannel.id), 2);
  }
  EXPECT_EQ(NotificationService::Current(), nullptr);
  auto again = Start();
  again->RegisterChannel(kChannel);
  EXPECT_EQ(again->SendNotification(At({2027, 1, 3, 17, 40}), kChannel.id), 3) << "ids go on from the stored ones";
  const auto& s = again->state().scheduled;
  ASSERT_EQ(s.size(), 3u);
  // Soonest first; equal times in the order sent.
  EXPECT_EQ(s[0].id, 2);
  EXPECT_EQ(s[0].notification.title, "Today's Zandrik");
  EXPECT_EQ(s[1].id, 3);
  EXPECT_EQ(s[2].notification.fireTime, DateTime(2027, 1, 3, 21, 5));
  EXPECT_TRUE(s[2].notification.showInForeground);
  ASSERT_EQ(again->state().channels.size(), 1u);
  EXPECT_EQ(again->state().channels[0].importance, NotificationImportance::High);
}

TEST_F(EmbeddedNotificationsTest, WhatCameDueWhileClosedIsDroppedAtTheNextStart) {
  {
    auto service = Start();
    service->RegisterChannel(kChannel);
    service->SendNotification(At({2027, 1, 2, 17, 10}), kChannel.id);
    service->SendNotification(At({2027, 1, 3, 17, 10}), kChannel.id);
  }
  now = DateTime(2027, 1, 2, 23, 30);
  auto later = Start();
  ASSERT_EQ(later->state().scheduled.size(), 1u);
  EXPECT_EQ(later->state().scheduled[0].notification.fireTime, DateTime(2027, 1, 3, 17, 10));
  EXPECT_EQ(log.Count(LogLevel::Info, {"1 came due while the game was closed"}), 1);
}

TEST_F(EmbeddedNotificationsTest, ThePermissionIsAnsweredAFrameAfterTheRequestAndRemembered) {
  for (bool grant : {true, false}) {
    PlayerPrefs::SetStore(MakeMemoryPrefsStore());
    {
      auto service = Start({grant});
      EXPECT_FALSE(service->HasPermission(kPostNotificationsPermission));
      service->RequestPermission(kPostNotificationsPermission);
      EXPECT_FALSE(service->HasPermission(kPostNotificationsPermission)) << "the answer comes later";
      world.Tick(kFrame);
      EXPECT_EQ(service->HasPermission(kPostNotificationsPermission), grant);
    }
    // A later start remembers the answer and does not ask again.
    auto again = Start({!grant});
    again->RequestPermission(kPostNotificationsPermission);
    world.Tick(kFrame);
    EXPECT_EQ(again->HasPermission(kPostNotificationsPermission), grant);
  }
}

TEST_F(EmbeddedNotificationsTest, AnUnknownChannelIsRefusedAndADueNotificationIsDeliveredOnce) {
  auto service = Start();
  EXPECT_EQ(service->SendNotification(At({2027, 1, 3, 17, 0}), "nowhere"), -1);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"no channel \"nowhere\""}), 1);
  EXPECT_TRUE(service->state().scheduled.empty());

  service->RegisterChannel(kChannel);
  service->RequestPermission(kPostNotificationsPermission);
  service->SendNotification(At({2027, 1, 2, 9, 1}), kChannel.id);
  world.Tick(kFrame);
  EXPECT_EQ(service->state().scheduled.size(), 1u) << "not yet due";
  now = DateTime(2027, 1, 2, 9, 1);
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_TRUE(service->state().scheduled.empty());
  EXPECT_EQ(log.Count(LogLevel::Info, {"notification: Busy day?"}), 1);
}

TEST_F(EmbeddedNotificationsTest, AnUnreadableStoredScheduleIsKeptAsideAndAFreshOneStarts) {
  PlayerPrefs::SetString(EmbeddedNotifications::kStoreKey, "{\"scheduled\": [{\"id\": 1}");
  auto service = Start();
  EXPECT_TRUE(service->state().scheduled.empty());
  EXPECT_EQ(PlayerPrefs::GetString(std::string(EmbeddedNotifications::kStoreKey) + ".unreadable"),
            "{\"scheduled\": [{\"id\": 1}");
  EXPECT_EQ(log.Count(LogLevel::Warning, {"cannot be read", "not a JSON object"}), 1);

  // A well-formed entry with a bad date names the notification.
  PlayerPrefs::SetString(EmbeddedNotifications::kStoreKey,
                         R"({"scheduled": [{"id": 7, "channel": "c", "fire": "2027-02-30T17:00:00"}]})");
  std::string problem;
  EXPECT_FALSE(EmbeddedNotifications::Read(PlayerPrefs::Store(), &problem));
  EXPECT_NE(problem.find("notification 7"), std::string::npos) << problem;
}

TEST_F(EmbeddedNotificationsTest, TheCommandListsTheScheduleInTheCulturesDates) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zk-notify-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::ostringstream out, err;
  ASSERT_EQ(RunNotificationsCommand(dir.string(), out, err), 0);
  EXPECT_NE(out.str().find("nothing scheduled"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir)) << "listing creates no store";

  now = DateTime::Now();
  const DateTime fire = DateTime::Today().AddDays(1);
  const DateTime at(fire.Year(), fire.Month(), fire.Day(), 17, 42, 0);
  {
    PlayerPrefs::SetStore(SqlitePrefsStore::OpenOrFallback(dir.string()));
    auto service = Start();
    service->RegisterChannel(kChannel);
    service->SendNotification(At(at, "Line one\nline two"), kChannel.id);
  }
  PlayerPrefs::SetStore(nullptr);
  for (const char* culture : {"en-US", "zh-CN"}) {
    const std::string was = Culture::Current().Name();
    ASSERT_TRUE(Culture::SetCurrent(culture));
    std::ostringstream listed, errors;
    EXPECT_EQ(RunNotificationsCommand(dir.string(), listed, errors), 0) << errors.str();
    Culture::SetCurrent(was);
    const std::string text = listed.str();
    EXPECT_NE(text.find("channel channel_zandrik \"Default Channel\": Generic notifications (importance high)"),
              std::string::npos) << text;
    EXPECT_NE(text.find("1 scheduled"), std::string::npos) << text;
    EXPECT_NE(text.find(at.ToString(*Culture::Find(culture))), std::string::npos) << text;
    EXPECT_NE(text.find("Line one\\nline two"), std::string::npos) << "one line per notification";
  }
  std::filesystem::remove_all(dir);
}

namespace {
// A store that keeps changes but cannot make them last (a read-only data folder).
class EmbeddedNotificationsUnsavedStore final : public PrefsStore {
 public:
  std::optional<PrefValue> Get(std::string_view key) const override { return _values->Get(key); }
  bool Has(std::string_view key) const override { return _values->Has(key); }
  bool Set(std::string_view key, PrefValue value) override {
    _values->Set(key, std::move(value));
    return saving;
  }
  bool Delete(std::string_view key) override { return _values->Delete(key) && saving; }
  bool DeleteAll() override { return _values->DeleteAll() && saving; }
  std::vector<PrefEntry> List() const override { return _values->List(); }
  bool Saving() const override { return saving; }
  bool saving = false;

 private:
  std::shared_ptr<PrefsStore> _values = MakeMemoryPrefsStore();
};
}  // namespace

TEST_F(EmbeddedNotificationsTest, AScheduleThatCannotBeSavedIsSaidOnceAndAgainAfterSavingWorkedInBetween) {
  auto store = std::make_shared<EmbeddedNotificationsUnsavedStore>();
  PlayerPrefs::SetStore(store);
  auto service = Start();
  service->RegisterChannel(kChannel);
  for (int day = 3; day <= 11; ++day) {
    service->SendNotification(At({2027, 1, day, 12, 0}), kChannel.id);
    service->SendNotification(At({2027, 1, day, 21, 0}), kChannel.id);
  }
  EXPECT_EQ(service->state().scheduled.size(), 18u) << "kept for the run";
  EXPECT_EQ(log.Count(LogLevel::Warning, {"the schedule could not be saved"}), 1) << log.Dump();
  store->saving = true;
  service->SendNotification(At({2027, 1, 12, 12, 0}), kChannel.id);
  store->saving = false;
  service->SendNotification(At({2027, 1, 12, 21, 0}), kChannel.id);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"the schedule could not be saved"}), 2);
}
