// Rig: the stick figure's proportions and a pose language to animate it in.
//
// The figure stands on its root (the point between its feet), faces +x and is
// about 1.63 units tall. A Body is one whole pose in the figure's own terms:
// where the hip is, how far the torso leans, how each arm and leg swings or
// which point a hand or foot must reach. Solve() turns it into the bone keys
// of the skeleton file, which are relative to the setup pose.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace figure {

struct V2 {
  double x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
inline double Length(V2 a) { return std::hypot(a.x, a.y); }
inline V2 Lerp(V2 a, V2 b, double w) { return a + (b - a) * w; }

constexpr double kPi = 3.14159265358979323846;
inline double Rad(double deg) { return deg * kPi / 180.0; }
inline double Deg(double rad) { return rad * 180.0 / kPi; }
inline V2 Dir(double deg) { return {std::cos(Rad(deg)), std::sin(Rad(deg))}; }
inline double AngleOf(V2 v) { return Deg(std::atan2(v.y, v.x)); }
// The same angle in (-180, 180].
double Wrap180(double deg);

// Lengths in skeleton units (world units at scale 1).
namespace rig {
constexpr double kHipY = 0.82;        // hip above the feet in the setup pose
constexpr double kTorso = 0.44;       // hip to neck
constexpr double kShoulder = 0.40;    // hip to shoulders, along the torso
constexpr double kUpperArm = 0.27;
constexpr double kForearm = 0.25;
constexpr double kThigh = 0.41;
constexpr double kShin = 0.37;
constexpr double kHeadCenter = 0.19;  // neck to the centre of the head
constexpr double kHeadRadius = 0.17;
constexpr double kLimbWidth = 0.1;
constexpr double kTorsoWidth = 0.12;
// The ankle's height when the foot stands on the ground (the line's round cap
// reaches down to the root).
constexpr double kGround = kLimbWidth / 2;
// Setup swings and bends (see Limb), back limb first.
constexpr std::array<double, 2> kArmSwing = {-6, 6};
constexpr std::array<double, 2> kElbow = {10, 16};
constexpr std::array<double, 2> kLegSwing = {-4, 5};
constexpr std::array<double, 2> kKnee = {3, 6};
// The guitar hangs from the torso: its bone sits in front of the belly and its
// x axis runs up the neck.
constexpr double kGuitarAlong = 0.12;   // up the torso from the hip
constexpr double kGuitarAhead = 0.13;   // in front of the torso
constexpr double kGuitarAngle = -62;    // relative to the torso
}  // namespace rig

enum Side { kBack = 0, kFront = 1 };

// One arm or leg. Angles: `swing` is measured from hanging straight down along
// the body (0), positive toward the face: an arm at 90 points ahead, at 180
// straight up. `bend` is the elbow or knee: positive bends the natural way (a
// forearm forward and up, a shin backward). Or, with `reach`, the wrist or
// ankle goes to `target` (in root space) and the elbow or knee bends the
// natural way, or the other way with `flip`.
struct Limb {
  double swing = 0, bend = 0;
  bool reach = false;
  V2 target;
  bool flip = false;

  static Limb Angles(double swingDeg, double bendDeg) {
    Limb l;
    l.swing = swingDeg;
    l.bend = bendDeg;
    return l;
  }
};

struct Body {
  Body();

  V2 hip;            // the hip's offset from its setup place
  double turn = 0;   // the whole body about the hip, degrees counter-clockwise
  double lean = 0;   // torso forward (positive) or back, degrees
  double nod = 0;    // head forward (positive) or back
  std::array<Limb, 2> arm, leg;
  V2 move;           // the root's offset: the whole figure, feet included
  V2 scale{1, 1};    // the root's scale: squash and stretch about the feet
  double spin = 0;   // the root's rotation about the feet
  double cape = 0;   // the cape swung back (positive) from hanging down
  double guitar = 0;           // the guitar tipped up (positive)
  double guitarScale = 1;      // the guitar grows in from 0
  double propScale = 1;        // the band instrument on the ground grows in from 0

  // Builders, for poses written in one expression.
  Body& Hip(double x, double y) { hip = {x, y}; return *this; }
  Body& Turn(double d) { turn = d; return *this; }
  Body& Lean(double d) { lean = d; return *this; }
  Body& Nod(double d) { nod = d; return *this; }
  Body& Arm(Side s, double swingDeg, double bendDeg) { arm[s] = Limb::Angles(swingDeg, bendDeg); return *this; }
  Body& ArmB(double swingDeg, double bendDeg) { return Arm(kBack, swingDeg, bendDeg); }
  Body& ArmF(double swingDeg, double bendDeg) { return Arm(kFront, swingDeg, bendDeg); }
  Body& Hand(Side s, double x, double y, bool flip = false);
  Body& HandB(double x, double y, bool flip = false) { return Hand(kBack, x, y, flip); }
  Body& HandF(double x, double y, bool flip = false) { return Hand(kFront, x, y, flip); }
  Body& Leg(Side s, double swingDeg, double kneeDeg) { leg[s] = Limb::Angles(swingDeg, kneeDeg); return *this; }
  Body& LegB(double swingDeg, double kneeDeg) { return Leg(kBack, swingDeg, kneeDeg); }
  Body& LegF(double swingDeg, double kneeDeg) { return Leg(kFront, swingDeg, kneeDeg); }
  Body& Foot(Side s, double x, double y, bool flip = false);
  Body& FootB(double x, double y, bool flip = false) { return Foot(kBack, x, y, flip); }
  Body& FootF(double x, double y, bool flip = false) { return Foot(kFront, x, y, flip); }
  // Both feet stay on the ground where the setup pose puts them.
  Body& Plant();
  // Both feet on the ground at these x positions.
  Body& Stance(double backX, double frontX);
  Body& Move(double x, double y) { move = {x, y}; return *this; }
  Body& Scale(double sx, double sy) { scale = {sx, sy}; return *this; }
  Body& Spin(double d) { spin = d; return *this; }
  Body& Cape(double d) { cape = d; return *this; }
  Body& Guitar(double d) { guitar = d; return *this; }
  Body& GuitarScale(double s) { guitarScale = s; return *this; }
  Body& PropScale(double s) { propScale = s; return *this; }
};

// The bones a Body moves, parents first (the skeleton file's order).
constexpr std::array<const char*, 15> kPosedBones = {
    "root", "hip", "torso", "head", "cape", "guitar", "upperArmBack", "lowerArmBack",
    "upperArmFront", "lowerArmFront", "thighBack", "shinBack", "thighFront", "shinFront", "prop"};

// The bone values of one pose, relative to the setup pose (the file's keys).
struct BoneKey {
  double rotate = 0, x = 0, y = 0, sx = 1, sy = 1;
};
using Pose = std::map<std::string, BoneKey>;

// Where the parts of a solved body are, in root space (before the root's own
// move, scale and spin).
struct Joints {
  V2 hip, shoulder, neck, headCenter;
  std::array<V2, 2> elbow, wrist, knee, ankle;
  double torsoAngle = 0;   // world direction of the torso bone
  double hipAngle = 0;
  V2 guitarOrigin;         // the guitar bone
  double guitarAngle = 0;
};

// Solves the body's reaches and gives the keys of every bone. Throws
// std::runtime_error when a hand or foot cannot reach its target, naming
// `where` (the animation and time), so a pose that would stretch a limb never
// reaches the file. Not `strict` (poses in between keys, where an overshooting
// ease may lift the hip a hair too high), the limb straightens toward it.
Pose Solve(const Body& body, const std::string& where, Joints* joints = nullptr, bool strict = true);

// A point on the guitar (x up the neck from the bone, y across) in root space.
V2 GuitarPoint(const Body& body, V2 local);

// The ankles of the setup pose.
V2 SetupAnkle(Side s);

// Bodies in between: every number moves from a to b by w. Reaches stay
// reaches when both ends reach; otherwise both ends are solved to angles first.
Body Mix(const Body& a, const Body& b, double w, const std::string& where);

}  // namespace figure
