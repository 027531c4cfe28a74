// Moves: cycles worked out rather than keyed by hand. A gait is a walk or run
// whose planted foot travels backward at exactly the ground speed, so the feet
// do not skate: stride length (speed × period) over one period is that speed.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "Anim.h"

namespace figure {

// The pose every standing animation starts from and returns to.
inline Body Stand() { return Body().Plant(); }

// Shows the open eye again after an animation that closed or swapped it.
inline void ClearEye(Anim& a) { a.Show("eye", 0, "eye"); }

struct Gait {
  std::string name;
  double speed = 1;     // ground speed the planted foot matches, units per second
  double period = 1;    // one cycle (a step of each foot), seconds
  double stance = 0.5;  // share of the period each foot is planted
  int samples = 16;     // keys per cycle; stance × samples and samples / 2 must be whole
  double hipX = 0;      // the hip ahead of the feet's middle
  double hipDrop = 0;   // the hip's mean drop below its setup height
  double bob = 0;       // runs: the hip's rise and fall, lowest at mid-stance
  bool walk = false;    // walks: the hip rides on the planted leg instead
  double legReach = 0.772;  // walks: how far the planted leg may stretch
  double lift = 0.2;    // swing foot height at mid-swing
  double kick = 0;      // heel kicked back early in the swing
  double overshoot = 0.06;  // the swing foot reaches past touchdown, then plants
  double lean = 0, leanBob = 0;
  double nod = 0, nodBob = 0;
  std::array<double, 2> armBase{0, 0};  // back, front
  double armSwing = 30, elbow = 30, elbowSwing = 10;
  double cape = 0;
  // Changes each sampled body (hands on a wall, a wobble); `phase` is 0 to 1.
  std::function<void(Body&, double phase)> extra;
};

// The gait as a looping animation with a footstep event at each touchdown.
// Throws if a planted foot cannot reach the ground.
Anim MakeGait(const Gait& g);

// A smooth path through points at given times (Catmull-Rom), for swings.
V2 PathAt(const std::vector<std::pair<double, V2>>& keys, double t);

}  // namespace figure
