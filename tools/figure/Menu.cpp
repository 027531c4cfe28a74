// The menu figure's animations: strolls at the menu's 1.2 units a second, the
// 3 units a second dash to the portal, idles and the jump into the portal.
#include "Figure.h"
#include "Moves.h"

namespace figure {

namespace {

using E = Ease;
constexpr double kWalkSpeed = 1.2;
constexpr double kRunSpeed = 3.0;
// MixTable builds the same names from its own copy of this text, so a change here alone would
// leave its crossfades pointing at names that no longer exist.
const std::string kPrefix = "Menu Movement/";

// The base for the four walks, which override fields before MakeGait turns them into keys. The
// planted foot travels from +half to -half, here 1.2 × 0.6 × 0.9 / 2 = 0.324. Another period
// changes the stride but not the ground speed.
Gait Stroll(const std::string& name) {
  Gait g;
  g.name = kPrefix + name;
  g.speed = kWalkSpeed;
  g.period = 0.9;  // stride 1.08
  // MakeGait throws unless stance × samples is whole, here 0.6 × 20 = 12. A share above one half
  // keeps both feet down together for part of the cycle.
  g.stance = 0.6;
  g.samples = 20;
  g.walk = true;
  g.lift = 0.12;
  g.overshoot = 0.04;
  g.lean = 3;
  g.nod = 2;
  g.armBase = {0, 4};
  g.armSwing = 24;
  g.elbow = 22;
  g.elbowSwing = 10;
  g.cape = 10;
  return g;
}

Anim MenuWalk() {
  Anim a = MakeGait(Stroll("Walk"));
  ClearEye(a);
  return a;
}

Anim MenuWalk2() {
  // A bouncy, happy walk: springy steps, big arm swings, head bobbing.
  Gait g = Stroll("Walk2");
  g.period = 0.75;
  g.hipDrop = 0.02;
  g.lift = 0.2;
  g.lean = -2;
  g.nodBob = 5;
  g.armSwing = 48;
  g.elbow = 40;
  g.elbowSwing = 25;
  g.legReach = 0.74;
  // MakeGait calls this after limiting the hip height, so the bounce must fit the slack that
  // legReach leaves: 0.74 + 0.035 = 0.775, just under its limit of 0.776. The bounce is zero at
  // both touchdowns and peaks at phases 0.25 and 0.75.
  g.extra = [](Body& b, double p) { b.hip.y += 0.035 * std::fabs(std::sin(2 * kPi * p)); };
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

Anim MenuWalk3() {
  // Tiptoeing like a cartoon sneak: crouched, knees high, hands up front.
  Gait g = Stroll("Walk3");
  g.period = 1.2;
  g.samples = 20;
  g.hipDrop = 0.12;
  g.legReach = 0.7;
  g.lift = 0.2;
  g.kick = 0.02;
  g.lean = 14;
  g.nod = -10;
  g.armBase = {70, 95};
  g.armSwing = 12;
  g.elbow = 100;
  g.elbowSwing = 10;
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

Anim MenuWalk4() {
  // A cool swagger: leaning back, long lazy steps, arms loose.
  Gait g = Stroll("Walk4");
  g.period = 1.0;
  g.lean = -7;
  g.leanBob = 2;
  g.nod = -6;
  g.armBase = {-10, -4};
  g.armSwing = 18;
  g.elbow = 12;
  g.elbowSwing = 6;
  // Assigned rather than added, since MakeGait sets no turn itself. The body sways once a cycle,
  // to 3 at phase 0.25 and -3 at 0.75.
  g.extra = [](Body& b, double p) { b.turn = 3 * std::sin(2 * kPi * p); };
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

// Starts from a plain Gait, so walk stays false and the hip follows hipDrop and bob: 0.075 down at
// mid-stance, 0.025 down in between, before the reach limit. With stance 0.35, both feet are in
// the air for 1 - 2 × 0.35 = 0.3 of the cycle.
Anim MenuRun() {
  Gait g;
  g.name = kPrefix + "Run";
  g.speed = kRunSpeed;
  g.period = 0.6;  // stride 1.8
  g.stance = 0.35;
  g.samples = 20;
  g.hipDrop = 0.05;
  g.bob = 0.025;
  g.lift = 0.3;
  g.kick = 0.1;
  g.lean = 12;
  g.nod = -4;
  g.armBase = {10, 10};
  g.armSwing = 45;
  g.elbow = 90;
  g.elbowSwing = 10;
  g.cape = 30;
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

// The first and last key of the seven idles, so that they loop without a jump and can follow one
// another.
Body Rest() { return Stand().Lean(1); }

Anim MenuIdle1() {
  // Standing about: weight shifting from foot to foot.
  Anim a(kPrefix + "Idle1", 2.4);
  a.Key(0, Rest(), E::InOutSine);
  a.Key(0.8, Body().Hip(0.025, -0.02).Plant().Lean(3).Nod(4).ArmF(10, 20).ArmB(-2, 14), E::InOutSine);
  a.Key(1.6, Body().Hip(-0.02, -0.012).Plant().Lean(-1).Nod(-2).ArmF(4, 14).ArmB(-9, 10), E::InOutSine);
  a.Key(2.4, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle2() {
  // Waves hello.
  Anim a(kPrefix + "Idle2", 2.0);
  a.Key(0, Rest(), E::OutBack);
  for (int i = 0; i < 5; ++i)
    a.Key(0.3 + i * 0.22, Stand().Lean(-3).Nod(-6).ArmF(i % 2 ? 150 : 170, i % 2 ? 10 : 40).ArmB(-8, 12),
          E::InOutSine);
  a.Key(2.0, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle3() {
  // Impatient: hands on the hips, tapping a foot.
  Anim a(kPrefix + "Idle3", 2.2);
  const Body hips = Body().Plant().Lean(-2).Nod(-4).HandF(0.1, 0.9).HandB(-0.12, 0.9);
  a.Key(0, Rest(), E::InOutSine);
  a.Key(0.35, hips, E::InOutSine);
  for (int i = 0; i < 4; ++i) {
    // The taps copy the const base pose, so a raised foot does not carry over into the next key.
    // The foot is up at 0.55, 0.85, 1.15 and 1.45, and down 0.15 seconds after each.
    a.Key(0.55 + i * 0.3, Body(hips).FootF(0.12, rig::kGround + 0.07).Nod(-1), E::OutQuad);
    a.Key(0.7 + i * 0.3, Body(hips), E::InQuad);
  }
  a.Key(2.2, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle4() {
  // A big stretch and a yawn.
  Anim a(kPrefix + "Idle4", 2.6);
  a.Key(0, Rest(), E::InOutSine);
  // The feet are set by hand instead of with Plant because the heels leave the ground. From here
  // to the next key hip and feet both rise by 0.005, which keeps the legs equally stretched.
  a.Key(0.6, Body().Hip(0, 0.02).FootB(-0.07, 0.08).FootF(0.03, 0.08).Lean(-12).Nod(-22).ArmF(172, 8).ArmB(160, 8)
                 .Scale(0.98, 1.03),
        E::InOutSine);
  a.Key(1.3, Body().Hip(0, 0.025).FootB(-0.07, 0.085).FootF(0.03, 0.085).Lean(-14).Nod(-26).ArmF(178, 4).ArmB(165, 4)
                 .Scale(0.97, 1.04),
        E::InOutSine);
  a.Key(1.8, Body().Hip(0, -0.03).Plant().Lean(6).Nod(8).ArmF(30, 40).ArmB(20, 40), E::InOutSine);
  a.Key(2.6, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle5() {
  // A little shuffle dance on the spot.
  Anim a(kPrefix + "Idle5", 2.0);
  a.Key(0, Rest(), E::InOutSine);
  for (int i = 0; i < 4; ++i) {
    const bool one = i % 2 == 0;
    a.Key(0.25 + i * 0.4,
          Body().Hip(0, -0.07).Stance(one ? -0.18 : -0.05, one ? 0.05 : 0.18).Lean(one ? 8 : -6)
              .ArmF(one ? 80 : 30, 100).ArmB(one ? 20 : 75, 100).Nod(one ? 8 : -6),
          E::InOutSine);
  }
  a.Key(2.0, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle6() {
  // Jumps and clicks the heels.
  Anim a(kPrefix + "Idle6", 1.6);
  a.Key(0, Rest(), E::OutQuad);
  a.Key(0.25, Body().Hip(0, -0.18).Plant().Lean(18).ArmF(-30, 30).ArmB(-40, 30), E::OutQuad);
  // In the air the whole body is moved and the legs are posed by angle; Plant would hold the feet
  // to the ground.
  a.Key(0.5, Body().Move(0, 0.38).LegF(-20, 80).LegB(-26, 82).ArmF(130, 20).ArmB(110, 20).Lean(-4).Nod(-12)
                 .Cape(50),
        E::InOutSine);
  a.Key(0.68, Body().Move(0, 0.42).LegF(-12, 60).LegB(-14, 62).ArmF(150, 10).ArmB(125, 10).Lean(-6).Nod(-16)
                  .Cape(60),
        E::InQuad);
  a.Key(0.9, Body().Hip(0, -0.15).Plant().Lean(14).ArmF(60, 30).ArmB(40, 30).Scale(1.07, 0.93), E::OutBack);
  a.Key(1.6, Rest());
  ClearEye(a);
  return a;
}

Anim MenuIdle7() {
  // Shrugs, palms up, and shakes its head.
  Anim a(kPrefix + "Idle7", 2.0);
  const Body shrug = Body().Plant().Lean(-4).ArmF(40, 95).ArmB(28, 95);
  a.Key(0, Rest(), E::OutBack);
  a.Key(0.35, Body(shrug).Nod(12), E::InOutSine);
  a.Key(0.65, Body(shrug).Nod(-6), E::InOutSine);
  a.Key(0.95, Body(shrug).Nod(12), E::InOutSine);
  a.Key(1.25, Body(shrug).Nod(-6), E::InOutSine);
  a.Key(2.0, Rest());
  ClearEye(a);
  return a;
}

Anim MenuJumpIn() {
  // Into the portal: crouch, spring up, dive head first and vanish.
  Anim a(kPrefix + "Jump_In_MineCraft", 1.3);
  a.Key(0, Rest(), E::OutQuad);
  a.Key(0.25, Body().Hip(-0.02, -0.2).Plant().Lean(24).Nod(-10).ArmF(-45, 30).ArmB(-55, 30), E::OutQuad);
  a.Key(0.55, Body().Move(0.1, 0.75).LegB(-10, 20).LegF(0, 15).ArmF(170, 5).ArmB(160, 5).Lean(-4).Nod(-12)
                  .Scale(0.94, 1.08).Cape(40),
        E::InOutSine);
  a.Key(0.85, Body().Move(0.25, 0.85).Turn(-90).LegB(-10, 10).LegF(-4, 10).ArmF(178, 0).ArmB(172, 0).Cape(70),
        E::InQuad);
  a.Key(1.15, Body().Move(0.35, 0.2).Turn(-175).LegB(-6, 4).LegF(-2, 4).ArmF(180, 0).ArmB(176, 0).Scale(0.3, 0.3)
                  .Cape(80),
        E::InQuad);
  // Ends at scale 0 and does not return to Rest, so it is no loop: whatever plays next has to
  // bring the figure's scale back.
  a.Key(1.3, Body().Move(0.36, 0.1).Turn(-180).ArmF(180, 0).ArmB(176, 0).Scale(0, 0));
  ClearEye(a);
  return a;
}

}  // namespace

// MixTable has pairs for these thirteen names. A new animation added here without a pair there
// gets the default crossfade of 0.15 seconds.
std::vector<Anim> MenuAnimations() {
  return {MenuWalk(),  MenuWalk2(), MenuWalk3(), MenuWalk4(), MenuRun(),   MenuIdle1(), MenuIdle2(),
          MenuIdle3(), MenuIdle4(), MenuIdle5(), MenuIdle6(), MenuIdle7(), MenuJumpIn()};
}

}  // namespace figure
