// Device facilities: reachability (probed and forced), web addresses, vibration,
// the target frame rate, screen sleep and quitting.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/device/Reachability.h"
#include "platform/runtime/device.h"
#include "platform/runtime/log.h"

namespace {

// Captures log lines for as long as it lives, so a test can ask what was reported. It switches the
// global quiet mode on and then off, so two of them should not overlap.
class DeviceLog {
 public:
  DeviceLog() {
    Debug::SetQuiet(true);
    // The text arrives as a view and is copied, since the view need not stay valid after the call.
    // The sink holds this, which is why copying is deleted and why the destructor must remove the
    // sink before the lines go away.
    _sink = Debug::AddSink([this](LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); });
  }
  ~DeviceLog() {
    Debug::RemoveSink(_sink);
    Debug::SetQuiet(false);
  }
  DeviceLog(const DeviceLog&) = delete;
  DeviceLog& operator=(const DeviceLog&) = delete;
  int Count(LogLevel level, const std::string& part) const {
    int n = 0;
    // Each line adds 1 when its level is equal and the part occurs anywhere in its text. A line
    // that holds the part twice still counts once.
    for (const auto& [l, text] : _lines) n += l == level && text.find(part) != std::string::npos;
    return n;
  }
  bool Has(LogLevel level, const std::string& part) const { return Count(level, part) > 0; }
  size_t size() const { return _lines.size(); }

 private:
  std::vector<std::pair<LogLevel, std::string>> _lines;
  // The id from AddSink, needed to remove this sink and no other.
  int _sink = 0;
};

// Sets an environment variable for the test's lifetime.
class EnvVar {
 public:
  // A null value removes the variable for the duration. The old value is copied into a string,
  // because the pointer from getenv may not survive the setenv that follows.
  EnvVar(const char* name, const char* value) : _name(name) {
    if (const char* old = getenv(name)) {
      _old = old;
      _had = true;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Puts back the old state exactly. Nested instances for one name unwind correctly because locals
  // are destroyed in reverse order.
  ~EnvVar() {
    if (_had) setenv(_name.c_str(), _old.c_str(), 1);
    else unsetenv(_name.c_str());
  }

 private:
  std::string _name, _old;
  // Tells a variable that was set to an empty string from one that was not set at all; the
  // destructor restores the two differently.
  bool _had = false;
};

using R = NetworkReachability;

TEST(ReachabilityTest, InterfacesDecideHowTheNetworkIsReached) {
  // Interfaces are written as name, up, loopback, address. One counts only if it is up, is not
  // loopback and has an address beyond link-local (169.254.x.x or fe80::). When both kinds count,
  // the local network wins over mobile data.
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceInfo> interfaces;
    R expected;
  } cases[] = {
      {"nothing", {}, R::NotReachable},
      {"loopback only", {{"lo", true, true, "127.0.0.1"}, {"lo", true, true, "::1"}}, R::NotReachable},
      {"a cable", {{"lo", true, true, "127.0.0.1"}, {"eth0", true, false, "192.168.1.20"}}, R::ReachableViaLocalAreaNetwork},
      {"a cable that is down", {{"eth0", false, false, "192.168.1.20"}}, R::NotReachable},
      {"link-local only", {{"eth0", true, false, "169.254.3.4"}, {"eth0", true, false, "fe80::1"}}, R::NotReachable},
      {"global IPv6", {{"wlan0", true, false, "2001:db8::5"}}, R::ReachableViaLocalAreaNetwork},
      {"mobile data", {{"rmnet_data0", true, false, "10.20.30.40"}}, R::ReachableViaCarrierDataNetwork},
      {"mobile data and Wi-Fi", {{"rmnet0", true, false, "10.0.0.2"}, {"wlan0", true, false, "192.168.0.9"}},
       R::ReachableViaLocalAreaNetwork},
      {"an interface without address", {{"wlan0", true, false, ""}}, R::NotReachable},
  };
  for (const Case& c : cases) EXPECT_EQ(Reachability::Classify(c.interfaces), c.expected) << c.what;
}

TEST(ReachabilityTest, TheMachinesOwnInterfacesCanBeRead) {
  // Every machine has loopback; whatever the rest, the probe answers one of the three.
  const auto list = Reachability::ListInterfaces();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const NetworkInterfaceInfo& i) { return i.loopback; }));
  // Both overrides are cleared, since a forced value or the setting would be answered before any
  // probe is made.
  EnvVar unset("ZANDRIK_REACHABILITY", nullptr);
  Application::ForceInternetReachability(std::nullopt);
  // Compared with a classification of the list read above, so the test does not depend on which
  // networks the machine has.
  EXPECT_EQ(Application::internetReachability(), Reachability::Classify(list));
}

TEST(ReachabilityTest, TheSettingForcesItAndAForcedValueWinsOverTheSetting) {
  // The forced value is process-wide and wins over the setting, so one left behind would hide the
  // cases below.
  Application::ForceInternetReachability(std::nullopt);
  struct Case {
    const char* setting;
    R expected;
  } cases[] = {{"none", R::NotReachable}, {"lan", R::ReachableViaLocalAreaNetwork},
               {"carrier", R::ReachableViaCarrierDataNetwork}, {"CARRIER", R::ReachableViaCarrierDataNetwork}};
  // The variable changes with each pass and the answer follows, so the setting has to be read anew
  // instead of being kept from the first call. The last case shows that letter case is ignored.
  for (const Case& c : cases) {
    EnvVar env("ZANDRIK_REACHABILITY", c.setting);
    EXPECT_EQ(Application::internetReachability(), c.expected) << c.setting;
  }
  EnvVar env("ZANDRIK_REACHABILITY", "lan");
  Application::ForceInternetReachability(R::NotReachable);
  EXPECT_EQ(Application::internetReachability(), R::NotReachable);
  // Dropping the forced value uncovers the setting again, so the answer returns to the local
  // network.
  Application::ForceInternetReachability(std::nullopt);
  EXPECT_EQ(Application::internetReachability(), R::ReachableViaLocalAreaNetwork);
}

TEST(ReachabilityTest, ABadSettingIsReportedOnceAndTheNetworkIsProbed) {
  Application::ForceInternetReachability(std::nullopt);
  EnvVar env("ZANDRIK_REACHABILITY", "wifi");
  // Created before the first query, because the warning appears only once and would otherwise be
  // missed.
  DeviceLog log;
  const R probed = Reachability::Classify(Reachability::ListInterfaces());
  // Repeated queries must agree with the probe each time, while the count below allows them a
  // single warning between them.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Application::internetReachability(), probed);
  EXPECT_EQ(log.Count(LogLevel::Warning, "ZANDRIK_REACHABILITY=wifi is not none, lan or carrier"), 1);
}

TEST(OpenUrlTest, OnlyWebAddressesAreOpenedAndWithoutADisplayTheyAreLogged) {
  // The scheme is matched without regard to case, yet the address is logged as given. Characters
  // outside ASCII are percent-encoded byte by byte in UTF-8, so each of the two in the table
  // becomes three escapes. In the last case the backtick is named because the dollar sign and
  // parentheses before it are accepted.
  struct Case {
    std::string url;
    bool opened;
    std::string logged;  // the info line when opened, a part of the warning when refused
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.zandrik.game", true,
       "open url: https://play.google.com/store/apps/details?id=com.zandrik.game"},
      {"HTTP://example.com/a#b", true, "open url: HTTP://example.com/a#b"},
      {"https://example.com/关卡", true, "open url: https://example.com/%E5%85%B3%E5%8D%A1"},
      {"file:///etc/passwd", false, "only http and https"},
      {"javascript:alert(1)", false, "only http and https"},
      {"ftp://example.com/x", false, "only http and https"},
      {"example.com", false, "only http and https"},
      {"https://", false, "no host"},
      {"https:///path", false, "no host"},
      {"https://example.com/a b", false, "holds ' '"},
      {"https://example.com/\"; rm -rf ~", false, "holds '\"'"},
      {"https://example.com/x\nINFO fake line", false, "control character"},
      {"https://example.com/$(reboot)`id`", false, "holds '`'"},
  };
  for (const Case& c : cases) {
    // A fresh log for each address, so a line from an earlier case cannot satisfy a later one.
    DeviceLog log;
    // True means the address was accepted, even where it is only logged because there is no
    // display to open it on.
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    if (c.opened) {
      EXPECT_TRUE(log.Has(LogLevel::Info, c.logged)) << c.url;
    } else {
      // Every refusal carries the same prefix; the next check looks for the reason specific to
      // this case.
      EXPECT_TRUE(log.Has(LogLevel::Warning, "OpenURL: refused")) << c.url;
      EXPECT_TRUE(log.Has(LogLevel::Warning, c.logged)) << c.url;
      EXPECT_FALSE(log.Has(LogLevel::Warning, "\nINFO")) << "a refused address forged a log line";
    }
  }
}

TEST(VibrateTest, WithNothingToRumbleItIsALogLine) {
  DeviceLog log;
  Device::Vibrate();
  EXPECT_EQ(log.Count(LogLevel::Info, "vibrate"), 1);
  // The mere existence of this object must not change the outcome: the second call adds one more
  // line, bringing the count to 2.
  Haptics haptics;  // nothing opened: still only the line
  EXPECT_FALSE(haptics.isOpen());
  Device::Vibrate();
  EXPECT_EQ(log.Count(LogLevel::Info, "vibrate"), 2);
}

TEST(ApplicationTest, TargetFrameRateKeepsSensibleValues) {
  // Positive rates are kept up to 1000, so 5000 reads back as 1000. Zero and all negatives read
  // back as -1.
  struct Case {
    int set, read;
  } cases[] = {{60, 60}, {30, 30}, {-1, -1}, {0, -1}, {-5, -1}, {5000, 1000}};
  for (const Case& c : cases) {
    Application::SetTargetFrameRate(c.set);
    EXPECT_EQ(Application::targetFrameRate(), c.read) << c.set;
  }
  // The rate is global to the process, so it is set back for the tests that follow.
  Application::SetTargetFrameRate(-1);
}

TEST(ApplicationTest, QuitAsksTheWorldToEnd) {
  World world;
  EXPECT_FALSE(world.quitRequested());
  // Quit is handed no world; it reaches the one created above and raises its request flag, with no
  // tick needed.
  Application::Quit();
  EXPECT_TRUE(world.quitRequested());
}

TEST(ScreenTest, SleepTimeoutSwitchesTheScreenSaver) {
  // SDL's dummy driver starts video without a display. The variable must be set before the video
  // system starts and stays set for both starts below.
  EnvVar driver("SDL_VIDEODRIVER", "dummy");
  // Chosen before the video system starts: it starts that way.
  Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
  // With video running, a change takes effect at once.
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  {
    DeviceLog log;
    // Only the two named values are supported. A number of seconds is reported and then treated as
    // SystemSetting, so NeverSleep is not kept.
    Screen::SetSleepTimeout(30);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "neither NeverSleep nor SystemSetting"));
  }
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  // Set before video stops, to show that the choice is remembered across a shutdown and applied at
  // the next start.
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // And again for a video system started afterwards.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  {
    // A display exists now, but not one a browser can be opened from: still logged.
    DeviceLog log;
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "open url: https://example.com"));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Restores the process-wide setting after video is down, so later tests do not inherit
  // NeverSleep.
  Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
}

}  // namespace
