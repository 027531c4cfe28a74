#include "Moves.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace figure {

V2 PathAt(const std::vector<std::pair<double, V2>>& keys, double t) {
  if (keys.empty()) return {};
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  size_t i = 0;
  while (i + 2 < keys.size() && t > keys[i + 1].first) ++i;
  const auto& [t1, p1] = keys[i];
  const auto& [t2, p2] = keys[i + 1];
  // Tangents from the neighbours (one-sided at the ends), per unit of time.
  auto tangent = [&](size_t k) {
    const size_t a = k == 0 ? 0 : k - 1, b = std::min(k + 1, keys.size() - 1);
    return (keys[b].second - keys[a].second) * (1.0 / (keys[b].first - keys[a].first));
  };
  const double h = t2 - t1, s = (t - t1) / h;
  const V2 m1 = tangent(i) * h, m2 = tangent(i + 1) * h;
  const double s2 = s * s, s3 = s2 * s;
  return p1 * (2 * s3 - 3 * s2 + 1) + m1 * (s3 - 2 * s2 + s) + p2 * (-2 * s3 + 3 * s2) + m2 * (s3 - s2);
}

Anim MakeGait(const Gait& g) {
  const double stepsInStance = g.stance * g.samples;
  if (std::fabs(stepsInStance - std::round(stepsInStance)) > 1e-9 || g.samples % 2)
    throw std::runtime_error(g.name + ": stance × samples and samples / 2 must be whole numbers");
  const double half = g.speed * g.stance * g.period / 2;  // planted foot from +half to -half
  const double ground = rig::kGround;

  // Where a foot is at its own phase p (0 = touchdown), relative to the feet's middle.
  auto foot = [&](double p) -> V2 {
    p -= std::floor(p);
    if (p <= g.stance) return {half - g.speed * p * g.period, ground};
    const double u = (p - g.stance) / (1 - g.stance);
    const std::vector<std::pair<double, V2>> swing = {
        {0.0, {-half, ground}},
        {0.28, {-half - g.kick, ground + g.lift * (g.walk ? 0.5 : 0.75)}},
        {0.55, {0.1 * half, ground + g.lift}},
        {0.82, {half + g.overshoot, ground + g.lift * 0.4}},
        {1.0, {half, ground}},
    };
    return PathAt(swing, u);
  };

  Anim a(g.name, g.period);
  for (int i = 0; i <= g.samples; ++i) {
    const double phase = double(i % g.samples) / g.samples;
    const V2 front = foot(phase), back = foot(phase + 0.5);
    const double twice = std::cos(4 * kPi * (phase - g.stance / 2));  // 1 at each mid-stance
    double hipY = -g.hipDrop - g.bob * twice;
    if (g.walk) {
      // The hip rides on whichever leg is planted; both planted, on the lower.
      double top = rig::kHipY - g.hipDrop;
      for (const V2& f : {front, back}) {
        if (f.y > ground + 1e-9) continue;
        const double dx = f.x - g.hipX;
        top = std::min(top, ground + std::sqrt(std::max(0.0, g.legReach * g.legReach - dx * dx)));
      }
      hipY = top - rig::kHipY;
    }
    // Never higher than a foot, planted or swinging, can follow.
    for (const V2& f : {front, back}) {
      const double dx = f.x - g.hipX, reach = 0.776;
      if (std::fabs(dx) < reach) hipY = std::min(hipY, f.y + std::sqrt(reach * reach - dx * dx) - rig::kHipY);
    }
    const double swing = std::cos(2 * kPi * phase);  // 1 when the front foot lands
    Body b;
    b.Hip(g.hipX, hipY)
        .Lean(g.lean + g.leanBob * twice)
        .Nod(g.nod + g.nodBob * twice)
        .ArmB(g.armBase[kBack] + g.armSwing * swing, g.elbow + g.elbowSwing * swing)
        .ArmF(g.armBase[kFront] - g.armSwing * swing, g.elbow - g.elbowSwing * swing)
        .FootF(front.x, front.y)
        .FootB(back.x, back.y)
        .Cape(g.cape + 8 * std::sin(4 * kPi * phase));
    if (g.extra) g.extra(b, phase);
    a.Key(g.period * i / g.samples, b, Ease::Linear);
  }
  a.Event(0, "footstep", 1);
  a.Event(g.period / 2, "footstep", 0);
  return a;
}

}  // namespace figure
