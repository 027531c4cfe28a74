// The pets: ten small creatures in one skeleton file, each with a skin of its
// own ("axolotl" ... "tiger") and two looping animations in its folder,
// "<Folder>/Action" (trotting, swimming or flying after the runner) and
// "<Folder>/Idle" (standing by). Every creature has bones of its own, named
// after its folder, so a camel's long legs and a bee's wings need no common
// rig; a skin draws only its own creature's slots. The creatures face +x
// (the game mirrors them to face left) and stand on y = 0.
#include <cmath>
#include <stdexcept>

#include "CreatureRig.h"
#include "Figure.h"
#include "Shapes.h"

namespace figure {

namespace {

using namespace rig;

// Quadruped comes first because it supplies the "body" bone that the tail and head hang from. Its
// last argument repeats the Action duration, 0.5, so that the steps fit the loop; change the two
// together.
Creature Axolotl() {
  Creature c("Axolotl", "axolotl");
  c.Durations(0.5, 2.0);
  const std::string pink = "#F6A9C8", deep = "#E07AA6", gill = "#D9487E";
  Quadruped(c, 0.16, 0.26, 0.12, 0.06, deep, 0.5);
  c.Bone("tail", "body", {-0.26, 0.02}).Bone("head", "body", {0.26, 0.04});
  // Points are relative to the bone, not to the creature. With the tail bone at -0.26, the tip at
  // -0.38 lies 0.64 behind the body's middle. The root at 0.02 is inside the body oval, which is
  // drawn later and covers the joint.
  c.Draw("tail", "tail", Polygon(B, {{0.02, 0.05}, {-0.3, 0.1}, {-0.38, 0.02}, {-0.3, -0.05}, {0.02, -0.05}}, pink,
                                 0.016, kInkPet))
      .Draw("body", "body", Oval({0, 0}, 0.3, 0.1, pink));
  // Called between the body and the head so that the near legs are drawn over the body but under
  // the head. The two sizes repeat those given to Quadruped, or near and far legs would not match.
  NearLegs(c, 0.12, 0.06, pink);
  c.Draw("gillBack", "head", Line(B, {{-0.06, 0.08}, {-0.12, 0.2}, {-0.04, 0.12}, {-0.04, 0.24}, {0.0, 0.12}}, 0.035,
                                   gill))
      .Draw("head", "head", Oval({0.06, 0.02}, 0.14, 0.11, pink))
      .Draw("eye", "head", Dot({0.12, 0.05}, 0.022))
      .Draw("smile", "head", Line(B, {{0.1, -0.03}, {0.16, -0.02}, {0.19, 0.0}}, 0.012, kInkPet))
      .Draw("cheek", "head", Dot({0.06, -0.02}, 0.025, "#FF7FAE"));
  // The flag picks the animation: true for Action, false for Idle. The swing periods equal the two
  // durations, 0.5 and 2.0, so the tail is back at its start when the loop restarts.
  c.Rotate(true, "tail", Swing(0.5, 14)).Rotate(false, "tail", Swing(2.0, 6));
  // Hand-written keys carry the time first. The last one repeats the first value at the full Idle
  // duration, which closes the loop; a changed duration needs changed keys.
  c.Scale(false, "head", {{0, 1, 1}, {1.0, 1.04, 0.97}, {2.0, 1, 1}}).Move(false, "body", Bob(2.0, 0.008));
  return c;
}

Creature Camel() {
  Creature c("Camel", "camel");
  c.Durations(0.6, 2.4);
  const std::string sand = "#D9A760", deep = "#B88542", light = "#E8C48A";
  Quadruped(c, 0.55, 0.26, 0.52, 0.06, deep, 0.6);
  // The head hangs from the neck, so it follows the neck's swing and adds its own nod. Its
  // position {0.16, 0.3} is also the last point of the neck line below; move one without the other
  // and the head comes off.
  c.Bone("tail", "body", {-0.28, 0.04}).Bone("neck", "body", {0.26, 0.06}).Bone("head", "neck", {0.16, 0.3});
  c.Draw("tail", "tail", Line(B, {{0, 0}, {-0.06, -0.1}, {-0.05, -0.2}}, 0.03, deep))
      .Draw("neck", "neck", Line(B, {{0, 0}, {0.1, 0.18}, {0.16, 0.3}}, 0.1, sand))
      .Draw("body", "body", Oval({0, 0}, 0.3, 0.13, sand))
      .Draw("hump", "body", Polygon(B, {{-0.18, 0.08}, {-0.1, 0.24}, {0.02, 0.26}, {0.12, 0.1}}, sand, 0.018, kInkPet));
  NearLegs(c, 0.52, 0.06, sand);
  c.Draw("head", "head", Polygon(B, {{-0.06, 0.05}, {0.06, 0.07}, {0.2, 0.02}, {0.21, -0.04}, {0.06, -0.05},
                                     {-0.06, -0.03}},
                                 sand, 0.018, kInkPet))
      .Draw("ear", "head", Tri({-0.05, 0.05}, {-0.02, 0.12}, {0.01, 0.06}, deep))
      .Draw("eye", "head", Dot({0.04, 0.025}, 0.02))
      .Draw("lash", "head", Line(B, {{0.02, 0.05}, {0.07, 0.05}}, 0.01, kInkPet))
      .Draw("muzzle", "head", Oval({0.17, -0.01}, 0.045, 0.035, light, 0.0));
  c.Rotate(true, "neck", Swing(0.6, 5)).Rotate(false, "neck", Swing(2.4, 4, 0, 3));
  // The head dips by 12 at 0.8 seconds and is level again at 1.4. The last key holds it there
  // until the 2.4-second loop ends, while the neck goes on swaying beneath it.
  c.Rotate(false, "head", {{0, 0}, {0.8, -12}, {1.4, 0}, {2.4, 0}}).Rotate(false, "tail", Swing(2.4, 12));
  return c;
}

Creature Chicken() {
  Creature c("Chicken", "chicken");
  c.Durations(0.36, 1.6);
  const std::string white = "#FBF7EE", shade = "#E4DCCB", leg = "#F2A33A", red = "#E53935";
  // Biped supplies the "body" and "legN" bones, which are used below without being made here. The
  // leg line drawn on "legN" must reach down by the same 0.15 as is passed here, or the foot
  // misses the ground.
  Biped(c, 0.24, 0.15, leg, 0.36);
  c.Bone("head", "body", {0.14, 0.12}).Bone("wing", "body", {-0.02, 0.02}).Bone("tail", "body", {-0.16, 0.04});
  c.Draw("tail", "tail", Polygon(B, {{0.02, 0.0}, {-0.1, 0.16}, {-0.06, 0.02}, {-0.13, 0.08}, {-0.03, -0.04}}, shade,
                                 0.014, kInkPet))
      .Draw("body", "body", Oval({0, 0}, 0.17, 0.13, white))
      .Draw("legN", "legN", Line(B, {{0, 0}, {0, -0.15}, {0.06, -0.15}}, 0.035, leg))
      .Draw("wing", "wing", Polygon(B, {{0.06, 0.03}, {-0.1, 0.04}, {-0.12, -0.04}, {0.02, -0.06}}, shade, 0.014,
                                    kInkPet))
      .Draw("comb", "head", Polygon(B, {{-0.04, 0.08}, {-0.02, 0.14}, {0.01, 0.1}, {0.03, 0.15}, {0.05, 0.08}}, red))
      .Draw("head", "head", Circle(B, {0, 0.02}, 0.08, white, 0.016, kInkPet))
      .Draw("beak", "head", Tri({0.07, 0.04}, {0.14, 0.01}, {0.07, -0.01}, leg))
      .Draw("wattle", "head", Dot({0.07, -0.03}, 0.02, red))
      .Draw("eye", "head", Dot({0.035, 0.04}, 0.016));
  c.Rotate(true, "head", Swing(0.36, 6)).Move(true, "body", Bob(0.36, 0.025));
  // Two pecks, at 0.65 and 0.95 seconds, with the head fully up at 0.8 between them. From 1.1 to
  // 1.6 it rests, which sets one pair of pecks apart from the next.
  c.Rotate(false, "head", {{0, 0}, {0.5, 0}, {0.65, -38}, {0.8, 0}, {0.95, -38}, {1.1, 0}, {1.6, 0}})
      .Rotate(false, "wing", Swing(1.6, 4))
      .Rotate(false, "tail", Swing(1.6, 6));
  return c;
}

Creature Pig() {
  Creature c("Pig", "pig");
  c.Durations(0.42, 2.0);
  const std::string pink = "#F4A7B9", deep = "#D97A93";
  Quadruped(c, 0.24, 0.24, 0.14, 0.075, deep, 0.42);
  c.Bone("tail", "body", {-0.26, 0.06}).Bone("head", "body", {0.25, 0.05});
  c.Draw("tail", "tail", Line(B, {{0, 0}, {-0.06, 0.02}, {-0.08, 0.07}, {-0.04, 0.08}, {-0.05, 0.04}}, 0.022, deep))
      .Draw("body", "body", Oval({0, 0}, 0.27, 0.17, pink));
  NearLegs(c, 0.14, 0.075, pink);
  // The ear goes in before the head so that the head circle covers its base, and the snout after
  // it. The snout reaches 0.16 + 0.05 = 0.21, past the circle's edge at 0.04 + 0.13 = 0.17, and so
  // shows in profile.
  c.Draw("ear", "head", Tri({-0.04, 0.08}, {0.0, 0.17}, {0.05, 0.09}, deep))
      .Draw("head", "head", Circle(B, {0.04, 0.02}, 0.13, pink, 0.018, kInkPet))
      .Draw("snout", "head", Oval({0.16, -0.01}, 0.05, 0.045, deep))
      .Draw("nostril", "head", Line(B, {{0.15, 0.0}, {0.15, 0.0}, {0.18, -0.01}, {0.18, -0.01}}, 0.016, kInkPet))
      .Draw("eye", "head", Dot({0.08, 0.06}, 0.02));
  // The Idle tail swing takes 1.0 second, half of the 2.0-second loop, so it wags faster than the
  // head nods yet still meets the loop's end at a whole swing.
  c.Rotate(true, "tail", Swing(0.42, 20)).Rotate(false, "tail", Swing(1.0, 15));
  c.Rotate(false, "head", {{0, 0}, {0.6, -10}, {1.2, -10}, {2.0, 0}}).Move(false, "body", Bob(2.0, 0.01));
  return c;
}

Creature Fish() {
  Creature c("Fish", "fish");
  c.Durations(0.5, 1.8);
  const std::string salmon = "#F28C6B", back = "#B85C4A", belly = "#FBD3C2";
  // It swims through the air a little above the ground, in its own bubble.
  c.Bone("body", "", {0, 0.42}).Bone("tail", "body", {-0.2, 0}).Bone("fin", "body", {0.0, -0.04});
  // The bubble is drawn first so that it lies behind the fish. It hangs from the body bone and
  // therefore bobs along with it.
  c.Draw("bubble", "body", Circle(B, {0.0, 0.0}, 0.34, "#BFE8FF40", 0.014, "#E6F7FF"))
      .Draw("tail", "tail", Polygon(B, {{0.02, 0.0}, {-0.14, 0.12}, {-0.1, 0.0}, {-0.14, -0.12}}, back, 0.016, kInkPet))
      .Draw("body", "body", Polygon(B, Ellipse({0, 0}, 0.22, 0.1, 20), salmon, 0.018, kInkPet))
      .Draw("belly", "body", Polygon(B, {{-0.14, -0.04}, {0.14, -0.04}, {0.18, -0.02}, {0.08, -0.08}, {-0.1, -0.08}},
                                     belly))
      .Draw("topFin", "body", Tri({-0.06, 0.08}, {0.02, 0.16}, {0.06, 0.09}, back))
      .Draw("fin", "fin", Tri({0.0, 0.0}, {-0.08, -0.07}, {0.04, -0.05}, back))
      .Draw("eye", "body", Circle(B, {0.13, 0.02}, 0.025, "#FFFFFF", 0.01, kInkPet))
      .Draw("pupil", "body", Dot({0.14, 0.02}, 0.012));
  c.Rotate(true, "tail", Swing(0.5, 25)).Rotate(true, "fin", Swing(0.5, 20, 1)).Move(true, "body", Bob(0.5, 0.04));
  c.Rotate(false, "tail", Swing(1.8, 10)).Rotate(false, "fin", Swing(0.9, 14)).Move(false, "body", Bob(1.8, 0.05));
  return c;
}

Creature Bee() {
  Creature c("Bee", "bee");
  c.Durations(0.2, 0.3);
  const std::string yellow = "#FFD23F", ink = "#2A2320", wing = "#E8F6FFC0";
  // One wing bone for each side of the body. The far wing is drawn before the body and the near
  // one after it, which puts the body between them.
  c.Bone("body", "", {0, 0.6}).Bone("wingF", "body", {-0.02, 0.08}).Bone("wingN", "body", {0.02, 0.08});
  // The ellipse is centred 0.1 above its bone and is 0.11 high either way, so the bone sits just
  // inside the lower edge. The wing therefore turns about its root and not its middle.
  c.Draw("wingF", "wingF", Polygon(B, Ellipse({-0.04, 0.1}, 0.07, 0.11, 14), wing, 0.012, "#9FC9E0"))
      .Draw("sting", "body", Tri({-0.16, 0.02}, {-0.25, -0.01}, {-0.16, -0.04}, ink))
      .Draw("body", "body", Oval({0, 0}, 0.17, 0.12, yellow))
      .Draw("stripes", "body", Line(B, {{-0.08, 0.1}, {-0.08, -0.1}, {-0.08, -0.1}, {0.0, -0.11}, {0.0, 0.11}}, 0.045,
                                    ink, false))
      .Draw("eye", "body", Dot({0.11, 0.03}, 0.022))
      .Draw("antenna", "body", Line(B, {{0.1, 0.09}, {0.14, 0.18}, {0.18, 0.19}}, 0.014, ink))
      .Draw("wingN", "wingN", Polygon(B, Ellipse({0.02, 0.1}, 0.07, 0.11, 14), wing, 0.012, "#9FC9E0"));
  // Wings buzz in both; the body weaves while flying and hovers standing by.
  c.Rotate(true, "wingF", Swing(0.2, 35, 0, 10)).Rotate(true, "wingN", Swing(0.2, 35, 1, -10));
  c.Move(true, "body", Bob(0.2, 0.03)).Rotate(true, "body", Swing(0.2, 4));
  // The wing period is 0.15, half of the 0.3-second Idle, so the wings come round in time with the
  // body's single rise and fall below. The two wings get mirrored last arguments, 10 and -10, as
  // in Action.
  c.Rotate(false, "wingF", Swing(0.15, 35, 0, 10)).Rotate(false, "wingN", Swing(0.15, 35, 1, -10));
  c.Move(false, "body", {{0, 0, 0}, {0.15, 0, 0.05}, {0.3, 0, 0}});
  return c;
}

Creature Fox() {
  Creature c("Fox", "fox");
  c.Durations(0.42, 2.2);
  const std::string orange = "#E8743B", deep = "#B9552A", cream = "#FFF1DE";
  Quadruped(c, 0.26, 0.22, 0.2, 0.05, "#3B2A22", 0.42);
  c.Bone("tail", "body", {-0.24, 0.05}).Bone("head", "body", {0.24, 0.1});
  // The tail tip below reuses two of these corners, {-0.32, 0.06} and {-0.36, -0.02}, and hangs
  // from the same bone, so it stays on the end as the tail swings. Reshape both together.
  c.Draw("tail", "tail", Polygon(B, {{0.02, 0.04}, {-0.16, 0.12}, {-0.32, 0.06}, {-0.36, -0.02}, {-0.2, -0.02},
                                     {0.02, -0.04}},
                                 orange, 0.016, kInkPet))
      .Draw("tailTip", "tail", Polygon(B, {{-0.27, 0.08}, {-0.32, 0.06}, {-0.36, -0.02}, {-0.28, -0.015}}, cream))
      .Draw("body", "body", Oval({0, 0}, 0.25, 0.1, orange))
      .Draw("chest", "body", Oval({0.14, -0.02}, 0.08, 0.06, cream, 0.0));
  // A lighter brown than the far legs get from Quadruped, which keeps the two pairs apart where
  // they cross. The sizes 0.2 and 0.05 match that call.
  NearLegs(c, 0.2, 0.05, "#4A352B");
  c.Draw("earBack", "head", Tri({-0.06, 0.06}, {-0.04, 0.18}, {0.0, 0.07}, deep))
      .Draw("head", "head", Polygon(B, {{-0.08, 0.06}, {0.02, 0.09}, {0.2, 0.0}, {0.02, -0.07}, {-0.08, -0.04}}, orange,
                                    0.018, kInkPet))
      .Draw("muzzle", "head", Polygon(B, {{0.04, -0.02}, {0.2, 0.0}, {0.02, -0.07}}, cream))
      .Draw("ear", "head", Tri({-0.01, 0.07}, {0.02, 0.2}, {0.06, 0.07}, orange))
      .Draw("nose", "head", Dot({0.2, 0.0}, 0.018))
      .Draw("eye", "head", Dot({0.05, 0.03}, 0.018));
  c.Rotate(true, "tail", Swing(0.42, 10, 0, 8)).Rotate(false, "tail", Swing(2.2, 14, 0, -5));
  // The head tilts to 8 by 0.7 seconds, and two equal keys hold it there until 1.5 before it
  // returns.
  c.Rotate(false, "head", {{0, 0}, {0.7, 8}, {1.5, 8}, {2.2, 0}});
  return c;
}

Creature Parrot() {
  Creature c("Parrot", "parrot");
  c.Durations(0.3, 1.8);
  const std::string green = "#3DBE5B", red = "#E53935", blue = "#2F80ED", beak = "#F5E6C8";
  // As with the chicken, the leg length 0.12 appears again in the "legN" line below, and 0.3 is
  // the Action duration.
  Biped(c, 0.22, 0.12, "#6D6D6D", 0.3);
  c.Bone("head", "body", {0.1, 0.14}).Bone("wing", "body", {-0.02, 0.06}).Bone("tail", "body", {-0.1, -0.02});
  c.Draw("tail", "tail", Polygon(B, {{0.02, 0.02}, {-0.3, -0.08}, {-0.3, -0.13}, {0.0, -0.04}}, blue, 0.014, kInkPet))
      .Draw("body", "body", Oval({0, 0.02}, 0.12, 0.16, green))
      .Draw("legN", "legN", Line(B, {{0, 0}, {0, -0.12}, {0.05, -0.12}}, 0.03, "#6D6D6D"))
      .Draw("wing", "wing", Polygon(B, {{0.06, 0.04}, {-0.14, 0.0}, {-0.2, -0.12}, {0.0, -0.08}}, red, 0.014, kInkPet))
      .Draw("wingTip", "wing", Polygon(B, {{-0.14, 0.0}, {-0.2, -0.12}, {-0.1, -0.1}}, blue))
      .Draw("head", "head", Circle(B, {0, 0}, 0.085, green, 0.016, kInkPet))
      .Draw("beak", "head", Polygon(B, {{0.06, 0.04}, {0.14, 0.0}, {0.12, -0.06}, {0.07, -0.03}}, beak, 0.012, kInkPet))
      .Draw("eye", "head", Circle(B, {0.03, 0.02}, 0.022, "#FFFFFF", 0.008, kInkPet))
      .Draw("pupil", "head", Dot({0.035, 0.02}, 0.01));
  // It flaps to keep up with the runner, and bobs its head standing by.
  c.Rotate(true, "wing", Swing(0.3, 40, 0, 30)).Move(true, "body", Bob(0.3, 0.06, 0.1));
  // A quick nod, 10, -6 and 10 within 0.7 seconds, then stillness up to 1.8. The wing has no Idle
  // keys, so it stays folded as drawn while the bird stands by.
  c.Rotate(false, "head", {{0, 0}, {0.4, 10}, {0.5, -6}, {0.6, 10}, {0.7, 0}, {1.8, 0}})
      .Rotate(false, "tail", Swing(1.8, 5));
  return c;
}

Creature Squid() {
  Creature c("Squid", "squid");
  c.Durations(0.6, 1.6);
  const std::string violet = "#8E6BD8", deep = "#6A4BB3", spots = "#B8A2F0";
  c.Bone("body", "", {0, 0.36});
  // Where the four arms hang along the body, 0.07 apart. The loop below runs to 4, so a fifth
  // position needs a new bound as well.
  const double xs[] = {-0.1, -0.03, 0.04, 0.11};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "arm" + std::to_string(i + 1);
    c.Bone(name, "body", {xs[i], -0.08});
    // The name serves as both slot and bone. Arms 1 and 3 get the deep colour and arms 2 and 4 the
    // violet one; the same i % 2 goes into the swings, so neighbours do not move alike. The arms
    // come before the body and are thus drawn behind it.
    c.Draw(name, name, Line(B, {{0, 0}, {0.02, -0.1}, {-0.01, -0.2}, {0.02, -0.26}}, 0.045, i % 2 ? violet : deep));
    c.Rotate(true, name, Swing(0.6, 18, i % 2)).Rotate(false, name, Swing(1.6, 8, i % 2));
  }
  c.Draw("body", "body", Polygon(B, {{-0.13, -0.06}, {-0.14, 0.1}, {-0.06, 0.28}, {0.0, 0.32}, {0.06, 0.28},
                                     {0.14, 0.1}, {0.13, -0.06}},
                                 violet, 0.018, kInkPet))
      .Draw("spots", "body", Line(B, {{-0.06, 0.18}, {-0.06, 0.18}, {0.05, 0.12}, {0.05, 0.12}}, 0.04, spots))
      .Draw("eye", "body", Circle(B, {0.06, 0.02}, 0.035, "#FFFFFF", 0.01, kInkPet))
      .Draw("pupil", "body", Dot({0.07, 0.02}, 0.017));
  // It moves in pulses: a squeeze and a hop.
  c.Move(true, "body", {{0, 0, 0}, {0.2, 0, 0.1}, {0.6, 0, 0}});
  // Width and height change in opposite ways so that the size seems constant: 0.9 × 1.1 = 0.99 in
  // the squeeze, 1.05 × 0.95 = 0.9975 in the spread. Both return to 1 at 0.6, the loop's end.
  c.Scale(true, "body", {{0, 1, 1}, {0.15, 0.9, 1.1}, {0.4, 1.05, 0.95}, {0.6, 1, 1}});
  c.Move(false, "body", Bob(1.6, 0.03)).Scale(false, "body", {{0, 1, 1}, {0.8, 1.04, 0.97}, {1.6, 1, 1}});
  return c;
}

Creature Tiger() {
  Creature c("Tiger", "tiger");
  c.Durations(0.44, 2.4);
  const std::string orange = "#F39A2E", deep = "#C97316", cream = "#FFF3DC";
  // The 0.44 repeats the Action duration, and 0.2 and 0.075 come back in NearLegs below.
  Quadruped(c, 0.28, 0.27, 0.2, 0.075, deep, 0.44);
  c.Bone("tail", "body", {-0.28, 0.06}).Bone("head", "body", {0.27, 0.08});
  c.Draw("tail", "tail", Line(B, {{0, 0}, {-0.12, 0.06}, {-0.2, 0.16}, {-0.18, 0.22}}, 0.04, orange))
      .Draw("body", "body", Oval({0, 0}, 0.29, 0.13, orange))
      .Draw("stripes", "body", Line(B, {{-0.16, 0.12}, {-0.12, 0.02}, {-0.12, 0.02}, {-0.05, 0.13}, {-0.02, 0.03},
                                        {-0.02, 0.03}, {0.06, 0.13}, {0.08, 0.04}},
                                    0.03, kInkPet, false));
  NearLegs(c, 0.2, 0.075, orange);
  c.Draw("ear", "head", Circle(B, {-0.04, 0.11}, 0.04, orange, 0.014, kInkPet))
      .Draw("head", "head", Circle(B, {0.04, 0.02}, 0.12, orange, 0.018, kInkPet))
      .Draw("muzzle", "head", Oval({0.12, -0.03}, 0.06, 0.045, cream, 0.0))
      .Draw("headStripes", "head", Line(B, {{-0.02, 0.13}, {0.0, 0.08}, {0.0, 0.08}, {0.05, 0.14}}, 0.022, kInkPet))
      .Draw("nose", "head", Dot({0.16, -0.01}, 0.018, "#5A2D1A"))
      .Draw("eye", "head", Dot({0.08, 0.04}, 0.018));
  c.Rotate(true, "tail", Swing(0.44, 12)).Rotate(false, "tail", Swing(2.4, 18));
  // The head looks one way to -6, then the other way to 4, and is back at 0 when the 2.4-second
  // loop ends.
  c.Rotate(false, "head", {{0, 0}, {0.9, -6}, {1.6, 4}, {2.4, 0}}).Move(false, "body", Bob(2.4, 0.01));
  return c;
}

// The one list of pets, from which both functions below draw, so a creature added here reaches the
// skeleton and the folder list alike. Its order sets the order of bones, slots and animations in
// the file. A call builds the creatures afresh.
std::vector<Creature> Creatures() {
  return {Axolotl(), Camel(), Chicken(), Pig(), Fish(), Bee(), Fox(), Parrot(), Squid(), Tiger()};
}

}  // namespace

// Joins the creatures into one skeleton: bones and slots are appended to shared lists, while skins
// and animations are stored under names. A repeated skin or folder name would silently replace the
// earlier creature's entry, so both must be unique.
Json PetSkeletonFile() {
  // Json::array keeps this a list holding one object. The root goes in first because a bone's
  // parent has to come before it in the list.
  Json bones = Json::array({{{"name", "root"}}});
  Json slots = Json::array();
  Json skins = Json::object();
  // Left empty, as the drawings belong to the creatures' own skins; anything put here would not
  // belong to one pet alone.
  skins["default"] = Json::object();
  Json anims = Json::object();
  for (const Creature& c : Creatures()) {
    for (const Json& b : c.BonesJson()) bones.push_back(b);
    // Slot order is drawing order, so the order of the Draw calls in a creature has to survive.
    // Appending keeps it.
    for (const Json& s : c.SlotsJson()) slots.push_back(s);
    skins[c.skin()] = c.SkinJson();
    // The axolotl, for example, becomes skin "axolotl" with the animations "Axolotl/Action" and
    // "Axolotl/Idle". The flag has the same meaning as in the Rotate, Move and Scale calls above.
    anims[c.folder() + "/Action"] = c.AnimationJson(true);
    anims[c.folder() + "/Idle"] = c.AnimationJson(false);
  }
  // Json is an ordered type, so the keys are written in the order they are assigned here, and the
  // file's layout stays the same from run to run.
  Json file = Json::object();
  file["type"] = "SkeletonData";
  file["name"] = "pets";
  file["bones"] = bones;
  file["slots"] = slots;
  file["skins"] = skins;
  file["mix"] = {{"default", 0.12}};
  file["animations"] = anims;
  return file;
}

// Folder and skin name for each pet, such as {"Axolotl", "axolotl"}, in the order of Creatures.
// Both are read from the same objects that the skeleton is made of, so the names cannot drift
// apart.
std::vector<std::pair<std::string, std::string>> PetFolders() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Creature& c : Creatures()) out.emplace_back(c.folder(), c.skin());
  return out;
}

}  // namespace figure
