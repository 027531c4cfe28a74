// Device facilities: vibration, web addresses, network reachability, the
// target frame rate and screen sleep.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/device/Reachability.h"
#include "platform/runtime/device.h"
#include "platform/runtime/log.h"

int Application::_targetFrameRate = -1;
std::optional<NetworkReachability> Application::_forcedReachability;
NetworkReachability Application::_probed = NetworkReachability::NotReachable;
double Application::_probedAt = -1e9;
std::string Application::_badSetting;
int Screen::_sleepTimeout = SleepTimeout::SystemSetting;

namespace {

constexpr float kVibrateStrength = 0.75f;
constexpr uint32_t kVibrateMilliseconds = 400;
constexpr double kProbeInterval = 1.0;  // seconds a probe stays good
constexpr char kHex[] = "0123456789ABCDEF";

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// What may appear in an address besides letters and digits (RFC 3986).
bool IsUrlPunctuation(char c) {
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// An http or https address made safe to hand to the system: bytes beyond
// ASCII are percent-encoded; spaces, control characters, quotes and other
// characters an address cannot hold refuse it (with the reason in `why`).
std::optional<std::string> WebAddress(std::string_view url, std::string& why) {
  size_t schemeEnd = 0;
  if (StartsWithIgnoringCase(url, "https://")) schemeEnd = 8;
  else if (StartsWithIgnoringCase(url, "http://")) schemeEnd = 7;
  else {
    why = "only http and https addresses are opened";
    return std::nullopt;
  }
  const size_t hostEnd = url.find_first_of("/?#", schemeEnd);
  if (url.substr(schemeEnd, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - schemeEnd).empty()) {
    why = "the address has no host";
    return std::nullopt;
  }
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (std::isalnum(c) || IsUrlPunctuation(ch)) {
      out += ch;
    } else {
      why = c < 0x20 || c == 0x7f ? "the address holds a control character"
                                  : std::string("the address holds '") + ch + "'";
      return std::nullopt;
    }
  }
  return out;
}

// A window to open a browser from: a real video driver, not the headless ones.
bool HasDisplay() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string_view d(driver);
  return d != "offscreen" && d != "dummy" && d != "evdev";
}

}  // namespace

void Device::Vibrate() {
  Haptics* h = Haptics::Current();
  if (h ? h->Rumble(kVibrateStrength, kVibrateMilliseconds)
        : Haptics::RumbleControllers(kVibrateStrength, kVibrateMilliseconds))
    return;
  Debug::Log("vibrate");
}

const char* NetworkReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

bool Application::OpenURL(std::string_view url) {
  std::string why;
  const std::optional<std::string> address = WebAddress(url, why);
  if (!address) {
    // The refused text is quoted escaped, so a hostile address cannot forge log lines.
    std::string shown;
    for (char ch : url.substr(0, 200)) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == 0x7f) shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
      else shown += ch;
    }
    Debug::LogWarning("OpenURL: refused \"" + shown + "\": " + why);
    return false;
  }
  if (!HasDisplay()) {
    Debug::Log("open url: " + *address);
    return true;
  }
  // SDL starts the desktop's opener directly (no shell between).
  if (SDL_OpenURL(address->c_str()) != 0) {
    Debug::LogWarning("OpenURL: the system could not open " + *address + ": " + SDL_GetError());
    return false;
  }
  Debug::Log("open url: " + *address);
  return true;
}

NetworkReachability Application::internetReachability() {
  if (_forcedReachability) return *_forcedReachability;
  if (const char* setting = std::getenv("ZANDRIK_REACHABILITY"); setting && *setting) {
    if (auto forced = Reachability::FromSetting(setting)) return *forced;
    if (_badSetting != setting) {
      _badSetting = setting;
      Debug::LogWarning(std::string("ZANDRIK_REACHABILITY=") + setting +
                        " is not none, lan or carrier; probing the network instead");
    }
  }
  const double now = SteadySeconds();
  if (now - _probedAt >= kProbeInterval) {
    _probed = Reachability::Classify(Reachability::ListInterfaces());
    _probedAt = now;
  }
  return _probed;
}

void Application::ForceInternetReachability(std::optional<NetworkReachability> forced) { _forcedReachability = forced; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond > 0 ? std::min(framesPerSecond, 1000) : -1;
}

int Application::targetFrameRate() { return _targetFrameRate; }

void Application::Quit() {
  if (World* w = World::Current()) w->RequestQuit();
}

void Screen::SetSleepTimeout(int timeout) {
  if (timeout != SleepTimeout::NeverSleep && timeout != SleepTimeout::SystemSetting) {
    Debug::LogWarning("Screen.SetSleepTimeout: " + std::to_string(timeout) +
                      " is neither NeverSleep nor SystemSetting; leaving sleep to the system");
    timeout = SleepTimeout::SystemSetting;
  }
  _sleepTimeout = timeout;
  const bool allowSleep = timeout == SleepTimeout::SystemSetting;
  // The hint covers a video system started later, the calls one running now.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowSleep ? "1" : "0");
  if (allowSleep) SDL_EnableScreenSaver();
  else SDL_DisableScreenSaver();
}

int Screen::sleepTimeout() { return _sleepTimeout; }
