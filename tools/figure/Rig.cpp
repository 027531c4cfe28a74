/*
 * Turns a Body into bone keys by working outward from the hip: torso and shoulder first, then each
 * arm and leg. A limb that must reach a point goes through the two-bone solver to get a swing and
 * bend, after which it is handled like a limb given by angles. Mixing works on Bodies, not keys;
 * it solves both ends only so that a reach can be blended with plain angles.
 */
#include "Rig.h"

#include <algorithm>

namespace figure {

// fmod keeps the sign and leaves a value strictly between -360 and 360, so one shift is enough:
// -190 becomes 170, and -180 becomes 180.
double Wrap180(double deg) {
  double d = std::fmod(deg, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

// Limbs start at the setup angles, not at zero, so a limb the pose never mentions gets a zero key.
Body::Body() {
  for (int s = 0; s < 2; ++s) {
    arm[s] = Limb::Angles(rig::kArmSwing[s], rig::kElbow[s]);
    leg[s] = Limb::Angles(rig::kLegSwing[s], rig::kKnee[s]);
  }
}

// Only the target is stored here. It is solved later, so Hip or Lean may still be called
// afterwards, but a later Arm call replaces the whole limb and drops the reach.
Body& Body::Hand(Side s, double x, double y, bool flip) {
  arm[s].reach = true;
  arm[s].target = {x, y};
  arm[s].flip = flip;
  return *this;
}

Body& Body::Foot(Side s, double x, double y, bool flip) {
  leg[s].reach = true;
  leg[s].target = {x, y};
  leg[s].flip = flip;
  return *this;
}

Body& Body::Plant() { return Stance(SetupAnkle(kBack).x, SetupAnkle(kFront).x); }

Body& Body::Stance(double backX, double frontX) {
  FootB(backX, rig::kGround);
  return FootF(frontX, rig::kGround);
}

namespace {

// Two bones from `from` to `target`; the middle joint bends to the left of the
// line (counter-clockwise) when `ccw`. Gives both bones' world angles.
bool TwoBone(V2 from, V2 target, double l1, double l2, bool ccw, bool strict, double& a1, double& a2) {
  V2 d = target - from;
  double dist = Length(d);
  const double base = AngleOf(d);
  // Fails before a1 and a2 are written, so the caller must not use them. The margin lets a target
  // at full stretch pass despite rounding.
  if (strict && dist > l1 + l2 + 1e-3) return false;
  // The lower bound also applies when strict: a target too close never fails, the limb just folds
  // and misses it. It also keeps the division below away from zero.
  dist = std::clamp(dist, std::fabs(l1 - l2) + 1e-6, l1 + l2);
  // Law of cosines for the angle at `from`. For the arm (0.27 and 0.25) at distance 0.52, c is 1
  // and alpha 0: a straight limb.
  const double c = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
  const double alpha = Deg(std::acos(std::clamp(c, -1.0, 1.0)));
  a1 = base + (ccw ? alpha : -alpha);
  const V2 mid = from + Dir(a1) * l1;
  a2 = AngleOf(target - mid);
  return true;
}

std::string Format(V2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Indexed by Side, then upper or lower bone, so the rows must keep the order back, front.
const char* kArmNames[2][2] = {{"upperArmBack", "lowerArmBack"}, {"upperArmFront", "lowerArmFront"}};
const char* kLegNames[2][2] = {{"thighBack", "shinBack"}, {"thighFront", "shinFront"}};

}  // namespace

Pose Solve(const Body& body, const std::string& where, Joints* joints, bool strict) {
  using namespace rig;
  Pose pose;
  Joints j;
  j.hip = V2{0, kHipY} + body.hip;
  j.hipAngle = body.turn;
  // 90 is upright; leaning toward +x turns clockwise, hence the minus.
  j.torsoAngle = body.turn + 90 - body.lean;
  j.shoulder = j.hip + Dir(j.torsoAngle) * kShoulder;
  j.neck = j.hip + Dir(j.torsoAngle) * kTorso;
  j.headCenter = j.neck + Dir(j.torsoAngle - body.nod) * kHeadCenter;

  for (int s = 0; s < 2; ++s) {
    const Limb& a = body.arm[s];
    double swing = a.swing, bend = a.bend;
    if (a.reach) {
      double u, f;
      // Elbows bend backward and down unless flipped.
      if (!TwoBone(j.shoulder, a.target, kUpperArm, kForearm, a.flip, strict, u, f))
        throw std::runtime_error(where + ": the " + (s ? "front" : "back") + " hand cannot reach " +
                                 Format(a.target) + " from the shoulder at " + Format(j.shoulder));
      // The inverse of the `upper` formula below; change both together.
      swing = u - j.torsoAngle + 180;
      bend = f - u;
    }
    // Joints are rebuilt from the angles in both cases, so they agree with the keys even when the
    // limb falls short of its target.
    const double upper = j.torsoAngle - 180 + swing;
    j.elbow[s] = j.shoulder + Dir(upper) * kUpperArm;
    j.wrist[s] = j.elbow[s] + Dir(upper + bend) * kForearm;
    pose[kArmNames[s][0]].rotate = Wrap180(swing - kArmSwing[s]);
    pose[kArmNames[s][1]].rotate = Wrap180(bend - kElbow[s]);

    const Limb& l = body.leg[s];
    swing = l.swing;
    double knee = l.bend;
    if (l.reach) {
      double t, sh;
      // Knees bend forward unless flipped.
      if (!TwoBone(j.hip, l.target, kThigh, kShin, !l.flip, strict, t, sh))
        throw std::runtime_error(where + ": the " + (s ? "front" : "back") + " foot cannot reach " +
                                 Format(l.target) + " from the hip at " + Format(j.hip));
      swing = t - body.turn + 90;
      // A knee bends clockwise, opposite to an elbow, so the difference is taken the other way
      // round.
      knee = t - sh;
    }
    const double thigh = body.turn - 90 + swing;
    j.knee[s] = j.hip + Dir(thigh) * kThigh;
    j.ankle[s] = j.knee[s] + Dir(thigh - knee) * kShin;
    pose[kLegNames[s][0]].rotate = Wrap180(swing - kLegSwing[s]);
    // Negated for the same reason: a front knee of 70 against a setup of 6 gives a key of -64.
    pose[kLegNames[s][1]].rotate = Wrap180(-(knee - kKnee[s]));
  }

  j.guitarAngle = j.torsoAngle + kGuitarAngle + body.guitar;
  j.guitarOrigin = j.hip + Dir(j.torsoAngle) * kGuitarAlong + Dir(j.torsoAngle - 90) * kGuitarAhead;

  BoneKey& root = pose["root"];
  root.x = body.move.x;
  root.y = body.move.y;
  root.rotate = body.spin;
  root.sx = body.scale.x;
  root.sy = body.scale.y;
  BoneKey& hip = pose["hip"];
  hip.x = body.hip.x;
  hip.y = body.hip.y;
  hip.rotate = body.turn;
  pose["torso"].rotate = -body.lean;
  pose["head"].rotate = -body.nod;
  pose["cape"].rotate = -body.cape;
  BoneKey& guitar = pose["guitar"];
  guitar.rotate = body.guitar;
  guitar.sx = guitar.sy = body.guitarScale;
  BoneKey& prop = pose["prop"];
  prop.sx = prop.sy = body.propScale;
  if (joints) *joints = j;
  return pose;
}

// The arms don't affect the result, but the body's reaches are still solved strictly, so an
// unreachable one throws here. The guitar's scale is not applied.
V2 GuitarPoint(const Body& body, V2 local) {
  Joints j;
  Solve(body, "guitar point", &j);
  const double a = j.guitarAngle;
  return j.guitarOrigin + Dir(a) * local.x + Dir(a + 90) * local.y;
}

// The same chain as a leg in Solve with no turn. The front ankle comes out near x = 0.03, the back
// one near -0.07.
V2 SetupAnkle(Side s) {
  using namespace rig;
  const double thigh = -90 + kLegSwing[s];
  return V2{0, kHipY} + Dir(thigh) * kThigh + Dir(thigh - kKnee[s]) * kShin;
}

namespace {

double Num(double a, double b, double w) { return a + (b - a) * w; }

Limb MixLimb(const Limb& a, const Limb& b, double aSwing, double aBend, double bSwing, double bBend, double w) {
  Limb out;
  // Plain angles are not wrapped, so whole turns survive: halfway from 310 to 420 is 365.
  if (!a.reach && !b.reach) {
    out.swing = Num(a.swing, b.swing, w);
    out.bend = Num(a.bend, b.bend, w);
    return out;
  }
  // With different flips the joint would have to jump sides, so that case falls through to angles.
  if (a.reach && b.reach && a.flip == b.flip) {
    out.reach = true;
    out.flip = a.flip;
    out.target = Lerp(a.target, b.target, w);
    return out;
  }
  // Angles of a reach were solved by the caller; unwrap toward a.
  out.swing = Num(aSwing, aSwing + Wrap180(bSwing - aSwing), w);
  // The short way round: from 170 to -170 the difference wraps to 20, so the bend ends at 190.
  out.bend = Num(aBend, aBend + Wrap180(bBend - aBend), w);
  return out;
}

// The swing and bend a solved pose gives a limb.
void LimbAngles(const Pose& p, const char* const names[2], int s, bool isArm, double& swing, double& bend) {
  // Undoes the setup offsets Solve subtracted. The keys were wrapped, so whole turns are lost
  // here.
  const double key0 = p.at(names[0]).rotate, key1 = p.at(names[1]).rotate;
  if (isArm) {
    swing = key0 + rig::kArmSwing[s];
    bend = key1 + rig::kElbow[s];
  } else {
    swing = key0 + rig::kLegSwing[s];
    bend = -key1 + rig::kKnee[s];
  }
}

}  // namespace

Body Mix(const Body& a, const Body& b, double w, const std::string& where) {
  // Both ends are solved strictly whatever w is, so an unreachable target at either end throws.
  const Pose pa = Solve(a, where), pb = Solve(b, where);
  Body out;
  out.hip = Lerp(a.hip, b.hip, w);
  out.turn = Num(a.turn, b.turn, w);
  out.lean = Num(a.lean, b.lean, w);
  out.nod = Num(a.nod, b.nod, w);
  out.move = Lerp(a.move, b.move, w);
  out.scale = Lerp(a.scale, b.scale, w);
  out.spin = Num(a.spin, b.spin, w);
  out.cape = Num(a.cape, b.cape, w);
  out.guitar = Num(a.guitar, b.guitar, w);
  out.guitarScale = Num(a.guitarScale, b.guitarScale, w);
  out.propScale = Num(a.propScale, b.propScale, w);
  for (int s = 0; s < 2; ++s) {
    double as, ab, bs, bb;
    LimbAngles(pa, kArmNames[s], s, true, as, ab);
    LimbAngles(pb, kArmNames[s], s, true, bs, bb);
    out.arm[s] = MixLimb(a.arm[s], b.arm[s], as, ab, bs, bb, w);
    LimbAngles(pa, kLegNames[s], s, false, as, ab);
    LimbAngles(pb, kLegNames[s], s, false, bs, bb);
    out.leg[s] = MixLimb(a.leg[s], b.leg[s], as, ab, bs, bb, w);
  }
  return out;
}

}  // namespace figure
