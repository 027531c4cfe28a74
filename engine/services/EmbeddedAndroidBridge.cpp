/*
 * Stands in for the Android layer on a desktop. New hands out a plugin object tied to the bridge;
 * the plugin must be given the activity before it is asked to open the settings, and it then calls
 * back into OpenWifiSettings. That either logs the request or tries the known settings programs in
 * turn through the launcher.
 */
#include "engine/services/EmbeddedAndroidBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/runtime/log.h"

extern char** environ;

namespace {
// The activity: only passed to plugins, it has no methods of its own.
class Activity final : public AndroidNativeObject {
 public:
  const std::string& ClassName() const override { return _name; }
  bool Call(std::string_view, const std::vector<AndroidJavaObject>&) override { return false; }

 private:
  std::string _name = EmbeddedAndroidBridge::kActivityClass;
};
}  // namespace

// The app's Wi-Fi settings plugin: remembers the activity it was given and
// opens the settings screen from it.
class EmbeddedAndroidBridge::WifiSetting final : public AndroidNativeObject {
 public:
  explicit WifiSetting(EmbeddedAndroidBridge* bridge) : _bridge(bridge) {}
  const std::string& ClassName() const override { return _name; }

  bool Call(std::string_view method, const std::vector<AndroidJavaObject>& args) override {
    if (method == "OnSetActivity" && args.size() == 1) {
      // valid() comes first because an empty argument has no native object to ask. Passing
      // something else later clears an activity that was set before.
      _activity = args[0].valid() && args[0].native()->ClassName() == kActivityClass;
      if (!_activity) Debug::LogWarning(std::string(kWifiPluginClass) + ".OnSetActivity: not an activity");
      // True says only that the method exists. False would make AndroidJavaObject::Call warn about
      // a missing method as well.
      return true;
    }
    if (method == "OnOpenSetting" && args.empty()) {
      // The settings screen is started from an activity; without one the
      // plugin has nothing to start it from.
      if (!_activity) Debug::LogWarning(std::string(kWifiPluginClass) + ".OnOpenSetting: no activity set");
      else if (_bridge && AndroidBridge::Current() == _bridge) _bridge->OpenWifiSettings();
      return true;
    }
    return false;
  }

 private:
  std::string _name = kWifiPluginClass;
  // Not owned. The plugin is shared and may outlive the bridge, so the pointer is compared with
  // the current bridge before it is used.
  EmbeddedAndroidBridge* _bridge;
  bool _activity = false;
};

EmbeddedAndroidBridge::EmbeddedAndroidBridge(bool hasDisplay, Launcher launcher)
    : _hasDisplay(hasDisplay), _launcher(launcher ? std::move(launcher) : Launcher(&Spawn)),
      _activity(std::make_shared<Activity>()) {
  // The bridge in place before is remembered so that the destructor can put it back.
  _previous = Current();
  SetCurrent(this);
}

EmbeddedAndroidBridge::~EmbeddedAndroidBridge() {
  // A bridge that a newer one has replaced leaves the newer one installed.
  if (Current() == this) SetCurrent(_previous);
}

std::shared_ptr<AndroidNativeObject> EmbeddedAndroidBridge::New(std::string_view className) {
  if (className == kWifiPluginClass) return std::make_shared<WifiSetting>(this);
  return nullptr;
}

const std::vector<std::vector<std::string>>& EmbeddedAndroidBridge::SettingsPrograms() {
  static const std::vector<std::vector<std::string>> programs = {
      {"gnome-control-center", "wifi"},
      {"systemsettings", "kcm_networkmanagement"},
      {"nm-connection-editor"},
  };
  return programs;
}

bool EmbeddedAndroidBridge::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which must stay unchanged until the spawn call
  // returns. The array has to end with a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Waiting on the child keeps it from staying behind as a zombie, and the detached thread keeps
  // the game from blocking until the program closes. The exit status is dropped, so true means
  // started, not succeeded.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

void EmbeddedAndroidBridge::OpenWifiSettings() {
  // Counted before the display check, so a request in a run without a window counts too.
  ++_wifiSettingsOpened;
  if (!_hasDisplay) {
    Debug::Log("wifi settings: open (no display: no settings screen to show)");
    return;
  }
  for (const auto& argv : SettingsPrograms())
    if (_launcher(argv)) {
      Debug::Log("wifi settings: open (" + argv[0] + ")");
      return;
    }
  Debug::LogWarning("wifi settings: no network settings program found (tried gnome-control-center, systemsettings, "
                    "nm-connection-editor)");
}
