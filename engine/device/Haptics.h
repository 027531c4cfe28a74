// Haptics: what Device::Vibrate rumbles. The executable opens it once; without
// it, or with no device that can rumble, a vibration is a log line only.
// Creating one makes it the current one; destroying it restores the previous.
#pragma once

#include <cstdint>

struct _SDL_Haptic;

class Haptics {
 public:
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  static Haptics* Current();

  // Starts SDL's haptic support and opens the first device that can rumble.
  // False when there is none (game controllers can still rumble).
  bool Open();
  bool isOpen() const { return _haptic != nullptr; }

  // One buzz at `strength` (0 to 1) for `milliseconds`, on the opened haptic
  // device or else on the first open game controller that rumbles. False when
  // nothing could.
  bool Rumble(float strength, uint32_t milliseconds);
  // The same on game controllers only (works without a Haptics object).
  static bool RumbleControllers(float strength, uint32_t milliseconds);

 private:
  _SDL_Haptic* _haptic = nullptr;
  bool _ownsSubsystem = false;
  Haptics* _previous = nullptr;
};
