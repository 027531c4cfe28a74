// FishEyeEffect: the state and drawing of the fish-eye transition. The frame
// is drawn into a texture first; this draws that texture through a lens
// magnifying the middle up to `zoom` times (the edges compressed), each colour
// channel read through coordinates of its own: red and blue shifted apart
// radially.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"

class Display;

class FishEyeEffect {
 public:
  struct Settings {
    float duration = 1.0f;          // real seconds
    float size = 0.08f;             // lens radius, fraction of the screen height
    float zoom = 10.0f;             // magnification at the lens centre at the peak
    float colourSeparation = 3.0f;  // red/blue offset at the peak, pixels at 720 lines
  };

  // Starts (or restarts) the effect; `sceneToLoad` empty loads nothing.
  void Play(const Settings& settings, std::string sceneToLoad);
  void Stop();
  bool isPlaying() const { return _playing; }
  // 0 at the start, 1 at the end.
  float progress() const;
  // Warp strength now: rises from 0 to 1 at half time and falls back to 0.
  float strength() const;
  const Settings& settings() const { return _settings; }

  // Advances by real seconds. Returns the scene to load when the effect passes
  // its peak this step (once), empty otherwise.
  std::string Advance(float unscaledDeltaTime);

  // Draws `frameTexture` (width × height pixels) warped over the whole of the
  // display's current target.
  void Draw(Display& display, uint32_t frameTexture, int width, int height);

 private:
  Settings _settings;
  std::string _scene;
  double _elapsed = 0;
  bool _playing = false;
  bool _sceneDue = false;
};
