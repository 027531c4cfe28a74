/*
 * Rumbles through one SDL haptic device chosen by Open, and falls back to the open game
 * controllers when there is no such device or it refuses the effect. Until Open has succeeded,
 * Rumble goes straight to the controllers. Each instance remembers the one it replaced as current.
 */
#include "engine/device/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/runtime/log.h"

namespace {
Haptics* g_current = nullptr;  // swapped by construction, like the world
}

Haptics::Haptics() {
  _previous = g_current;
  g_current = this;
}

Haptics::~Haptics() {
  // The device is closed before its subsystem, which is shut down only if Open started it.
  if (_haptic) SDL_HapticClose(_haptic);
  if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (g_current == this) g_current = _previous;
}

Haptics* Haptics::Current() { return g_current; }

bool Haptics::Open() {
  if (_haptic) return true;
  if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    _ownsSubsystem = true;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    // SDL wants rumble initialised before it can be played, so a device failing either call is
    // closed and the next index tried.
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      _haptic = h;
      Debug::Log(std::string("device: vibration through ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
      return true;
    }
    SDL_HapticClose(h);
  }
  return false;
}

bool Haptics::Rumble(float strength, uint32_t milliseconds) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (_haptic && SDL_HapticRumblePlay(_haptic, strength, milliseconds) == 0) return true;
  return RumbleControllers(strength, milliseconds);
}

bool Haptics::RumbleControllers(float strength, uint32_t milliseconds) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  // Scaled to SDL's 16-bit motor range and truncated: 0.5 gives 32767, used for both motors.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Only pads the input system has open; opening one here would close it again.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (c && SDL_GameControllerRumble(c, level, level, milliseconds) == 0) return true;
  }
  return false;
}
