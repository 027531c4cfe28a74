// The fish-eye screen transition: the live picture swells through a lens at the
// centre of the screen and settles again, its red and blue channels pulled
// apart, while the game keeps running underneath (a level can load behind it).
#pragma once

#include <string>
#include <string_view>

class Transition {
 public:
  // Plays the effect over the screen for `duration` seconds of real time
  // (unaffected by the time scale):
  //   size              radius of the lens, as a fraction of the screen height
  //   zoom              magnification at the centre of the lens at the peak
  //   colourSeparation  red/blue offset at the peak, in pixels at 720 lines
  // The strength rises and falls smoothly (zero at both ends, peak half way).
  // With a scene name the scene is loaded (SceneManager::LoadScene) at the
  // peak, hidden by the lens; empty loads nothing. Playing again restarts.
  // Without a renderer nothing is drawn, but the scene still loads at once.
  static void PlayFishEye(float duration, float size, float zoom, float colourSeparation,
                          std::string_view sceneToLoad = {});
  static bool isPlaying();
  // Ends the effect now (no scene load if it was still due).
  static void Stop();
};
