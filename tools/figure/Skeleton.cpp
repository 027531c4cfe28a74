// The figure's bones, slots and default drawing, the band's instruments, and
// the assembly of the whole skeleton file.
#include <set>
#include <stdexcept>

#include "Figure.h"
#include "Shapes.h"

namespace figure {

namespace {

// Values of exactly zero leave their key out, so a missing key stands for zero. The test runs
// before rounding: 0.0001 still writes a key. An empty parent marks the root.
Json Bone(const std::string& name, const std::string& parent, double x, double y, double rotation, double length) {
  Json b = Json::object();
  b["name"] = name;
  if (!parent.empty()) b["parent"] = parent;
  if (x != 0) b["x"] = Round(x, 3);
  if (y != 0) b["y"] = Round(y, 3);
  if (rotation != 0) b["rotation"] = Round(rotation, 2);
  if (length != 0) b["length"] = Round(length, 3);
  return b;
}

// Back limbs are drawn a little darker, so a tinted figure keeps its depth.
constexpr const char* kBackShade = "#D0D0D0";

// An empty attachment leaves the slot bare in the setup pose until something names one for it; an
// empty color writes no tint.
Json Slot(const std::string& name, const std::string& bone, const std::string& attachment,
          const std::string& color = "") {
  Json s = Json::object();
  s["name"] = name;
  s["bone"] = bone;
  if (!color.empty()) s["color"] = color;
  if (!attachment.empty()) s["attachment"] = attachment;
  return s;
}

const std::string kWhite = "#FFFFFF";
const std::string kInk = "#202020";

}  // namespace

// Each bone is pushed after its parent, and x and y are measured in the parent's axes, so a child
// at (parent length, 0) sits at the parent's tip. Slots refers to these bones by name, so a rename
// has to be made there too.
Json Bones() {
  using namespace rig;
  Json bones = Json::array();
  bones.push_back(Bone("root", "", 0, 0, 0, 0));
  bones.push_back(Bone("hip", "root", 0, kHipY, 0, 0));
  // The 90 degree turn makes the torso's x axis point up. The head adds no rotation and keeps
  // those axes, which is why Frame::Upright suits drawings on both.
  bones.push_back(Bone("torso", "hip", 0, 0, 90, kTorso));
  bones.push_back(Bone("head", "torso", kTorso, 0, 0, kHeadCenter + kHeadRadius));
  // 90 from the torso plus 180 points the cape straight down, the pose Frame::Down expects.
  bones.push_back(Bone("cape", "torso", kShoulder, 0, 180, 0.75));
  // The torso's y axis points back, so the minus sign moves the guitar ahead of the body.
  bones.push_back(Bone("guitar", "torso", kGuitarAlong, -kGuitarAhead, kGuitarAngle, 0.62));
  // With zero swing the arm hangs straight down: 90 from the torso minus 180 is -90. A negative
  // swing such as -30 would give -210 here, past the half turn, hence Wrap180.
  bones.push_back(Bone("upperArmBack", "torso", kShoulder, 0, Wrap180(-180 + kArmSwing[kBack]), kUpperArm));
  bones.push_back(Bone("lowerArmBack", "upperArmBack", kUpperArm, 0, kElbow[kBack], kForearm));
  bones.push_back(Bone("handBack", "lowerArmBack", kForearm, 0, 0, 0));
  bones.push_back(Bone("upperArmFront", "torso", kShoulder, 0, Wrap180(-180 + kArmSwing[kFront]), kUpperArm));
  bones.push_back(Bone("lowerArmFront", "upperArmFront", kUpperArm, 0, kElbow[kFront], kForearm));
  bones.push_back(Bone("handFront", "lowerArmFront", kForearm, 0, 0, 0));
  // The hip isn't rotated, so -90 alone points a leg down, where the arms need -180 to undo the
  // torso's turn.
  bones.push_back(Bone("thighBack", "hip", 0, 0, -90 + kLegSwing[kBack], kThigh));
  // The minus sign folds the knee backward: with the thigh at -90, a knee of 30 puts the shin at
  // -120, its foot end behind the knee.
  bones.push_back(Bone("shinBack", "thighBack", kThigh, 0, -kKnee[kBack], kShin));
  bones.push_back(Bone("thighFront", "hip", 0, 0, -90 + kLegSwing[kFront], kThigh));
  bones.push_back(Bone("shinFront", "thighFront", kThigh, 0, -kKnee[kFront], kShin));
  // Hung from the root, not the hip, so the props stay on the ground line while the body moves.
  bones.push_back(Bone("prop", "root", 0, 0, 0, 0));
  return bones;
}

// Push order is the drawing order, so moving a line changes what covers what. Slot names are also
// the keys skins use to file their attachments.
Json Slots() {
  Json s = Json::array();
  // Back to front. Accessory slots show the attachment named like the slot;
  // only skins that draw one fill it.
  s.push_back(Slot("propBack", "prop", ""));
  s.push_back(Slot("cape", "cape", "cape"));
  s.push_back(Slot("hairBack", "head", "hairBack"));
  s.push_back(Slot("handBackItem", "handBack", "handBackItem"));
  // Back and front limbs use the same attachment names in separate slots; the shade on the back
  // slot makes the difference.
  s.push_back(Slot("upperArmBack", "upperArmBack", "upperArm", kBackShade));
  s.push_back(Slot("lowerArmBack", "lowerArmBack", "forearm", kBackShade));
  s.push_back(Slot("gloveBack", "lowerArmBack", "glove", kBackShade));
  s.push_back(Slot("thighBack", "thighBack", "thigh", kBackShade));
  s.push_back(Slot("shinBack", "shinBack", "shin", kBackShade));
  s.push_back(Slot("bootBack", "shinBack", "boot", kBackShade));
  s.push_back(Slot("tail", "hip", "tail"));
  s.push_back(Slot("torso", "torso", "torso"));
  s.push_back(Slot("torsoDeco", "torso", "torsoDeco"));
  s.push_back(Slot("belt", "torso", "belt"));
  s.push_back(Slot("thighFront", "thighFront", "thigh"));
  s.push_back(Slot("shinFront", "shinFront", "shin"));
  s.push_back(Slot("bootFront", "shinFront", "boot"));
  // The band's instruments: shown by the band animations only.
  s.push_back(Slot("instrument", "prop", ""));
  s.push_back(Slot("instrumentDeco", "prop", ""));
  s.push_back(Slot("instrumentTop", "prop", ""));
  // Placed after the torso and before the front arm, so the guitar covers the body and the front
  // arm passes over it.
  s.push_back(Slot("guitar", "guitar", ""));
  s.push_back(Slot("head", "head", "head"));
  s.push_back(Slot("face", "head", "face"));
  s.push_back(Slot("eye", "head", "eye"));
  s.push_back(Slot("mouth", "head", "mouth"));
  s.push_back(Slot("hat", "head", "hat"));
  s.push_back(Slot("hatDeco", "head", "hatDeco"));
  s.push_back(Slot("upperArmFront", "upperArmFront", "upperArm"));
  s.push_back(Slot("lowerArmFront", "lowerArmFront", "forearm"));
  s.push_back(Slot("gloveFront", "lowerArmFront", "glove"));
  s.push_back(Slot("handFrontItem", "handFront", "handFrontItem"));
  return s;
}

Json DefaultSkin() {
  using namespace rig;
  const Frame B = Frame::Bone;
  Json skin = Json::object();
  auto limb = [&](double length) { return Line(B, {{0, 0}, {length, 0}}, kLimbWidth, kWhite); };
  // A short foot, drawn across the shin (its y axis points ahead).
  auto shin = Line(B, {{0, 0}, {kShin, 0}, {kShin, 0.075}}, kLimbWidth, kWhite);
  // The keys built here must match the slot names from Slots, and the inner ones the attachment
  // names given there. Both sides get the same white shape, darkened at the back by the slot's
  // color.
  for (const char* side : {"Back", "Front"}) {
    skin[std::string("upperArm") + side]["upperArm"] = limb(kUpperArm);
    skin[std::string("lowerArm") + side]["forearm"] = limb(kForearm);
    skin[std::string("thigh") + side]["thigh"] = limb(kThigh);
    skin[std::string("shin") + side]["shin"] = shin;
  }
  skin["torso"]["torso"] = Line(B, {{0, 0}, {kTorso, 0}}, kTorsoWidth, kWhite);
  skin["head"]["head"] = Circle(B, {kHeadCenter, 0}, kHeadRadius, kWhite);
  // Crossed-out eye for the deaths; the same on every skin.
  const V2 e{0.085, 0.215};
  const double r = 0.045;
  // One stroke draws the whole cross: down the first diagonal from (0.04, 0.26) to (0.13, 0.17),
  // back to the centre, out to (0.13, 0.26), then through the centre to (0.04, 0.17). Without the
  // return to e, an extra edge would join two corners.
  skin["eye"]["dead"] = Line(Frame::Upright,
                             {{e.x - r, e.y + r}, {e.x + r, e.y - r}, e, {e.x + r, e.y + r}, {e.x - r, e.y - r}},
                             0.035, kInk);

  // Piano: an upright seen from the side, the keys reaching out over the player's
  // knees, a metronome on top; and a bench.
  skin["propBack"]["bench"] = Polygon(B,
                                      {{-0.3, 0}, {-0.26, 0}, {-0.26, 0.36}, {0.06, 0.36}, {0.06, 0}, {0.1, 0},
                                       {0.1, 0.42}, {-0.3, 0.42}},
                                      "#6D4C41", 0.02, "#3E2723");
  // Prop drawings take y = 0 as the ground. The shelf top at 0.72 carries pianoKeys and the top at
  // 1.2 carries the metronome, so a change of height here has to be repeated in those two.
  skin["instrument"]["piano"] = Polygon(B,
                                        {{0.46, 0}, {0.94, 0}, {0.94, 1.2}, {0.42, 1.2}, {0.42, 0.72},
                                         {0.2, 0.72}, {0.2, 0.62}, {0.46, 0.62}},
                                        "#23232B", 0.025, "#55555F");
  skin["instrumentDeco"]["pianoKeys"] = Polygon(B, {{0.2, 0.72}, {0.42, 0.72}, {0.42, 0.76}, {0.2, 0.76}},
                                                "#F4F1EA", 0.012, "#23232B");
  skin["instrumentTop"]["metronome"] = Polygon(B, {{0.62, 1.2}, {0.78, 1.2}, {0.72, 1.42}, {0.68, 1.42}}, "#B5793A",
                                               0.015, "#5D3A16");
  // Drums: a bass drum facing out, a snare on its stand, a cymbal, a stool.
  skin["propBack"]["stool"] = Polygon(B,
                                      {{-0.22, 0}, {-0.06, 0}, {-0.1, 0.06}, {-0.1, 0.36}, {0.02, 0.36},
                                       {0.02, 0.42}, {-0.3, 0.42}, {-0.3, 0.36}, {-0.18, 0.36}, {-0.18, 0.06}},
                                      "#37474F", 0.015, "#1C262B");
  skin["instrument"]["bassDrum"] = Circle(B, {0.5, 0.3}, 0.27, "#C0392B", 0.06, "#ECEFF1");
  skin["instrumentDeco"]["snare"] = Polygon(B,
                                            {{0.26, 0.06}, {0.3, 0.06}, {0.3, 0.5}, {0.42, 0.5}, {0.42, 0.62},
                                             {0.12, 0.62}, {0.12, 0.5}, {0.26, 0.5}},
                                            "#CFD8DC", 0.015, "#546E7A");
  // A single stroke: up the stand to (0.74, 1.08), out to the low end, then back across to the
  // high end. The stand's top is the midpoint of the two ends, so the tilted cymbal rests on it.
  skin["instrumentTop"]["cymbal"] = Line(B, {{0.74, 0}, {0.74, 1.08}, {0.54, 1.03}, {0.94, 1.13}}, 0.045, "#F2C12E");
  // Guitars, in the guitar bone's axes: x up the neck, y across.
  auto guitar = [](double bodyLen, double bodyHalf, double waist) {
    // Runs up the neck on the negative y side and returns on the positive side with mirrored
    // values. The body ends at bodyLen - 0.2, or 0.14 for a bodyLen of 0.34; keep that between
    // 0.08 and 0.5, or the outline doubles back on itself.
    return Points{{-0.2, 0},           {-0.19, -bodyHalf * 0.8}, {-0.12, -bodyHalf}, {-0.04, -bodyHalf * 0.85},
                  {0.02, -waist},       {0.08, -bodyHalf * 0.75}, {bodyLen - 0.2, -0.03}, {0.5, -0.025},
                  {0.5, -0.045},        {0.6, -0.04},             {0.6, 0.04},           {0.5, 0.045},
                  {0.5, 0.025},         {bodyLen - 0.2, 0.03},    {0.08, bodyHalf * 0.75}, {0.02, waist},
                  {-0.04, bodyHalf * 0.85}, {-0.12, bodyHalf},    {-0.19, bodyHalf * 0.8}};
  };
  skin["guitar"]["acoustic"] = Polygon(B, guitar(0.34, 0.16, 0.1), "#D08B3E", 0.022, "#5D3A16");
  skin["guitar"]["electric"] = Polygon(B,
                                       {{-0.22, -0.16}, {-0.02, -0.05}, {0.5, -0.025}, {0.5, -0.05}, {0.62, -0.045},
                                        {0.62, 0.045}, {0.5, 0.05}, {0.5, 0.025}, {0.06, 0.03}, {-0.08, 0.15},
                                        {-0.14, 0.09}, {-0.06, 0.02}, {-0.16, 0.0}},
                                       "#D63031", 0.022, "#2D3436");
  // Sticks point forward and down from a level forearm.
  const Json stick = Line(B, {{-0.03, 0}, {0.3 * std::cos(Rad(-30)), 0.3 * std::sin(Rad(-30))}}, 0.032, "#EAD7A8");
  // Hand bones add no rotation, so the stick is drawn in the forearm's axes, its tip near (0.26,
  // -0.15). The slots' setup attachments have other names, so neither stick shows until it is
  // named.
  skin["handFrontItem"]["drumstick"] = stick;
  skin["handBackItem"]["drumstick"] = stick;
  return skin;
}

Json SkeletonFile() {
  Json file = Json::object();
  file["type"] = "SkeletonData";
  file["name"] = "stickman";
  file["bones"] = Bones();
  file["slots"] = Slots();
  Json skins = Json::object();
  skins["default"] = DefaultSkin();
  // Keyed by name, so a hero skin called "default" would replace the shared one above.
  for (const HeroSkin& h : Skins()) skins[h.skin] = h.slots;
  file["skins"] = skins;
  file["events"] = {{"footstep", {{"int", 0}}}};
  file["mix"] = MixTable();
  Json anims = Json::object();
  // Shared by the three groups, so a clash between, say, a menu and a band animation is caught
  // too.
  std::set<std::string> names;
  for (auto group : {RunnerAnimations(), MenuAnimations(), BandAnimations()}) {
    for (const Anim& a : group) {
      // insert reports false for a name already taken. Without the throw, the assignment below
      // would silently replace the earlier animation. The tool's main catches it before any file
      // is written.
      if (!names.insert(a.name()).second) throw std::runtime_error("two animations named " + a.name());
      anims[a.name()] = a.ToJson();
    }
  }
  file["animations"] = anims;
  return file;
}

}  // namespace figure
