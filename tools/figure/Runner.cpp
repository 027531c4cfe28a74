// The runner's animations: idles, the run and its variants, jumps, falls,
// landings, deaths, wins and the special moves. The rivals and the prisoner
// play the same names.
//
// Where the moves meet the level (all in figure units from the feet, facing
// +x; docs/art.md has the table): a ledge is gripped at kLedge, a climbable
// wall is kWallX ahead, monkey bars and candles are held at kBarY and kGripY.
#include "Figure.h"
#include "Moves.h"

namespace figure {

namespace {

using E = Ease;
const V2 kLedge{0.34, 1.18};
constexpr double kWallX = 0.27;
constexpr double kGripY = 1.86;   // candle and pendulum handle
constexpr double kGripX = 0.06;
constexpr double kBarY = 1.9;     // monkey bars
constexpr double kClimbSpeed = 3;
constexpr double kMonkeyStep = 1;  // the runner moves this far per half cycle

// The crossed-out eye of the deaths is cleared by everything else.
Anim Idle1() {
  Anim a("Idle1", 2.0);
  const Body rest = Stand().Lean(1);
  a.Key(0, rest);
  a.Key(1.0, Body().Hip(0, -0.018).Plant().Lean(2.5).Nod(4).ArmB(-3, 15).ArmF(9, 21));
  a.Key(2.0, rest);
  ClearEye(a);
  return a;
}

Anim Idle2() {
  // Scratches the head, then looks up, thinking.
  Anim a("Idle2", 2.4);
  const Body rest = Stand().Lean(1);
  a.Key(0, rest, E::InOutQuad);
  a.Key(0.35, Stand().Lean(2).Nod(10).HandF(0.1, 1.64), E::InOutSine);
  for (int i = 0; i < 5; ++i)
    a.Key(0.5 + i * 0.14, Stand().Lean(2).Nod(10).HandF(i % 2 ? 0.06 : 0.14, i % 2 ? 1.62 : 1.66), E::InOutSine);
  a.Key(1.3, Stand().Lean(-2).Nod(-14).HandF(0.13, 1.35).ArmB(-10, 20), E::InOutSine);
  a.Key(1.8, Stand().Lean(-1).Nod(-10).ArmF(20, 40).ArmB(-8, 18), E::InOutSine);
  a.Key(2.4, rest);
  ClearEye(a);
  return a;
}

Anim Idle3() {
  // Shades the eyes and looks far ahead, up on the toes, a hand on the hip.
  Anim a("Idle3", 2.4);
  const Body rest = Stand().Lean(1);
  auto look = [](double nod, double rise) {
    // On tiptoe: the ankles lifted off the ground.
    return Body().Hip(0.01, 0.01 + rise).FootB(-0.07, 0.08).FootF(0.03, 0.08).Lean(9).Nod(nod).HandF(0.24, 1.52)
        .HandB(-0.1, 0.9);
  };
  a.Key(0, rest, E::InOutCubic);
  a.Key(0.4, look(-4, 0.0), E::InOutSine);
  a.Key(0.8, look(4, 0.01), E::InOutSine);
  a.Key(1.2, look(-6, 0.0), E::InOutSine);
  a.Key(1.6, look(2, 0.0), E::InOutCubic);
  a.Key(2.4, rest);
  ClearEye(a);
  return a;
}

Anim Run() {
  Gait g;
  g.name = "Run";
  g.speed = 5.25;
  g.period = 0.5;  // stride 2.625: speed × period
  g.stance = 0.25;
  g.samples = 16;
  g.hipDrop = 0.08;
  g.bob = 0.035;
  g.lift = 0.42;
  g.kick = 0.16;
  g.overshoot = 0.1;
  g.lean = 16;
  g.leanBob = 2;
  g.nod = -6;
  g.nodBob = 2;
  g.armBase = {12, 12};
  g.armSwing = 58;
  g.elbow = 95;
  g.elbowSwing = 12;
  g.cape = 38;
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

Anim RunIce() {
  // On ice the feet paddle faster than the body slides, arms out for balance.
  Gait g;
  g.name = "Run_ice";
  g.speed = 2.4;
  g.period = 0.4;
  g.stance = 0.3;
  g.samples = 20;
  g.hipDrop = 0.09;
  g.bob = 0.02;
  g.lift = 0.26;
  g.kick = 0.08;
  g.lean = -6;
  g.leanBob = 4;
  g.nod = 8;
  g.armBase = {-40, 70};
  g.armSwing = 45;
  g.elbow = 25;
  g.elbowSwing = 20;
  g.cape = 25;
  g.extra = [](Body& b, double p) { b.turn = 4 * std::sin(2 * kPi * p); };
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

Anim CarefulWalk() {
  // Iron bars: short, careful steps at 30 % of the run speed, arms out.
  Gait g;
  g.name = "Careful_walk";
  g.speed = 5.25 * 0.3;
  g.period = 0.6;
  g.stance = 0.6;
  g.samples = 20;
  g.walk = true;
  g.hipDrop = 0.05;
  g.lift = 0.1;
  g.overshoot = 0.03;
  g.lean = 6;
  g.leanBob = 2;
  g.nod = 14;
  g.armBase = {-70, 78};
  g.armSwing = 10;
  g.elbow = 12;
  g.elbowSwing = 6;
  g.cape = 6;
  g.extra = [](Body& b, double p) { b.turn = 3 * std::sin(2 * kPi * p + 0.6); };
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

Anim Push() {
  // Leans into an obstacle, palms on it, feet digging in.
  Gait g;
  g.name = "Push";
  g.speed = 0.7;
  g.period = 0.8;
  g.stance = 0.7;
  g.samples = 20;
  g.walk = true;
  g.hipX = -0.16;
  g.hipDrop = 0.1;
  g.legReach = 0.74;
  g.lift = 0.09;
  g.overshoot = 0.02;
  g.lean = 38;
  g.leanBob = 2;
  g.nod = -22;
  g.cape = 20;
  g.extra = [](Body& b, double p) {
    const double shove = 0.015 * std::sin(4 * kPi * p);
    b.HandF(0.5, 1.06 + shove).HandB(0.48, 0.96 - shove);
  };
  Anim a = MakeGait(g);
  ClearEye(a);
  return a;
}

// The crouch every jump springs from.
Body Crouch(double depth, double lean) {
  return Body().Hip(-0.02, -depth).Plant().Lean(lean).Nod(-8).ArmB(-50, 25).ArmF(-40, 25);
}

Anim Jump1() {
  Anim a("Jump1", 0.55);
  a.Key(0, Stand().Lean(4), E::OutQuad);
  a.Key(0.07, Crouch(0.15, 20), E::OutQuad);
  a.Key(0.18, Body().Hip(0, 0.05).LegB(-10, 6).LegF(4, 8).ArmB(150, 10).ArmF(165, 10).Lean(-4).Scale(0.93, 1.09)
                  .Cape(30),
        E::InOutSine);
  a.Key(0.36, Body().Hip(0, 0.1).LegB(40, 100).LegF(78, 115).ArmB(118, 40).ArmF(140, 32).Lean(6).Cape(55),
        E::InOutSine);
  a.Key(0.55, Body().Hip(0, 0.08).LegB(18, 60).LegF(42, 70).ArmB(95, 30).ArmF(112, 28).Lean(4).Cape(50));
  ClearEye(a);
  return a;
}

Anim Jump2() {
  // A running leap: legs split, the opposite arm reaching ahead.
  Anim a("Jump2", 0.6);
  a.Key(0, Stand().Lean(6), E::OutQuad);
  a.Key(0.06, Crouch(0.12, 22), E::OutQuad);
  a.Key(0.2, Body().Hip(0, 0.06).LegF(78, 10).LegB(-48, 75).ArmB(125, 15).ArmF(-45, 30).Lean(14).Nod(-8)
                 .Cape(45),
        E::InOutSine);
  a.Key(0.42, Body().Hip(0, 0.07).LegF(70, 25).LegB(-40, 85).ArmB(115, 25).ArmF(-35, 40).Lean(10).Cape(55),
        E::InOutSine);
  a.Key(0.6, Body().Hip(0, 0.06).LegF(55, 45).LegB(-20, 70).ArmB(90, 30).ArmF(10, 40).Lean(6).Cape(50));
  ClearEye(a);
  return a;
}

Anim Jump3() {
  // A front flip, tucked, opening up at the end.
  Anim a("Jump3", 0.72);
  a.Key(0, Stand().Lean(4), E::OutQuad);
  a.Key(0.06, Crouch(0.13, 24), E::OutQuad);
  a.Key(0.16, Body().Hip(0, 0.12).LegB(-8, 8).LegF(2, 8).ArmB(160, 10).ArmF(170, 10).Lean(-4).Cape(30), E::InSine);
  const Body tuck = Body().Hip(0, 0.3).LegB(95, 135).LegF(110, 140).ArmB(70, 90).ArmF(85, 95).Lean(30).Nod(25)
                        .Cape(60);
  a.Key(0.3, Body(tuck).Turn(-120), E::Linear);
  a.Key(0.44, Body(tuck).Turn(-250), E::OutQuad);
  a.Key(0.58, Body().Hip(0, 0.16).LegB(20, 50).LegF(45, 60).ArmB(120, 20).ArmF(100, 20).Lean(5).Turn(-350)
                  .Cape(50),
        E::OutSine);
  a.Key(0.72, Body().Hip(0, 0.08).LegB(15, 45).LegF(35, 55).ArmB(110, 25).ArmF(95, 25).Lean(4).Turn(-360)
                  .Cape(50));
  ClearEye(a);
  return a;
}

Anim Jump4() {
  // Launched upward: one fist high, body stretched, the rest streaming.
  Anim a("Jump4", 0.4);
  const Body up = Body().Hip(0, 0.04).ArmF(176, 4).ArmB(-25, 35).LegF(-4, 10).LegB(-14, 30).Lean(-4).Nod(-12)
                      .Scale(0.96, 1.05).Cape(8);
  a.Key(0, up, E::InOutSine);
  a.Key(0.2, Body(up).ArmB(-32, 45).LegB(-10, 40).Cape(-6).Scale(0.97, 1.04), E::InOutSine);
  a.Key(0.4, up);
  ClearEye(a);
  return a;
}

Anim Fall1() {
  // Arms up, legs dangling, waving a little.
  Anim a("Fall1", 0.6);
  const Body f = Body().Hip(0, 0.05).ArmF(158, 20).ArmB(112, 45).LegF(30, 50).LegB(-12, 15).Lean(-6).Nod(-12)
                     .Turn(3).Cape(150);
  a.Key(0, f, E::InOutSine);
  a.Key(0.3, Body(f).ArmF(110, 50).ArmB(165, 15).LegF(-4, 15).LegB(24, 55).Turn(-3).Nod(-4).Cape(165),
        E::InOutSine);
  a.Key(0.6, f);
  ClearEye(a);
  return a;
}

Anim Fall2() {
  // Windmilling arms and bicycling legs: a fall that flails.
  Anim a("Fall2", 0.5);
  for (int i = 0; i <= 8; ++i) {
    const double p = i / 8.0, w = 2 * kPi * p;
    Body b;
    b.Hip(0, 0.06)
        .ArmF(100 + 360 * p, 30)
        .ArmB(280 + 360 * p, 30)
        .LegF(35 + 30 * std::sin(w), 70 + 40 * std::cos(w))
        .LegB(35 - 30 * std::sin(w), 70 - 40 * std::cos(w))
        .Lean(-10 + 4 * std::sin(2 * w))
        .Nod(-12 + 10 * std::sin(2 * w))
        .Turn(5 * std::sin(w))
        .Cape(150 + 15 * std::sin(2 * w));
    a.Key(0.5 * p, b, E::Linear);
  }
  ClearEye(a);
  return a;
}

Anim Fall3() {
  // Spread like a skydiver, fluttering.
  Anim a("Fall3", 0.8);
  const Body f = Body().Hip(0, 0.06).Turn(-32).ArmF(115, 45).ArmB(70, 45).LegF(38, 45).LegB(-30, 55).Lean(10)
                     .Nod(-20).Cape(140);
  a.Key(0, f, E::InOutSine);
  a.Key(0.4, Body(f).ArmF(128, 28).ArmB(84, 28).LegF(28, 58).LegB(-38, 42).Turn(-27).Cape(155), E::InOutSine);
  a.Key(0.8, f);
  ClearEye(a);
  return a;
}

// Landings: an impact squash on bent knees, a stretch back up, settle.
Anim Land1() {
  Anim a("Land1", 0.42);
  a.Key(0, Body().Hip(0, -0.02).Plant().ArmF(60, 30).ArmB(45, 30).Lean(4), E::OutQuad);
  a.Key(0.06, Body().Hip(-0.02, -0.22).Plant().Lean(22).Nod(12).ArmF(40, 45).ArmB(25, 45).Scale(1.14, 0.86)
                  .Cape(50),
        E::OutBack);
  a.Key(0.22, Body().Hip(0, -0.005).Plant().Lean(2).ArmF(10, 20).ArmB(-10, 15).Scale(0.97, 1.04).Cape(10),
        E::InOutSine);
  a.Key(0.42, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim Land2() {
  // Superhero landing: a knee and a fist on the ground, then up.
  Anim a("Land2", 0.7);
  const Body down = Body().Hip(-0.02, -0.44).FootF(0.3, rig::kGround).FootB(-0.46, 0.07).Lean(48).Nod(-30)
                        .HandF(0.34, 0.2).ArmB(-75, 20).Scale(1.08, 0.93).Cape(70);
  a.Key(0, Body().Hip(0, -0.04).Plant().ArmF(70, 30).ArmB(40, 30), E::OutQuad);
  a.Key(0.08, down, E::OutQuad);
  a.Key(0.3, Body(down).Scale(1, 1).Hip(-0.02, -0.42).Cape(55), E::InOutCubic);
  a.Key(0.55, Body().Hip(0, 0).Plant().Lean(4).Nod(-6).ArmF(8, 20).ArmB(-12, 15).Cape(10), E::InOutSine);
  a.Key(0.7, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim Land3() {
  // A light landing, arms thrown wide for balance.
  Anim a("Land3", 0.48);
  a.Key(0, Body().Hip(0, -0.02).Plant().ArmF(90, 20).ArmB(80, 20), E::OutQuad);
  a.Key(0.05, Body().Hip(0, -0.13).Stance(-0.14, 0.12).Lean(10).ArmF(92, 10).ArmB(-72, 10).Scale(1.08, 0.92)
                  .Cape(40),
        E::OutBack);
  a.Key(0.2, Body().Hip(0, -0.03).Stance(-0.14, 0.12).Lean(-2).ArmF(100, 25).ArmB(-60, 20).Scale(0.98, 1.02),
        E::InOutSine);
  a.Key(0.34, Body().Hip(0, -0.01).Stance(-0.1, 0.06).Lean(3).ArmF(40, 20).ArmB(-25, 15), E::InOutSine);
  a.Key(0.48, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim Unbalance() {
  // On the edge: leans out, windmills both arms, a foot lifted, and recovers.
  Anim a("Unbalance", 1.1);
  auto wobble = [](double lean, double arms, double footUp) {
    return Body().Hip(-0.02, -0.02).FootB(-0.07, rig::kGround).FootF(0.2, rig::kGround + footUp).Lean(lean)
        .Nod(lean * 0.6).ArmF(arms, 25).ArmB(arms - 20, 25).Turn(-lean * 0.15);
  };
  a.Key(0, Stand().Lean(2), E::OutQuad);
  a.Key(0.12, wobble(24, 100, 0.16), E::InOutSine);
  a.Key(0.3, wobble(-12, 200, 0.2), E::InOutSine);
  a.Key(0.48, wobble(20, 310, 0.22), E::InOutSine);
  a.Key(0.66, wobble(-8, 420, 0.14), E::InOutSine);
  a.Key(0.86, wobble(6, 560, 0.04), E::InOutSine);
  a.Key(1.1, Stand().Lean(1).ArmF(726, 16).ArmB(714, 10));
  ClearEye(a);
  return a;
}

Anim FallDie() {
  // Blown backward, one tumble, flat on the back; held long enough that a
  // looping player never sees it start over before the respawn.
  Anim a("Fall Die", 2.5);
  a.Key(0, Stand().Lean(4), E::OutQuad);
  a.Key(0.08, Body().Hip(0, 0.1).Lean(-32).Nod(-28).ArmF(105, 10).ArmB(85, 10).LegF(42, 20).LegB(26, 35)
                  .Cape(120),
        E::Linear);
  const Body tumble = Body().Lean(-10).Nod(-20).ArmF(140, 30).ArmB(40, 60).LegF(30, 60).LegB(-10, 80).Cape(140);
  a.Key(0.3, Body(tumble).Hip(-0.05, 0.45).Turn(100), E::Linear);
  a.Key(0.52, Body(tumble).Hip(-0.1, 0.55).Turn(210), E::Linear);
  a.Key(0.74, Body(tumble).Hip(-0.15, 0.25).Turn(320), E::InQuad);
  const Body flat = Body().Hip(-0.2, -0.69).Turn(450).Lean(0).Nod(-8).ArmF(165, -25).ArmB(25, 30).LegF(8, 30)
                        .LegB(-4, 8).Cape(0);
  a.Key(0.95, flat, E::OutQuad);
  a.Key(1.08, Body(flat).Hip(-0.2, -0.62).LegF(20, 50).ArmF(150, -10).Nod(-18), E::InQuad);
  a.Key(1.22, flat, E::OutQuad);
  a.Key(1.4, Body(flat).Nod(-5).LegF(10, 35));
  a.Key(2.5, Body(flat).Nod(-5).LegF(10, 35));
  a.Show("eye", 0, "eye");
  a.Show("eye", 0.08, "dead");
  return a;
}

Anim Die() {
  // Struck: a jolt, the knees buckle, face down on the ground; held as Fall Die.
  Anim a("Die", 2.5);
  a.Key(0, Stand().Lean(2), E::OutQuad);
  a.Key(0.1, Body().Hip(0, -0.03).Plant().Lean(14).Nod(32).ArmF(140, 40).ArmB(120, 40).Scale(1.1, 0.9), E::OutQuad);
  a.Key(0.35, Body().Hip(0.02, -0.36).Plant().Lean(26).Nod(30).ArmF(25, 15).ArmB(15, 15), E::InQuad);
  a.Key(0.6, Body().Hip(0.04, -0.42).FootF(-0.3, 0.07).FootB(-0.34, 0.06).Lean(35).Nod(25).ArmF(20, 10)
                 .ArmB(10, 10),
        E::InQuad);
  const Body flat = Body().Hip(0.34, -0.69).Turn(-90).Lean(0).Nod(6).LegF(-5, 10).LegB(4, 25).ArmF(-165, 10)
                        .ArmB(-20, 20);
  a.Key(0.9, flat, E::OutQuad);
  a.Key(1.02, Body(flat).Hip(0.34, -0.65).LegB(20, 60).Nod(14), E::InQuad);
  a.Key(1.15, flat, E::OutQuad);
  a.Key(2.5, flat);
  a.Show("eye", 0, "eye");
  a.Show("eye", 0.1, "dead");
  return a;
}

Anim Lose() {
  // Slumped and sad from the first frame to the last, so it loops or holds.
  Anim a("Lose", 2.0);
  const Body sad = Body().Hip(0, -0.04).Plant().Lean(22).Nod(36).ArmF(12, 6).ArmB(4, 6);
  a.Key(0, sad, E::InOutSine);
  a.Key(0.5, Body().Hip(0, -0.02).Plant().Lean(15).Nod(24).ArmF(16, 8).ArmB(8, 8), E::InOutSine);
  a.Key(0.95, Body().Hip(0, -0.05).Plant().Lean(26).Nod(40).ArmF(10, 6).ArmB(2, 6), E::InOutSine);
  a.Key(1.25, Body().Hip(0, -0.04).Plant().Lean(20).Nod(30).HandF(0.2, 1.34).ArmB(4, 6), E::InOutSine);
  a.Key(1.45, Body().Hip(0, -0.04).Plant().Lean(20).Nod(34).HandF(0.18, 1.38).ArmB(4, 6), E::InOutSine);
  a.Key(2.0, sad);
  ClearEye(a);
  return a;
}

Anim Win1() {
  // Jump for joy, both fists up, then a fist pump.
  Anim a("Win1", 2.0);
  a.Key(0, Stand().Lean(1), E::OutQuad);
  a.Key(0.22, Body().Hip(0, -0.2).Plant().Lean(20).ArmB(-40, 40).ArmF(-30, 40), E::OutQuad);
  a.Key(0.45, Body().Move(0, 0.42).LegB(-30, 85).LegF(22, 95).ArmF(168, 6).ArmB(150, 6).Lean(-6).Nod(-15)
                  .Scale(0.95, 1.06).Cape(60),
        E::OutSine);
  a.Key(0.66, Body().Move(0, 0.5).LegB(-34, 95).LegF(18, 100).ArmF(172, 4).ArmB(156, 4).Lean(-8).Nod(-18)
                  .Cape(80),
        E::InQuad);
  a.Key(0.86, Body().Hip(0, -0.16).Plant().Lean(12).ArmF(150, 30).ArmB(110, 40).Scale(1.08, 0.92).Cape(40),
        E::OutBack);
  a.Key(1.1, Stand().Lean(-3).Nod(-10).ArmF(165, 60).ArmB(-10, 30), E::OutQuad);
  a.Key(1.3, Body().Hip(0, -0.05).Plant().Lean(6).Nod(5).ArmF(95, 125).ArmB(-15, 35), E::OutBack);
  a.Key(1.52, Stand().Lean(-4).Nod(-12).ArmF(170, 45).ArmB(-10, 30), E::InOutSine);
  a.Key(2.0, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim Win2() {
  // A little dance: hips swaying, arms waving overhead by turns.
  Anim a("Win2", 2.0);
  a.Key(0, Stand().Lean(1), E::InOutSine);
  for (int i = 0; i < 6; ++i) {
    const bool left = i % 2 == 0;
    Body b = Body().Hip(left ? 0.04 : -0.04, -0.06).Stance(-0.12, 0.1).Lean(left ? -8 : 8).Nod(left ? -10 : 6);
    b.ArmF(left ? 170 : 40, left ? 30 : 90).ArmB(left ? 30 : 165, left ? 90 : 30).Turn(left ? 4 : -4);
    a.Key(0.2 + i * 0.25, b, E::InOutSine);
  }
  a.Key(2.0, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim Win3() {
  // A hop with a turn all the way round (the figure flips through its edge),
  // then a champion's pose: a finger to the sky, a hand on the hip.
  Anim a("Win3", 2.0);
  const Body air = Body().Move(0, 0.36).LegB(-25, 80).LegF(25, 90).ArmF(150, 20).ArmB(140, 20).Lean(-4).Nod(-10)
                       .Cape(60);
  a.Key(0, Stand().Lean(1), E::OutQuad);
  a.Key(0.2, Body().Hip(0, -0.16).Plant().Lean(18).ArmF(-30, 30).ArmB(-40, 30), E::OutQuad);
  a.Key(0.36, Body(air).Move(0, 0.3), E::Linear);
  a.Key(0.54, Body(air).Scale(-1, 1), E::Linear);
  a.Key(0.72, Body(air).Move(0, 0.3), E::InQuad);
  a.Key(0.88, Body().Hip(0, -0.14).Plant().Lean(12).ArmF(60, 30).ArmB(40, 30).Scale(1.08, 0.92).Cape(30),
        E::OutBack);
  const Body pose = Body().Hip(0, -0.03).Stance(-0.14, 0.1).Lean(-6).Nod(-16).ArmF(155, 2).HandB(-0.12, 0.86);
  a.Key(1.15, pose, E::InOutSine);
  a.Key(1.7, Body(pose).Nod(-20).ArmF(158, 0), E::InOutSine);
  a.Key(2.0, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim SetFree() {
  // Steps up to the cage's lock, works it open, pulls it away: ta-da.
  Anim a("Set_free", 1.4);
  const Body reach = Body().Hip(0.08, -0.06).Stance(-0.12, 0.3).Lean(20).Nod(8);
  a.Key(0, Stand().Lean(2), E::InOutSine);
  a.Key(0.25, Body(reach).HandF(0.56, 1.02).HandB(0.52, 0.98), E::InOutSine);
  a.Key(0.4, Body(reach).HandF(0.56, 1.06).HandB(0.53, 1.02), E::InOutSine);
  a.Key(0.55, Body(reach).HandF(0.56, 0.98).HandB(0.52, 0.94), E::InOutSine);
  a.Key(0.7, Body(reach).HandF(0.56, 1.05).HandB(0.53, 1.01), E::OutQuad);
  a.Key(0.95, Body().Hip(-0.06, -0.04).Stance(-0.2, 0.18).Lean(-12).Nod(-6).HandF(0.24, 1.0).HandB(0.2, 0.98),
        E::OutBack);
  a.Key(1.4, Stand().Lean(-3).Nod(-8).ArmF(125, 10).ArmB(105, 10));
  ClearEye(a);
  return a;
}

Anim PressButton() {
  // Bends down and presses the switch at the feet with the front hand.
  Anim a("Press_button", 0.9);
  const Body bend = Body().Hip(-0.12, -0.36).Plant().Lean(68).Nod(18).ArmB(20, 30);
  a.Key(0, Stand().Lean(2), E::InOutSine);
  a.Key(0.3, Body(bend).HandF(0.38, 0.14), E::OutQuad);
  a.Key(0.42, Body(bend).Hip(-0.12, -0.4).Lean(70).HandF(0.36, 0.1), E::InOutSine);
  a.Key(0.56, Body(bend).HandF(0.38, 0.14), E::InOutSine);
  a.Key(0.9, Stand().Lean(1));
  ClearEye(a);
  return a;
}

Anim ClimbUp() {
  // Ledge climb: the hands take the ledge's corner and stay there while the
  // body pulls up and the front knee comes over; the jump that follows
  // finishes the climb.
  Anim a("Climb_up", 0.45);
  const V2 back = kLedge + V2{-0.03, 0};
  a.Key(0, Body().Hip(-0.04, -0.02).Lean(12).LegF(25, 40).LegB(-5, 25).HandF(0.38, 1.36).HandB(0.34, 1.34),
        E::OutQuad);
  a.Key(0.1, Body().Hip(-0.06, -0.1).Lean(16).Nod(-10).LegF(20, 55).LegB(-8, 40).HandF(kLedge.x, kLedge.y)
                 .HandB(back.x, back.y),
        E::InOutSine);
  a.Key(0.28, Body().Hip(0.0, 0.2).Lean(36).Nod(6).LegF(70, 110).LegB(40, 100).HandF(kLedge.x, kLedge.y)
                  .HandB(back.x, back.y).Cape(40),
        E::OutSine);
  a.Key(0.45, Body().Hip(0.08, 0.36).Lean(45).Nod(16).LegF(100, 125).LegB(30, 80).HandF(kLedge.x, kLedge.y)
                  .HandB(back.x, back.y).Cape(50));
  ClearEye(a);
  return a;
}

// Wall climbing: hands and feet on the wall ahead.
Body OnWall(double handF, double handB, double footF, double footB) {
  return Body().Hip(0.0, 0.0).Lean(-4).Nod(-14).HandF(kWallX, handF).HandB(kWallX - 0.02, handB)
      .FootF(kWallX - 0.04, footF).FootB(kWallX - 0.06, footB).Cape(10);
}

Anim ClimbIdle() {
  Anim a("Climb_idle", 1.2);
  const Body hold = OnWall(1.5, 1.25, 0.42, 0.22);
  a.Key(0, hold, E::InOutSine);
  a.Key(0.6, Body(hold).Hip(-0.03, -0.02).Lean(-6).Nod(-18), E::InOutSine);
  a.Key(1.2, hold);
  ClearEye(a);
  return a;
}

Anim ClimbLadder() {
  // The runner rises at 3 units a second; a gripping hand or foot moves down
  // at that speed, so nothing slides on the wall.
  Anim a("Climb_ladder", 0.5);
  const int n = 20;
  const double period = 0.5, handTop = 1.6, footTop = 0.62;
  const double handShare = 0.45, footShare = 0.3;
  auto grip = [&](double p, double share, double top, double reachUp) {
    p -= std::floor(p);
    const double travel = kClimbSpeed * share * period;
    if (p <= share) return V2{0, top - kClimbSpeed * p * period};
    const double u = (p - share) / (1 - share);
    return PathAt({{0.0, {0, top - travel}}, {0.5, {-0.1, top - travel * 0.5 + reachUp}}, {1.0, {0, top}}}, u);
  };
  for (int i = 0; i <= n; ++i) {
    const double p = double(i % n) / n;
    const V2 hf = grip(p, handShare, handTop, 0.06), hb = grip(p + 0.5, handShare, handTop, 0.06);
    const V2 ff = grip(p + 0.6, footShare, footTop, 0.1), fb = grip(p + 0.1, footShare, footTop, 0.1);
    Body b;
    b.Hip(-0.02, 0.02 * std::sin(4 * kPi * p)).Lean(-4).Nod(-16).Cape(12)
        .HandF(kWallX + hf.x, hf.y).HandB(kWallX - 0.02 + hb.x, hb.y)
        .FootF(kWallX - 0.04 + ff.x, ff.y).FootB(kWallX - 0.06 + fb.x, fb.y);
    a.Key(period * i / n, b, E::Linear);
  }
  ClearEye(a);
  return a;
}

Anim MonkeyIdle() {
  Anim a("Monkey_climb_idle", 1.2);
  const Body hang = Body().Hip(0.02, 0.45).Lean(-4).Nod(-12).HandF(0.2, kBarY).HandB(-0.06, kBarY).LegF(12, 25)
                        .LegB(-4, 15).Cape(6);
  a.Key(0, hang, E::InOutSine);
  a.Key(0.6, Body(hang).LegF(-2, 18).LegB(10, 28).Turn(3).Cape(-4), E::InOutSine);
  a.Key(1.2, hang);
  ClearEye(a);
  return a;
}

Anim MonkeyClimb() {
  // Hand over hand: each half cycle the runner slides one unit ahead (the
  // game's tween, easing out); the hand on the bar moves back by the same
  // eased amount, so it holds still on the bar while the other swings ahead.
  Anim a("Monkey_climb", 1.0);
  const int n = 24;
  const double half = kMonkeyStep / 2;
  auto hand = [&](double p) {
    p -= std::floor(p);
    if (p <= 0.5) return V2{half - kMonkeyStep * ApplyEase(Ease::OutQuad, p / 0.5), kBarY};
    const double u = (p - 0.5) / 0.5;
    return PathAt({{0.0, {-half, kBarY}}, {0.5, {0.0, kBarY - 0.16}}, {1.0, {half, kBarY}}}, u);
  };
  for (int i = 0; i <= n; ++i) {
    const double p = double(i % n) / n;
    const V2 f = hand(p), b = hand(p + 0.5);
    const double sway = std::sin(4 * kPi * p);
    Body body;
    body.Hip(0.0, 0.56 + 0.03 * std::cos(4 * kPi * p)).Nod(-8).Turn(-5 * sway)
        .HandF(f.x, f.y).HandB(b.x, b.y)
        .LegF(20 + 14 * sway, 35).LegB(-8 - 14 * sway, 25).Cape(10 + 10 * sway);
    a.Key(i / double(n), body, E::Linear);
  }
  ClearEye(a);
  return a;
}

Body Hang() {
  return Body().Hip(0.03, 0.17).Lean(-3).Nod(-14).HandF(kGripX + 0.03, kGripY).HandB(kGripX - 0.03, kGripY)
      .LegF(10, 20).LegB(-4, 12);
}

Anim Hanging() {
  // From a candle or a pendulum: both hands on the grip, legs swinging.
  Anim a("Hanging", 1.2);
  a.Key(0, Hang(), E::InOutSine);
  a.Key(0.6, Body(Hang()).LegF(-4, 16).LegB(10, 24).Lean(-1).Cape(-6), E::InOutSine);
  a.Key(1.2, Hang());
  ClearEye(a);
  return a;
}

Anim Climb() {
  // The candle pull-up: from hanging, up over the top, and standing on it 1.8
  // units higher, where the game moves the runner when this completes.
  constexpr double top = 1.8;
  Anim a("Climb", 1.1);
  a.Key(0, Hang(), E::InOutSine);
  a.Key(0.3, Body().Hip(0.0, 0.62).Lean(10).Nod(-6).HandF(kGripX + 0.03, kGripY).HandB(kGripX - 0.03, kGripY)
                 .LegF(40, 80).LegB(20, 70),
        E::InOutSine);
  a.Key(0.55, Body().Hip(0.02, 1.16).Lean(30).Nod(10).HandF(kGripX + 0.03, kGripY).HandB(kGripX - 0.03, kGripY)
                  .FootF(0.16, top + 0.08).LegB(10, 60),
        E::InOutSine);
  a.Key(0.8, Body().Hip(0.04, -0.22).Lean(24).Nod(6).Stance(-0.06, 0.1).Move(0, top).ArmF(40, 40).ArmB(25, 40),
        E::InOutSine);
  a.Key(1.1, Stand().Lean(1).Move(0, top));
  ClearEye(a);
  return a;
}

Anim Dutch() {
  // The dash through a low tunnel: a fast, low slide, head down under 1.
  Anim a("Dutch", 0.3);
  const Body slide = Body().Hip(-0.1, -0.58).Turn(45).Lean(6).Nod(22).LegF(38, 8).LegB(15, 125).ArmB(-35, 20)
                         .ArmF(75, 30).Cape(70);
  a.Key(0, slide, E::InOutSine);
  a.Key(0.15, Body(slide).Hip(-0.1, -0.59).LegF(36, 12).ArmB(-40, 26).ArmF(80, 36).Cape(80), E::InOutSine);
  a.Key(0.3, slide);
  ClearEye(a);
  return a;
}

}  // namespace

std::vector<Anim> RunnerAnimations() {
  return {Idle1(),       Idle2(),      Idle3(),      Run(),         RunIce(),        CarefulWalk(),
          Push(),        Jump1(),      Jump2(),      Jump3(),       Jump4(),         Fall1(),
          Fall2(),       Fall3(),      Land1(),      Land2(),       Land3(),         Unbalance(),
          FallDie(),     Die(),        Lose(),       Win1(),        Win2(),          Win3(),
          SetFree(),     PressButton(), ClimbUp(),   ClimbIdle(),   ClimbLadder(),   MonkeyIdle(),
          MonkeyClimb(), Hanging(),    Climb(),      Dutch()};
}

}  // namespace figure
