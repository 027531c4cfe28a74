// The bridge to the Android application layer as the desktop build has it: the
// game's window stands for the activity, and the app's own native classes are
// stand-ins written here. The Wi-Fi settings plugin opens the desktop's network
// settings (GNOME, KDE or NetworkManager's editor, whichever is installed) when
// the game has a window, and only logs without one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android_bridge.h"

class EmbeddedAndroidBridge final : public AndroidBridge {
 public:
  static constexpr const char* kActivityClass = "com.zandrik.GameActivity";
  static constexpr const char* kWifiPluginClass = "com.zandrik.plugins.WifiSetting";

  // Starts a program with its arguments (no shell); false when it cannot run.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // Installs itself as the current bridge while it lives.
  explicit EmbeddedAndroidBridge(bool hasDisplay = false, Launcher launcher = {});
  ~EmbeddedAndroidBridge() override;
  EmbeddedAndroidBridge(const EmbeddedAndroidBridge&) = delete;
  EmbeddedAndroidBridge& operator=(const EmbeddedAndroidBridge&) = delete;

  void SetHasDisplay(bool hasDisplay) { _hasDisplay = hasDisplay; }

  AndroidJavaObject CurrentActivity() override { return AndroidJavaObject(_activity); }
  std::shared_ptr<AndroidNativeObject> New(std::string_view className) override;

  // Times the Wi-Fi settings were brought up (logged or launched).
  int wifiSettingsOpened() const { return _wifiSettingsOpened; }

  // The desktop's network settings programs, in the order tried.
  static const std::vector<std::vector<std::string>>& SettingsPrograms();
  // Starts argv[0] from PATH with posix_spawnp and reaps it on a worker.
  static bool Spawn(const std::vector<std::string>& argv);

 private:
  class WifiSetting;
  friend class WifiSetting;
  void OpenWifiSettings();

  bool _hasDisplay = false;
  Launcher _launcher;
  std::shared_ptr<AndroidNativeObject> _activity;
  AndroidBridge* _previous = nullptr;
  int _wifiSettingsOpened = 0;
};
