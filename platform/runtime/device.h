// The device and the app around the game: vibration, web addresses, network
// reachability, the frame rate the main loop aims at, and screen sleep.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Device {
 public:
  // One short buzz (about 0.4 s): a rumble on the first haptic device or game
  // controller that can, otherwise only the log line "vibrate".
  static void Vibrate();
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};
const char* NetworkReachabilityName(NetworkReachability r);

class Application {
 public:
  // Opens an http or https address in the system's browser (never through a
  // shell). Without a display it only logs "open url: <address>". Any other
  // scheme, or an address with spaces or control characters, is refused with a
  // warning. Returns false when refused.
  static bool OpenURL(std::string_view url);

  // How the device reaches the network now: a local network when an interface
  // other than loopback is up with a routable address (mobile data interfaces
  // such as rmnet or wwan count as carrier). Probed at most once a second.
  // The environment variable ZANDRIK_REACHABILITY=none|lan|carrier, or
  // ForceInternetReachability, decides instead (tests, demonstrations).
  static NetworkReachability internetReachability();
  // A forced value wins over the environment and the probe; nothing clears it.
  static void ForceInternetReachability(std::optional<NetworkReachability> forced);

  // Frames per second the main loop aims at; -1 (the default) lets it run at
  // the display's pace. Values below -1 or 0 read as -1.
  static void SetTargetFrameRate(int framesPerSecond);
  static int targetFrameRate();

  // Asks the running game to end after this frame.
  static void Quit();

 private:
  static int _targetFrameRate;
  static std::optional<NetworkReachability> _forcedReachability;
  // The last probe and when it was taken (seconds of a steady clock).
  static NetworkReachability _probed;
  static double _probedAt;
  // A bad ZANDRIK_REACHABILITY value already warned about (once per value).
  static std::string _badSetting;
};

// Screen sleep timeouts for Screen::SetSleepTimeout.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
 public:
  // NeverSleep keeps the screen on (no screen saver, no dimming) while the game
  // runs; SystemSetting gives that decision back to the system. Any other value
  // is treated as SystemSetting, with a warning.
  static void SetSleepTimeout(int timeout);
  static int sleepTimeout();

 private:
  static int _sleepTimeout;
};
