// The level creatures, one skeleton file each, drawn with the pets' rig:
//   jockey     a plump strider bird with a little courier in a round helmet on
//              its back ("Idle", "Run"); faces +x.
//   butterfly  a paper-winged moth-butterfly, tinted per group ("idle", "fly");
//              faces +x, sits on y = 0.
//   piglin     a squat blue-grey tusked brute in a leather jerkin with a
//              wooden club ("Idle", "Walk", "Attack"); it faces -x, as the
//              game expects of it. The club lands 0.45 s into "Attack".
#include <cmath>

#include "CreatureRig.h"
#include "Figure.h"
#include "Shapes.h"

namespace figure {

namespace {

using namespace rig;

// The jockey: bird and rider share the body bone, so the rider bobs with it.
Creature Jockey() {
  Creature c("Jockey", "default");
  c.Animation("Idle", 1.8).Animation("Run", 0.4);
  const std::string plume = "#F7B733", deep = "#D9831F", belly = "#FFE6A8", leg = "#C2571A";
  const std::string coat = "#3E8EDE", helmet = "#E8F0F8", skin = "#F2C9A0";
  c.Bone("body", "", {0, 0.78})
      .Bone("legF", "body", {0.06, -0.2})
      .Bone("legN", "body", {-0.04, -0.22})
      .Bone("neck", "body", {0.3, 0.12})
      .Bone("head", "neck", {0.16, 0.32})
      .Bone("tail", "body", {-0.38, 0.1})
      .Bone("wing", "body", {-0.06, 0.04})
      .Bone("rider", "body", {-0.04, 0.3})
      .Bone("arm", "rider", {0.06, 0.26});
  auto birdLeg = [&](double w) {
    return Line(B, {{0, 0}, {0.02, -0.3}, {-0.02, -0.56}, {0.1, -0.58}}, w, leg);
  };
  c.Draw("legF", "legF", birdLeg(0.06))
      .Draw("tail", "tail", Polygon(B, {{0.04, 0.02}, {-0.22, 0.3}, {-0.18, 0.1}, {-0.3, 0.14}, {-0.06, -0.1}}, deep,
                                    0.02, kInkPet))
      .Draw("neck", "neck", Line(B, {{0, 0}, {0.08, 0.18}, {0.16, 0.32}}, 0.16, plume))
      .Draw("body", "body", Oval({0, 0}, 0.42, 0.3, plume, 0.024))
      .Draw("belly", "body", Oval({0.1, -0.1}, 0.24, 0.14, belly, 0.0))
      .Draw("legN", "legN", birdLeg(0.07))
      // The courier: a small round figure with a satchel, holding the reins.
      .Draw("satchel", "rider", Polygon(B, {{-0.2, 0.02}, {-0.06, 0.02}, {-0.06, 0.16}, {-0.2, 0.16}}, "#8A5A33",
                                        0.016, kInkPet))
      .Draw("torso", "rider", Polygon(B, {{-0.1, 0.0}, {0.1, 0.0}, {0.08, 0.3}, {-0.08, 0.3}}, coat, 0.018, kInkPet))
      .Draw("face", "rider", Circle(B, {0.02, 0.42}, 0.12, skin, 0.018, kInkPet))
      .Draw("helmet", "rider", Polygon(B, {{-0.12, 0.44}, {-0.1, 0.54}, {0.02, 0.58}, {0.14, 0.52}, {0.16, 0.44}},
                                       helmet, 0.018, kInkPet))
      .Draw("feather", "rider", Line(B, {{-0.08, 0.54}, {-0.18, 0.68}, {-0.26, 0.7}}, 0.035, "#E53935"))
      .Draw("riderEye", "rider", Dot({0.09, 0.42}, 0.018))
      .Draw("arm", "arm", Line(B, {{0, 0}, {0.14, -0.06}, {0.26, -0.02}}, 0.05, coat))
      .Draw("reins", "body", Line(B, {{0.28, 0.38}, {0.42, 0.32}}, 0.012, "#5A3A22"))
      .Draw("wing", "wing", Polygon(B, {{0.16, 0.06}, {-0.2, 0.08}, {-0.26, -0.06}, {-0.02, -0.14}}, deep, 0.018,
                                    kInkPet))
      .Draw("head", "head", Circle(B, {0.0, 0.0}, 0.13, plume, 0.02, kInkPet))
      .Draw("crest", "head", Line(B, {{-0.04, 0.12}, {-0.08, 0.22}, {0.0, 0.14}, {0.02, 0.24}}, 0.03, "#E53935"))
      .Draw("beak", "head", Tri({0.1, 0.03}, {0.24, -0.02}, {0.1, -0.05}, "#F28C28"))
      .Draw("eye", "head", Circle(B, {0.05, 0.03}, 0.035, "#FFFFFF", 0.01, kInkPet))
      .Draw("pupil", "head", Dot({0.06, 0.03}, 0.018));
  // Strolling: long strides, a bobbing body, the head nodding with each step.
  c.RotateIn("Run", "legN", Swing(0.4, 32, 0)).RotateIn("Run", "legF", Swing(0.4, 32, 1));
  c.MoveIn("Run", "body", {{0, 0, 0}, {0.1, 0, 0.05}, {0.2, 0, 0}, {0.3, 0, 0.05}, {0.4, 0, 0}});
  c.RotateIn("Run", "neck", Swing(0.2, 5)).RotateIn("Run", "tail", Swing(0.4, 8));
  c.RotateIn("Run", "rider", Swing(0.2, 3)).RotateIn("Run", "arm", Swing(0.4, 10));
  // Standing by: breathing, a look round, the rider waving now and then.
  c.MoveIn("Idle", "body", Bob(1.8, 0.015)).RotateIn("Idle", "tail", Swing(1.8, 6));
  c.RotateIn("Idle", "head", {{0, 0}, {0.6, 0}, {0.75, -25}, {0.95, 0}, {1.1, -25}, {1.3, 0}, {1.8, 0}});
  c.RotateIn("Idle", "arm", {{0, 0}, {0.8, 0}, {1.0, 60}, {1.2, 40}, {1.4, 60}, {1.8, 0}});
  return c;
}

// The butterfly: a fore and a hind wing on each side, on bones of their own
// that fold together over the back.
Creature Butterfly() {
  Creature c("Butterfly", "default");
  c.Animation("idle", 2.4).Animation("fly", 0.24);
  const std::string wing = "#FFFFFF", spot = "#2A232055", body = "#3B2F2A";
  constexpr double k = 1.5;  // drawn at this size, so a group reads from the runner's distance
  auto at = [](double x, double y) { return V2{x * k, y * k}; };
  c.Bone("body", "", at(0, 0.2)).Bone("wingF", "body", at(0.0, 0.03)).Bone("wingN", "body", at(0.02, 0.03));
  // Wings rise from the back: a big rounded forewing leaning forward over a
  // smaller hindwing, each an oval turned by `tilt` degrees.
  auto lobe = [&](V2 centre, double rx, double ry, double tilt) {
    const double r = tilt * 3.14159265358979 / 180.0;
    Points pts = Ellipse({0, 0}, rx * k, ry * k, 18);
    for (V2& p : pts)
      p = {centre.x * k + p.x * std::cos(r) - p.y * std::sin(r), centre.y * k + p.x * std::sin(r) + p.y * std::cos(r)};
    return pts;
  };
  auto wings = [&](double lean) {
    return Json::array({Polygon(B, lobe({0.03 + lean * 0.5, 0.06}, 0.075, 0.11, 35), wing, 0.02, kInkPet),
                        Polygon(B, lobe({0.1 + lean, 0.2}, 0.09, 0.17, -20), wing, 0.02, kInkPet)});
  };
  c.Draw("hindF", "wingF", wings(-0.06)[0])
      .Draw("wingF", "wingF", wings(-0.06)[1])
      .Draw("body", "body", Oval(at(0.02, 0.0), 0.16 * k, 0.035 * k, body, 0.0))
      .Draw("head", "body", Dot(at(0.19, 0.01), 0.035 * k, body))
      .Draw("feelers", "body", Line(B, {at(0.2, 0.03), at(0.27, 0.14), at(0.27, 0.14), at(0.2, 0.03), at(0.3, 0.09)},
                                   0.016, body, false))
      .Draw("hindN", "wingN", wings(0.0)[0])
      .Draw("wingN", "wingN", wings(0.0)[1])
      .Draw("spot", "wingN", Circle(B, at(0.12, 0.25), 0.04 * k, spot))
      .Draw("spot2", "wingN", Circle(B, at(0.05, 0.03), 0.025 * k, spot));
  // Beats as a squash of the wings' height (never quite flat, so a flying
  // butterfly still shows its colour); the far wing lags a little.
  c.ScaleIn("fly", "wingN", {{0, 1, 1}, {0.12, 1, 0.35}, {0.24, 1, 1}})
      .ScaleIn("fly", "wingF", {{0, 1, 0.8}, {0.12, 1, 0.3}, {0.24, 1, 0.8}})
      .MoveIn("fly", "body", Bob(0.24, 0.05 * k, 0.0));
  c.ScaleIn("idle", "wingN", {{0, 1, 1}, {1.6, 1, 1}, {1.8, 1, 0.3}, {2.0, 1, 1}, {2.4, 1, 1}})
      .ScaleIn("idle", "wingF", {{0, 1, 0.8}, {1.6, 1, 0.8}, {1.8, 1, 0.2}, {2.0, 1, 0.8}, {2.4, 1, 0.8}});
  return c;
}

// The piglin brute, drawn facing -x.
Creature Piglin() {
  Creature c("Piglin", "default");
  c.Animation("Idle", 2.0).Animation("Walk", 0.5).Animation("Attack", 0.8);
  const std::string hide = "#7D8FA3", deep = "#5C6B7D", snout = "#A9B7C6", jerkin = "#7A4E2D";
  const std::string tusk = "#FFF6E0", club = "#C8925A", band = "#4A3322";
  c.Bone("body", "", {0, 0.5})
      .Bone("legF", "body", {-0.1, -0.06})
      .Bone("legN", "body", {0.12, -0.06})
      .Bone("head", "body", {-0.12, 0.5})
      .Bone("armF", "body", {0.16, 0.36})
      .Bone("armN", "body", {-0.2, 0.34});
  auto stump = [&](const std::string& color) { return Line(B, {{0, 0}, {0, -0.36}, {-0.08, -0.4}}, 0.14, color); };
  c.Draw("legF", "legF", stump(deep))
      .Draw("armF", "armF", Line(B, {{0, 0}, {0.1, -0.22}, {0.06, -0.36}}, 0.11, deep))
      .Draw("body", "body", Polygon(B, Ellipse({0, 0.22}, 0.34, 0.34, 20), hide, 0.024, kInkPet))
      .Draw("jerkin", "body", Polygon(B, {{-0.3, 0.02}, {0.3, 0.02}, {0.26, 0.34}, {0.06, 0.4}, {-0.2, 0.36}}, jerkin,
                                      0.018, kInkPet))
      .Draw("belt", "body", Line(B, {{-0.32, 0.06}, {0.32, 0.06}}, 0.06, band, false))
      .Draw("legN", "legN", stump(hide))
      .Draw("ear", "head", Tri({0.1, 0.12}, {0.22, 0.26}, {0.2, 0.06}, deep))
      .Draw("head", "head", Circle(B, {0.0, 0.0}, 0.22, hide, 0.024, kInkPet))
      .Draw("brow", "head", Line(B, {{-0.16, 0.1}, {-0.04, 0.06}}, 0.04, kInkPet))
      .Draw("eye", "head", Dot({-0.1, 0.03}, 0.028, "#F2C14E"))
      .Draw("snout", "head", Oval({-0.2, -0.06}, 0.1, 0.08, snout, 0.018))
      .Draw("nostrils", "head", Line(B, {{-0.25, -0.05}, {-0.25, -0.05}, {-0.2, -0.05}, {-0.2, -0.05}}, 0.024, kInkPet,
                                     false))
      .Draw("tusk", "head", Polygon(B, {{-0.16, -0.12}, {-0.24, -0.24}, {-0.12, -0.14}}, tusk, 0.012, kInkPet))
      // The club in the near hand, held out along the arm: the arm swings it
      // from over the shoulder (turned back, +x) down in front (-x).
      .Draw("clubHandle", "armN", Line(B, {{0.0, -0.3}, {0.0, -0.64}}, 0.08, band))
      .Draw("club", "armN", Polygon(B, Ellipse({0.0, -0.8}, 0.11, 0.2, 16), club, 0.022, kInkPet))
      .Draw("clubKnots", "armN", Line(B, {{-0.03, -0.76}, {-0.03, -0.76}, {0.04, -0.86}, {0.04, -0.86}}, 0.035,
                                      band, false))
      .Draw("armN", "armN", Line(B, {{0, 0}, {-0.04, -0.18}, {0.0, -0.34}}, 0.12, hide))
      .Draw("fist", "armN", Circle(B, {0.0, -0.34}, 0.07, hide, 0.018, kInkPet));
  // Walking: a heavy waddle.
  c.RotateIn("Walk", "legN", Swing(0.5, 26, 0)).RotateIn("Walk", "legF", Swing(0.5, 26, 1));
  c.RotateIn("Walk", "body", Swing(0.5, 4)).MoveIn("Walk", "body", Bob(0.25, 0.04));
  c.RotateIn("Walk", "armN", Swing(0.5, 10, 0, 105)).RotateIn("Walk", "armF", Swing(0.5, 14, 1));
  // Attack: wind up (the club high behind), slam down in front at 0.45 s,
  // recover.
  c.RotateIn("Attack", "armN", {{0, 110}, {0.35, 165}, {0.45, -75}, {0.6, -75}, {0.8, 110}});
  c.RotateIn("Attack", "body", {{0, 0}, {0.35, -10}, {0.45, 12}, {0.6, 12}, {0.8, 0}});
  c.RotateIn("Attack", "head", {{0, 0}, {0.35, -8}, {0.45, 10}, {0.8, 0}});
  // Standing by: breathing, the club over the shoulder.
  c.MoveIn("Idle", "body", Bob(2.0, 0.02)).RotateIn("Idle", "armN", Swing(2.0, 5, 0, 115));
  c.RotateIn("Idle", "head", {{0, 0}, {0.8, 0}, {1.0, 8}, {1.4, 8}, {1.6, 0}, {2.0, 0}});
  return c;
}

Json CreatureFile(const Creature& c, const std::string& name) {
  Json bones = Json::array({{{"name", "root"}}});
  for (const Json& b : c.BonesJson()) bones.push_back(b);
  Json anims = Json::object();
  for (const std::string& a : c.AnimationNames()) anims[a] = c.AnimationJson(a);
  Json file = Json::object();
  file["type"] = "SkeletonData";
  file["name"] = name;
  file["bones"] = bones;
  file["slots"] = c.SlotsJson();
  file["skins"] = {{"default", c.SkinJson()}};
  file["mix"] = {{"default", 0.1}};
  file["animations"] = anims;
  return file;
}

}  // namespace

std::vector<std::pair<std::string, Json>> CreatureSkeletonFiles() {
  return {{"skeletons/jockey.json", CreatureFile(Jockey(), "jockey")},
          {"skeletons/butterfly.json", CreatureFile(Butterfly(), "butterfly")},
          {"skeletons/piglin.json", CreatureFile(Piglin(), "piglin")}};
}

}  // namespace figure
