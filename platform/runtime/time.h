// Frame time. Scaled values stop while the time scale is 0 (the pause panel);
// unscaled values keep running.
#pragma once

#include <cstdint>

class Time {
 public:
  // Seconds since the last frame, times the time scale.
  static float deltaTime();
  static float unscaledDeltaTime();
  // The physics step, 0.02 s by default (project settings).
  static float fixedDeltaTime();
  // Scaled seconds since the run started.
  static double time();
  static double unscaledTime();
  static float timeScale();
  // 0 pauses scaled waits, tweens and physics steps; 1 is normal speed.
  static void SetTimeScale(float scale);
  static int64_t frameCount();
};
