// The skins. "Skin1" is the default figure as it is (white, for tints),
// "Skin2" the default figure in orange, and "Skin3" to "Skin55" dress heroes 1
// to 53: colours on the body and one to a few simple accessories each, our own
// stick-figure take on each hero's name.
#include <stdexcept>

#include "Figure.h"
#include "Shapes.h"

namespace figure {

namespace {

using namespace rig;
// Short names for the frame that every shape takes first. In B the shape's x runs along the bone,
// so the head circle sits at {kHeadCenter, 0}. In U its y goes up the body, so the same centre is
// kHead, {0, kHeadCenter}. Points copied from one to the other need their axes swapped.
constexpr Frame B = Frame::Bone;
// In U and D positive x is the way the figure faces: eyes, visors and chest emblems have x above
// 0, hair and capes mostly below it.
constexpr Frame U = Frame::Upright;
// D is used for capes and other things on the back. Their points start near y 0 and hang down to
// negative y.
constexpr Frame D = Frame::Down;

// Head-frame landmarks: the head's centre, and where the eye and mouth sit.
const V2 kHead{0, kHeadCenter};
// The usual centre for an eye. Skins whose face has something near it shift it by a small V2, such
// as kEye + V2{0, -0.01} under a forehead plate.
const V2 kEye{0.085, 0.215};

// Skin tones.
const std::string kSkinLight = "#F6D2B3";
// These strings, like the V2 landmarks above, may be built during start-up and not at compile
// time. Call Skins() once the program is running, not from a global initialiser in another source
// file.
const std::string kSkinTan = "#E0AC69";
const std::string kSkinWarm = "#F1C27D";
// The tones are only fill colours. A skin passes one to Head and to whichever limbs are bare, so
// head and limbs should name the same constant to match.
const std::string kSkinDeep = "#C68642";

// An arc of the head's outline (degrees counter-clockwise from straight ahead),
// closed by its chord: caps, masks, helmets.
Points HeadArc(double from, double to, double radius, int steps = 14) {
  // The result has steps + 1 points because both end angles are included. The shape is not closed
  // here: a Polygon joins the last point to the first, which gives the chord, while a Line leaves
  // it open, which suits headbands and straps.
  Points p;
  // The product is a double before the division, so the steps stay fractional; i / steps on its
  // own would be integer division. From 40 to 200 in 8 steps gives 40, 60, 80 and so on up to 200.
  // The value of steps must be at least 1.
  for (int i = 0; i <= steps; ++i) p.push_back(kHead + Dir(from + (to - from) * i / steps) * radius);
  return p;
}

// Five tips and five notches, alternating every 36 degrees. With the default rotation of 90 the
// tips lie at 90, 162, 234, 306 and 18 degrees, so the star stands on two points. The value of
// inner should be below outer, or tips and notches change places.
Points Star(V2 c, double outer, double inner, double rotation = 90) {
  Points p;
  // Even i gives a tip at the outer radius, odd i a notch at the inner one.
  for (int i = 0; i < 10; ++i) p.push_back(c + Dir(rotation + i * 36) * (i % 2 ? inner : outer));
  return p;
}

Points Bolt(V2 c, double s) {
  // The points go round the outline in order: top, left elbow, inner left, bottom tip, right
  // elbow, inner right. Reordering them would make the edges cross.
  return {c + V2{0.2, 1} * s,    c + V2{-0.45, -0.1} * s, c + V2{-0.02, -0.1} * s,
          c + V2{-0.25, -1} * s, c + V2{0.45, 0.15} * s,  c + V2{0.02, 0.15} * s};
}

// Builds one hero's skin: the body's colours first, then the accessories.
class Look {
 public:
  // Starts with an empty JSON object, which the calls below fill as slots[slot][attachment]. Each
  // call returns the same Look so that they chain. A later call for the same slot and attachment
  // replaces the earlier one, so broad calls such as Suit go first and exceptions follow.
  Look(std::string skin, std::string hero) : _skin{std::move(skin), std::move(hero), Json::object()} {}

  // A straight stroke along the whole torso bone. Its thickness is the body's build, so heavy
  // figures pass a larger width and keep the bone length.
  Look& Torso(const std::string& c, double width = kTorsoWidth) {
    _skin.slots["torso"]["torso"] = Line(B, {{0, 0}, {kTorso, 0}}, width, c);
    return *this;
  }
  // Writes the same key as HeadShape, so whichever is called last decides the head. The
  // accessories do not follow the radius: Cap and the landmarks are based on kHeadRadius and
  // kHeadCenter, so a larger head needs its hat points set by hand.
  Look& Head(const std::string& c, double radius = kHeadRadius, double outline = 0,
             const std::string& outlineColor = "#202020") {
    _skin.slots["head"]["head"] = Circle(B, {kHeadCenter, 0}, radius, c, outline, outlineColor);
    return *this;
  }
  // For heads that are not round. The attachment takes the place of the circle, so a skin that
  // uses this needs no Head call, and a Head or Suit call after it would bring the circle back.
  Look& HeadShape(Json attachment) {
    _skin.slots["head"]["head"] = std::move(attachment);
    return *this;
  }
  // The first two strings are the slot prefix and the attachment name. Here they are the same
  // word, but that is not so for every limb.
  Look& UpperArms(const std::string& c, double width = kLimbWidth) { return Limbs("upperArm", "upperArm", kUpperArm, c, width); }
  // The slot prefix is "lowerArm" while the attachment is "forearm". Code that writes these slots
  // directly must use both names as they are here, or it adds a second attachment and leaves this
  // one in place.
  Look& Forearms(const std::string& c, double width = kLimbWidth) { return Limbs("lowerArm", "forearm", kForearm, c, width); }
  // Upper and lower arm share colour and width. For sleeves, call UpperArms and Forearms
  // separately, or follow Arms with one of them.
  Look& Arms(const std::string& c, double width = kLimbWidth) { return UpperArms(c, width).Forearms(c, width); }
  Look& Thighs(const std::string& c, double width = kLimbWidth) { return Limbs("thigh", "thigh", kThigh, c, width); }
  // Shins do not go through Limbs because their line has a third point: it turns 0.075 sideways at
  // the ankle and so draws the foot in the same stroke.
  Look& Shins(const std::string& c, double width = kLimbWidth) {
    Json shin = Line(B, {{0, 0}, {kShin, 0}, {kShin, 0.075}}, width, c);
    // The same attachment goes into both slots, so back and front legs look alike unless a slot is
    // overwritten afterwards.
    _skin.slots["shinBack"]["shin"] = shin;
    _skin.slots["shinFront"]["shin"] = shin;
    return *this;
  }
  // Shins brings the foot with it, so a single Legs call colours hip to toe.
  Look& Legs(const std::string& c, double width = kLimbWidth) { return Thighs(c, width).Shins(c, width); }
  // Everything in one colour.
  Look& Suit(const std::string& c) { return Torso(c).Arms(c).Legs(c).Head(c); }
  // Cuffs over the lower forearms and shins; boots include the foot.
  Look& Gloves(const std::string& c, double from = 0.14) {
    // The cuff runs from the given distance along the forearm to its end, so a larger value makes
    // a shorter glove: 0.1 wraps most of the arm, 0.18 just the end. It is 0.011 wider than a
    // normal limb on each side, which lets it cover the sleeve. That width is fixed, so it does
    // not grow with limbs drawn thicker.
    Json g = Line(B, {{from, 0}, {kForearm, 0}}, kLimbWidth + 0.022, c);
    _skin.slots["gloveBack"]["glove"] = g;
    _skin.slots["gloveFront"]["glove"] = g;
    return *this;
  }
  // The boot's shaft starts at the given distance from the knee. A value of 0.13 gives a high boot
  // and 0.3 little more than a shoe.
  Look& Boots(const std::string& c, double from = 0.24) {
    // The foot reaches 0.085, which is 0.01 past the 0.075 drawn by Shins, so the bare foot does
    // not show beyond the toe of the boot.
    Json b = Line(B, {{from, 0}, {kShin, 0}, {kShin, 0.085}}, kLimbWidth + 0.022, c);
    _skin.slots["bootBack"]["boot"] = b;
    _skin.slots["bootFront"]["boot"] = b;
    return *this;
  }
  // An accessory in a slot whose attachment is named like the slot.
  Look& Put(const std::string& slot, Json attachment) {
    // A slot holds one accessory here: a second Put with the same name replaces the first. Skins
    // that need more shapes than the obvious slots offer borrow a free one, so "mouth" may hold an
    // eyebrow and "belt" a button. The name is used as given, with no check, so it must be spelled
    // exactly.
    _skin.slots[slot][slot] = std::move(attachment);
    return *this;
  }
  // Ends the chain by moving the skin out. The other calls return a reference to a temporary Look
  // that dies at the end of the statement, so this returns by value. Nothing should be added to
  // the Look afterwards.
  HeroSkin Done() { return std::move(_skin); }

 private:
  // Shared by the limbs that are one straight line. It adds "Back" and "Front" to the prefix:
  // "lowerArm" with attachment "forearm" fills slots["lowerArmBack"]["forearm"] and
  // slots["lowerArmFront"]["forearm"].
  Look& Limbs(const std::string& bonePrefix, const std::string& attachment, double length, const std::string& c,
              double width) {
    // The stroke starts at the joint and ends at the bone's length, so neighbouring limbs meet at
    // the joints.
    Json line = Line(B, {{0, 0}, {length, 0}}, width, c);
    _skin.slots[bonePrefix + "Back"][attachment] = line;
    _skin.slots[bonePrefix + "Front"][attachment] = line;
    return *this;
  }
  // The skin being built. It belongs to this Look until Done moves it out.
  HeroSkin _skin;
};

// Common shapes.
Json Cap(double from, double to, const std::string& c, double radius = kHeadRadius + 0.018, double outline = 0,
         const std::string& outlineColor = "#202020") {
  // The chord decides what is covered. An arc under 180 degrees leaves the head's centre free, so
  // Cap(40, 200) is hair that spares the face, while Cap(25, 265) spans 240 degrees and wraps over
  // the centre like a cowl. The default radius stands 0.018 outside the head; face pieces pass a
  // slightly smaller one than kHeadRadius so that a rim of head colour stays visible.
  return Polygon(U, HeadArc(from, to, radius), c, outline, outlineColor);
}
// A plain disc without an outline, in upright coordinates. It serves for eyes, noses and other
// small marks.
Json Dot(V2 at, double r, const std::string& c) { return Circle(U, at, r, c); }
// The values for length and width place the hem, measured down and back from the shoulders. With
// an edge colour the cape also gets an outline of 0.025; without one it is a flat shape.
Json Cape(const std::string& c, double length = 0.78, double width = 0.3, const std::string& edge = "") {
  // Two shoulder points, then the hem from back to front. With the defaults the hem runs {-0.3,
  // -0.78}, {-0.135, -0.83}, {-0.01, -0.76}: the middle point hangs 0.05 lower, which rounds the
  // bottom edge.
  Points p = {{0.04, 0.02}, {-0.07, 0.03}, {-width, -length}, {-width * 0.45, -length - 0.05}, {-0.01, -length + 0.02}};
  return edge.empty() ? Polygon(D, p, c) : Polygon(D, p, c, 0.025, edge);
}
// Just the two lowest points depend on length: 0.45 puts them at y -0.25 and -0.23, and 0.3 at
// -0.1 and -0.08. The points above them are fixed at y 0.05, so length has to stay above 0.17 or
// the outline folds over itself.
Json LongHair(const std::string& c, double length = 0.45) {
  return Polygon(U, {{0.06, 0.37}, {-0.1, 0.35}, {-0.2, 0.24}, {-0.23, 0.05}, {-0.22, 0.2 - length},
                     {-0.1, 0.22 - length}, {-0.08, 0.05}, {0.02, 0.2}},
                 c);
}
// A chest sign that has a thin dark outline unless told otherwise, so that it stands out from a
// suit of similar colour.
Json Emblem(const Points& points, const std::string& c, double outline = 0.012, const std::string& edge = "#202020") {
  return Polygon(U, points, c, outline, edge);
}
// A short bar across the body, 0.15 wide and 0.05 thick. The height y is counted from the bottom
// of the torso, and a low value such as 0.03 lets it sit on the hips.
Json Belt(const std::string& c, double y = 0.07) { return Line(U, {{-0.075, y}, {0.075, y}}, 0.05, c, false); }
// Swords, staffs and bats run along the forearm, past the fist.
Json Blade(double length, double width, const std::string& c, const std::string& edge) {
  // The outline is symmetric about the bone. The grip starts 0.05 behind the origin, the guard
  // lies between 0.04 and 0.07, and the blade tapers to 40 percent of its width before the tip.
  // The width is half the blade's thickness, and the tip lies 0.05 past length: Blade(0.62, 0.03)
  // narrows from 0.03 to 0.012 on each side and ends at 0.67. Keep width under 0.06, or the blade
  // is broader than its guard.
  return Polygon(B, {{-0.05, -0.02}, {0.04, -0.02}, {0.04, -0.06}, {0.07, -0.06}, {0.07, -width},
                     {length, -width * 0.4}, {length + 0.05, 0}, {length, width * 0.4}, {0.07, width},
                     {0.07, 0.06}, {0.04, 0.06}, {0.04, 0.02}, {-0.05, 0.02}},
                 c, 0.015, edge);
}

// Builds the skins in hero order, one chain each: body colours, cuffs, then accessories. The order
// of the push_back calls matters, because Skins compares each position with the skin's number.
std::vector<HeroSkin> HeroLooks() {
  std::vector<HeroSkin> v;
  // Skins 1 and 2 are the plain figure, so hero n becomes "Skin" + (n + 2): hero 1 is "Skin3" and
  // hero 53 is "Skin55". A new hero takes the next number and goes at the end.
  auto add = [&](int hero, const char* name) { return Look("Skin" + std::to_string(hero + 2), name); };

  // The face plate is a cap turned to the front, from -70 to 75 degrees. Its radius is 0.012
  // smaller than the head's, so the helmet colour frames it. The chest light sits at x 0.075, the
  // same x as the front end of a belt.
  v.push_back(add(1, "Iron")
                  .Torso("#B71C1C").Arms("#B71C1C").Legs("#B71C1C").Head("#B71C1C")
                  .Gloves("#F2B632").Boots("#F2B632", 0.18)
                  .Put("face", Cap(-70, 75, "#F4C430", kHeadRadius - 0.012))
                  .Put("eye", Line(U, {{0.07, 0.225}, {0.15, 0.232}}, 0.03, "#9BF3FF"))
                  .Put("torsoDeco", Circle(U, {0.075, 0.31}, 0.055, "#D9FBFF", 0.02, "#4FC3F7"))
                  .Done());
  // The web is one line that returns to the head's centre after each spoke, since a slot holds a
  // single path. The spokes point at 60, 120, 180, 240 and -60 degrees; the one at 0 is left out,
  // where the face looks ahead.
  v.push_back(add(2, "Spider")
                  .Torso("#D32F2F").UpperArms("#1E4FC2").Forearms("#D32F2F").Thighs("#1E4FC2").Shins("#D32F2F")
                  .Head("#D32F2F").Boots("#D32F2F").Gloves("#D32F2F")
                  .Put("hatDeco", Line(U, {kHead, kHead + Dir(60) * 0.16, kHead, kHead + Dir(120) * 0.16, kHead,
                                            kHead + Dir(180) * 0.16, kHead, kHead + Dir(240) * 0.16, kHead,
                                            kHead + Dir(-60) * 0.16},
                                       0.012, "#7A1010"))
                  .Put("eye", Polygon(U, {{0.035, 0.27}, {0.14, 0.245}, {0.16, 0.2}, {0.09, 0.19}}, "#FFFFFF", 0.025,
                                      "#111111"))
                  .Put("torsoDeco", Polygon(U, {{0.0, 0.36}, {0.045, 0.33}, {0.0, 0.31}, {0.045, 0.28}, {0.0, 0.26},
                                                {-0.01, 0.31}},
                                            "#111111"))
                  .Done());
  // The cap covers 240 degrees, so skin shows just at the lower front. The shield is a disc with a
  // thick outline as its rim, and goes into the back hand's slot.
  v.push_back(add(3, "Captain")
                  .Torso("#1F3A93").Arms("#1F3A93").Legs("#1F3A93").Head(kSkinWarm)
                  .Gloves("#C0392B").Boots("#C0392B", 0.2)
                  .Put("hat", Cap(25, 265, "#1F3A93"))
                  .Put("hatDeco", Polygon(U, {{-0.02, 0.27}, {-0.13, 0.33}, {-0.1, 0.25}}, "#FFFFFF"))
                  .Put("torsoDeco", Emblem(Star({0.075, 0.3}, 0.08, 0.032), "#FFFFFF", 0.008, "#1F3A93"))
                  .Put("belt", Belt("#C0392B"))
                  .Put("handBackItem", Circle(B, {0.03, 0.02}, 0.2, "#1F3A93", 0.07, "#C0392B"))
                  .Done());
  // Helmet and wing are one polygon: the point {-0.28, 0.42} pulls the outline up and back into
  // the wing. The hammer's handle is 0.022 to each side of the bone up to x 0.17, where the
  // outline steps out to 0.09 for the head.
  v.push_back(add(4, "Thor")
                  .Torso("#4B5563").UpperArms(kSkinWarm).Forearms("#4B5563").Legs("#2D3436").Head(kSkinWarm)
                  .Boots("#6D4C41")
                  .Put("cape", Cape("#B71C1C", 0.8, 0.34))
                  .Put("hairBack", LongHair("#F5D76E", 0.3))
                  .Put("hat", Polygon(U, {{0.15, 0.27}, {0.1, 0.35}, {0.0, 0.385}, {-0.1, 0.36}, {-0.16, 0.3},
                                          {-0.28, 0.42}, {-0.2, 0.27}, {-0.17, 0.24}},
                                      "#C0C7CF", 0.015, "#6B7280"))
                  .Put("torsoDeco", Circle(U, {0.06, 0.32}, 0.04, "#C0C7CF", 0.012, "#6B7280"))
                  .Put("handFrontItem", Polygon(B, {{-0.03, -0.022}, {0.17, -0.022}, {0.17, -0.09}, {0.3, -0.09},
                                                    {0.3, 0.09}, {0.17, 0.09}, {0.17, 0.022}, {-0.03, 0.022}},
                                                "#9AA5B1", 0.018, "#4B5563"))
                  .Done());
  // The glow in the hand has an eight-digit colour, where the last two digits are the opacity,
  // with a solid outline around it. The cape is short, 0.55, so that the legs stay visible below
  // it.
  v.push_back(add(5, "Wanda")
                  .Torso("#9B1B30").Arms("#9B1B30").Legs("#7A1426").Head(kSkinLight)
                  .Gloves("#C2185B").Boots("#C2185B", 0.2)
                  .Put("hairBack", LongHair("#8E3B20", 0.42))
                  .Put("hat", Polygon(U, {{0.17, 0.29}, {0.15, 0.4}, {0.08, 0.33}, {0.0, 0.42}, {-0.06, 0.33},
                                          {-0.15, 0.36}, {-0.12, 0.27}},
                                      "#C2185B", 0.012, "#6A0F24"))
                  .Put("cape", Cape("#8B0000", 0.55, 0.26))
                  .Put("handFrontItem", Circle(B, {0.08, 0}, 0.075, "#FF2D55AA", 0.02, "#FF8FA3"))
                  .Done());
  // Both ears belong to one polygon, with tips at {0.1, 0.44} and {-0.06, 0.47}. It has the suit's
  // own colour, so just its pale outline separates the ears from the head.
  v.push_back(add(6, "Panther")
                  .Suit("#1C1C24").Gloves("#2E2E3A").Boots("#2E2E3A")
                  .Put("hat", Polygon(U, {{0.06, 0.33}, {0.1, 0.44}, {0.13, 0.31}, {-0.06, 0.35}, {-0.06, 0.47},
                                          {0.03, 0.36}},
                                      "#1C1C24", 0.012, "#9E9EC8"))
                  .Put("eye", Polygon(U, {{0.05, 0.225}, {0.15, 0.235}, {0.14, 0.205}}, "#E6E6FF"))
                  .Put("torsoDeco", Line(U, {{-0.05, 0.4}, {0.02, 0.3}, {0.06, 0.4}}, 0.022, "#B39DDB"))
                  .Done());
  // The opening for the skin covers -80 to -10 degrees, the jaw and mouth, and leaves the rest of
  // the head in suit colour. The bolt on the mask is 0.2 tall, from y 0.14 to y 0.34.
  v.push_back(add(7, "Flash")
                  .Suit("#D50000").Boots("#FFD600", 0.2)
                  .Put("face", Cap(-80, -10, kSkinWarm, kHeadRadius - 0.01))
                  .Put("eye", Line(U, {{0.07, 0.23}, {0.14, 0.235}}, 0.03, "#FFFFFF"))
                  .Put("hatDeco", Polygon(U, Bolt({-0.02, 0.24}, 0.1), "#FFD600", 0.01, "#B71C1C"))
                  .Put("torsoDeco", Circle(U, {0.075, 0.3}, 0.062, "#FFFFFF", 0.016, "#FFD600"))
                  .Put("belt", Belt("#FFD600"))
                  .Done());
  // The hair's outline goes over the top of the head and comes back lower along the forehead; the
  // last point, {0.1, 0.25}, is a lock hanging over the brow. The chest sign is a four-point
  // diamond, 0.14 wide and 0.13 high.
  v.push_back(add(8, "Superman")
                  .Torso("#1565C0").Arms("#1565C0").Legs("#1565C0").Head(kSkinWarm).Boots("#D32F2F", 0.2)
                  .Put("cape", Cape("#D32F2F", 0.85, 0.36))
                  .Put("hat", Polygon(U, {{0.15, 0.3}, {0.12, 0.36}, {0.0, 0.385}, {-0.12, 0.35}, {-0.17, 0.24},
                                          {-0.1, 0.26}, {0.08, 0.3}, {0.1, 0.25}},
                                      "#1A1A1A"))
                  .Put("torsoDeco", Emblem({{0.06, 0.37}, {0.13, 0.31}, {0.06, 0.24}, {-0.01, 0.31}}, "#FFD600",
                                           0.018, "#D32F2F"))
                  .Put("belt", Belt("#D32F2F"))
                  .Done());
  // Thighs and shins have different colours, which makes short trousers. The open shirt is a
  // skin-coloured line drawn down the torso, and the boots start at 0.3 so that most of the shin
  // stays bare.
  v.push_back(add(9, "Luffy")
                  .Torso("#D32F2F").Arms(kSkinWarm).Thighs("#2E5EAA").Shins(kSkinWarm).Head(kSkinWarm)
                  .Boots("#A1887F", 0.3)
                  .Put("torsoDeco", Line(U, {{0.03, 0.4}, {0.035, 0.12}}, 0.03, kSkinWarm))
                  .Put("hat", Polygon(U, {{0.3, 0.3}, {0.13, 0.33}, {0.12, 0.43}, {-0.12, 0.43}, {-0.13, 0.33},
                                          {-0.3, 0.3}, {-0.2, 0.28}, {0.2, 0.28}},
                                      "#F2D16B", 0.025, "#C0392B"))
                  .Put("hairBack", Polygon(U, {{0.0, 0.33}, {-0.18, 0.26}, {-0.2, 0.12}, {-0.1, 0.16}}, "#1A1A1A"))
                  .Put("eye", Dot(kEye, 0.022, "#1A1A1A"))
                  .Put("belt", Belt("#F2D16B", 0.03))
                  .Done());
  // The pan is one outline: a handle 0.02 to each side of the bone up to x 0.16, then a coarse
  // ring of points between 0.2 and 0.44 that stands for the round part.
  v.push_back(add(10, "Pubg")
                  .Torso("#8C8F5A").Arms("#B5A87A").Legs("#5E6B3A").Head(kSkinTan).Boots("#2B2B2B", 0.2)
                  .Put("torsoDeco", Polygon(U, {{-0.075, 0.1}, {0.075, 0.1}, {0.08, 0.38}, {-0.08, 0.38}}, "#4A5530",
                                            0.012, "#2F3620"))
                  .Put("hat", Polygon(U, {{0.2, 0.24}, {0.15, 0.35}, {0.0, 0.4}, {-0.15, 0.35}, {-0.2, 0.2},
                                          {-0.1, 0.22}, {0.1, 0.26}},
                                      "#556B2F", 0.015, "#2F3A1A"))
                  .Put("handFrontItem", Polygon(B, {{-0.02, -0.02}, {0.16, -0.02}, {0.2, -0.1}, {0.3, -0.13},
                                                    {0.4, -0.1}, {0.44, 0}, {0.4, 0.1}, {0.3, 0.13}, {0.2, 0.1},
                                                    {0.16, 0.02}, {-0.02, 0.02}},
                                                "#2F2F2F", 0.015, "#777777"))
                  .Done());
  // The cross on the hat is one path through its own centre, {0, 0.405}, so both strokes fit in
  // one slot. The antler works the same way: it goes back to {-0.18, 0.48} after each branch. The
  // "mouth" slot holds the nose.
  v.push_back(add(11, "Choper")
                  .Torso("#8D5A3B").Arms("#8D5A3B").Thighs("#3F51B5").Shins("#8D5A3B").Head("#A0694A")
                  .Put("hat", Polygon(U, {{0.14, 0.31}, {0.12, 0.5}, {-0.12, 0.5}, {-0.14, 0.31}, {-0.2, 0.29},
                                          {0.2, 0.29}},
                                      "#F06292", 0.015, "#AD1457"))
                  .Put("hatDeco", Line(U, {{-0.05, 0.36}, {0.05, 0.45}, {0.0, 0.405}, {-0.05, 0.45}, {0.05, 0.36}},
                                       0.02, "#FFFFFF"))
                  .Put("hairBack", Line(U, {{-0.08, 0.3}, {-0.18, 0.48}, {-0.14, 0.56}, {-0.18, 0.48}, {-0.28, 0.52},
                                            {-0.18, 0.48}, {-0.22, 0.4}, {-0.3, 0.42}},
                                        0.035, "#D7B48A"))
                  .Put("mouth", Dot({0.165, 0.16}, 0.032, "#1E88E5"))
                  .Put("eye", Dot(kEye, 0.022, "#1A1A1A"))
                  .Done());
  // Suit colours the head too, so Head has to come after it to bring the skin tone back. The
  // "mouth" slot holds the eyebrow, at y 0.27 above the eye's 0.215.
  v.push_back(add(12, "Lee")
                  .Suit("#2E7D32").Head(kSkinWarm).Boots("#FB8C00", 0.13)
                  .Put("belt", Belt("#C62828", 0.08))
                  .Put("hat", Polygon(U, {{0.18, 0.22}, {0.17, 0.3}, {0.1, 0.37}, {-0.05, 0.39}, {-0.17, 0.3},
                                          {-0.19, 0.12}, {-0.1, 0.12}, {0.0, 0.24}, {0.12, 0.24}},
                                      "#111111"))
                  .Put("eye", Circle(U, kEye, 0.03, "#FFFFFF", 0.018, "#111111"))
                  .Put("mouth", Line(U, {{0.05, 0.27}, {0.15, 0.28}}, 0.03, "#111111"))
                  .Done());
  // Gloves from 0.17 leave most of the bare forearm free and read as wristbands. The hair is a
  // single outline whose high and far points are the spikes; the points between them keep it
  // joined to the head.
  v.push_back(add(13, "Goku")
                  .Torso("#F57C00").UpperArms("#1E3A8A").Forearms(kSkinWarm).Legs("#F57C00").Head(kSkinWarm)
                  .Gloves("#1E3A8A", 0.17).Boots("#1E3A8A", 0.2)
                  .Put("torsoDeco", Polygon(U, {{-0.03, 0.44}, {0.065, 0.44}, {0.02, 0.33}}, "#1E3A8A"))
                  .Put("belt", Belt("#1E3A8A"))
                  .Put("hat", Polygon(U, {{0.17, 0.27}, {0.22, 0.38}, {0.1, 0.36}, {0.1, 0.5}, {0.0, 0.4},
                                          {-0.08, 0.54}, {-0.1, 0.4}, {-0.25, 0.46}, {-0.18, 0.32}, {-0.3, 0.27},
                                          {-0.17, 0.22}, {-0.02, 0.3}, {0.12, 0.27}},
                                      "#111111"))
                  .Put("eye", Dot(kEye, 0.022, "#111111"))
                  .Done());
  // The headband is a Line and not a Polygon, so the arc stays open and follows the skull. Eight
  // steps over 115 degrees are enough for a smooth curve at this size.
  v.push_back(add(14, "Kelly")
                  .Torso("#00ACC1").UpperArms("#00ACC1").Forearms(kSkinLight).Thighs("#ECEFF1").Shins(kSkinLight)
                  .Head(kSkinLight).Boots("#F44336", 0.28)
                  .Put("hairBack", Polygon(U, {{-0.05, 0.36}, {-0.2, 0.34}, {-0.34, 0.2}, {-0.3, 0.0}, {-0.24, 0.18},
                                               {-0.14, 0.26}},
                                           "#5D4037"))
                  .Put("hat", Cap(40, 190, "#6D4C41"))
                  .Put("hatDeco", Line(U, HeadArc(55, 170, kHeadRadius + 0.005, 8), 0.035, "#EC407A"))
                  .Put("eye", Dot(kEye, 0.02, "#3E2723"))
                  .Done());
  // The headband follows the head from 35 to 150 degrees. The metal plate on it uses the "face"
  // slot, because "hatDeco" already holds the band.
  v.push_back(add(15, "Sakura")
                  .Torso("#C62828").Arms(kSkinLight).Thighs("#37474F").Shins(kSkinLight).Head(kSkinLight)
                  .Gloves("#212121").Boots("#455A64", 0.18)
                  .Put("hairBack", LongHair("#F48FB1", 0.3))
                  .Put("hat", Polygon(U, {{0.19, 0.2}, {0.16, 0.33}, {0.05, 0.39}, {-0.12, 0.36}, {-0.18, 0.24},
                                          {-0.06, 0.3}, {0.1, 0.3}, {0.12, 0.22}},
                                      "#F48FB1"))
                  .Put("hatDeco", Line(U, HeadArc(35, 150, kHeadRadius + 0.01, 8), 0.035, "#C62828"))
                  .Put("face", Polygon(U, {{0.1, 0.33}, {0.17, 0.3}, {0.16, 0.26}, {0.09, 0.29}}, "#CFD8DC", 0.01,
                                       "#78909C"))
                  .Put("eye", Dot(kEye, 0.022, "#2E7D32"))
                  .Done());
  // Each ear needs its own slot to get its own outline and shade: the near one is in "hat", the
  // other, a little darker and leaning back, in "hatDeco". The tail is in the bone's frame, where
  // a negative x lies behind the bone's start.
  v.push_back(add(16, "Bunny")
                  .Torso("#F8BBD0").Arms("#FAFAFA").Legs("#FAFAFA").Head("#FAFAFA")
                  .Put("hat", Polygon(U, {{0.04, 0.33}, {0.1, 0.62}, {0.04, 0.72}, {-0.03, 0.62}, {-0.05, 0.34}},
                                      "#FAFAFA", 0.015, "#F48FB1"))
                  .Put("hatDeco", Polygon(U, {{-0.06, 0.34}, {-0.12, 0.6}, {-0.18, 0.66}, {-0.2, 0.56}, {-0.12, 0.32}},
                                          "#EEEEEE", 0.015, "#F48FB1"))
                  .Put("tail", Circle(B, {-0.09, 0.02}, 0.07, "#FFFFFF", 0.012, "#E0E0E0"))
                  .Put("mouth", Dot({0.165, 0.17}, 0.025, "#F06292"))
                  .Put("eye", Dot(kEye, 0.022, "#C2185B"))
                  .Put("handFrontItem", Polygon(B, {{0.0, -0.04}, {0.0, 0.04}, {0.26, 0.0}}, "#FF8F00", 0.012,
                                                "#2E7D32"))
                  .Done());
  // The build comes from the widths: torso 0.2, arms and thighs 0.15, shins 0.14. There are no
  // gloves or boots, whose fixed cuff width does not follow such limbs. The "mouth" slot holds a
  // slanted brow.
  v.push_back(add(17, "Hulk")
                  .Torso("#43A047", 0.2).Arms("#4CAF50", 0.15).Thighs("#6A1B9A", 0.15).Shins("#4CAF50", 0.14)
                  .Head("#4CAF50", 0.18)
                  .Put("hat", Polygon(U, {{0.17, 0.26}, {0.12, 0.36}, {0.04, 0.34}, {0.0, 0.4}, {-0.08, 0.35},
                                          {-0.16, 0.37}, {-0.2, 0.22}, {-0.1, 0.27}, {0.08, 0.28}},
                                      "#1B1B1B"))
                  .Put("mouth", Line(U, {{0.06, 0.27}, {0.16, 0.25}}, 0.03, "#1B5E20"))
                  .Put("eye", Dot(kEye, 0.02, "#1B1B1B"))
                  .Done());
  // The mask spans y 0.19 to 0.25 at most, so an eye of radius 0.017 at kEye fits inside it. The
  // chest sign is a Ring, which leaves the suit's colour visible in the middle.
  v.push_back(add(18, "GreenLantern")
                  .Torso("#2E9E4F").UpperArms("#2E9E4F").Forearms("#1A1A1A").Legs("#1A1A1A").Head(kSkinWarm)
                  .Gloves("#FAFAFA").Boots("#2E9E4F", 0.18)
                  .Put("face", Polygon(U, {{0.04, 0.25}, {0.175, 0.245}, {0.165, 0.19}, {0.05, 0.2}}, "#2E9E4F"))
                  .Put("eye", Dot(kEye, 0.017, "#FFFFFF"))
                  .Put("hat", Cap(45, 200, "#5D4037"))
                  .Put("torsoDeco", Ring(U, {0.075, 0.3}, 0.058, 0.024, "#FFFFFF"))
                  .Put("handFrontItem", Circle(B, {0.02, 0.05}, 0.04, "#66FF99", 0.02, "#C8FFD8"))
                  .Done());
  // The "eye" slot holds the beam, a half-transparent line that starts just ahead of the visor and
  // runs out to x 0.5. The straps on the chest are one path that passes the crossing point {0,
  // 0.26}, so the X needs no second slot.
  v.push_back(add(19, "LaserEye")
                  .Torso("#1A237E").Arms("#1A237E").Legs("#1A237E").Head(kSkinWarm).Boots("#FFC107", 0.22)
                  .Put("torsoDeco", Line(U, {{-0.06, 0.4}, {0.06, 0.12}, {0.0, 0.26}, {0.06, 0.4}, {-0.06, 0.12}},
                                         0.025, "#FFC107"))
                  .Put("face", Polygon(U, {{-0.16, 0.25}, {0.18, 0.255}, {0.175, 0.195}, {-0.16, 0.205}}, "#E53935",
                                       0.012, "#7F0000"))
                  .Put("eye", Line(U, {{0.19, 0.225}, {0.5, 0.21}}, 0.02, "#FF174488"))
                  .Put("hat", Cap(50, 190, "#4E342E"))
                  .Put("belt", Belt("#FFC107"))
                  .Done());
  // A short, narrow cape, 0.55 by 0.2, in a darker shade of the suit serves as the coat's tails.
  // The mouth line dips to y 0.1 between two higher ends, which makes the grin.
  v.push_back(add(20, "Joker")
                  .Torso("#6A1B9A").Arms("#6A1B9A").Legs("#6A1B9A").Head("#F5F5F5").Boots("#212121", 0.26)
                  .Put("torsoDeco", Polygon(U, {{-0.05, 0.42}, {0.07, 0.42}, {0.04, 0.1}, {-0.03, 0.12}}, "#43A047"))
                  .Put("cape", Cape("#5E1780", 0.55, 0.2))
                  .Put("hat", Polygon(U, {{0.16, 0.28}, {0.18, 0.38}, {0.08, 0.35}, {0.04, 0.45}, {-0.04, 0.36},
                                          {-0.14, 0.42}, {-0.12, 0.32}, {-0.22, 0.3}, {-0.15, 0.24}},
                                      "#43A047"))
                  .Put("mouth", Line(U, {{0.0, 0.14}, {0.08, 0.1}, {0.17, 0.13}}, 0.03, "#D50000"))
                  .Put("eye", Dot(kEye, 0.022, "#311B92"))
                  .Done());
  // The forehead plate reaches down to y 0.23 at its front corner. The eye is lowered by 0.01, so
  // its top is at 0.225 and stays clear of the plate.
  v.push_back(add(21, "Naruto")
                  .Torso("#FB8C00").UpperArms("#212121").Forearms("#FB8C00").Legs("#FB8C00").Head(kSkinWarm)
                  .Boots("#1565C0", 0.28)
                  .Put("hat", Polygon(U, {{0.18, 0.27}, {0.24, 0.34}, {0.14, 0.36}, {0.16, 0.46}, {0.04, 0.41},
                                          {0.0, 0.52}, {-0.07, 0.41}, {-0.2, 0.46}, {-0.16, 0.34}, {-0.28, 0.3},
                                          {-0.17, 0.22}, {0.05, 0.3}},
                                      "#FDD835"))
                  .Put("hatDeco", Polygon(U, {{0.09, 0.31}, {0.19, 0.28}, {0.185, 0.23}, {0.09, 0.26}}, "#CFD8DC",
                                          0.018, "#1E3A8A"))
                  .Put("eye", Dot(kEye + V2{0, -0.01}, 0.02, "#1565C0"))
                  .Put("mouth", Line(U, {{0.1, 0.15}, {0.15, 0.16}}, 0.01, "#8D6E63"))
                  .Done());
  // The "belt" slot holds a vertical line from the bottom of the torso up to y 0.44, the jacket's
  // zip. The number patch is a plain square beside it without digits.
  v.push_back(add(22, "SquidMan")
                  .Torso("#00897B").Arms("#00897B").Legs("#00897B").Head(kSkinWarm).Boots("#FAFAFA", 0.28)
                  .Put("torsoDeco", Polygon(U, {{-0.01, 0.26}, {0.06, 0.26}, {0.06, 0.33}, {-0.01, 0.33}}, "#FFFFFF",
                                            0.01, "#004D40"))
                  .Put("hat", Cap(40, 200, "#212121"))
                  .Put("eye", Dot(kEye, 0.02, "#212121"))
                  .Put("belt", Line(U, {{0.0, 0.0}, {0.0, 0.44}}, 0.02, "#FFFFFF"))
                  .Done());
  // The head is the black mask and the hood a polygon round its top and back, so the front stays
  // open. The sign on the mask has the mask's own colour as fill, which leaves only the white
  // outline visible.
  v.push_back(add(23, "SquidSoldier")
                  .Torso("#E91E63").Arms("#E91E63").Legs("#E91E63").Head("#141414")
                  .Gloves("#141414").Boots("#141414", 0.24)
                  .Put("hat", Polygon(U, {{0.02, 0.41}, {-0.15, 0.34}, {-0.22, 0.16}, {-0.12, 0.02}, {-0.05, 0.12},
                                          {-0.1, 0.22}, {-0.02, 0.34}},
                                      "#E91E63"))
                  .Put("hatDeco", Polygon(U, {{0.07, 0.27}, {0.13, 0.16}, {0.01, 0.16}}, "#141414", 0.018, "#FFFFFF"))
                  .Put("belt", Belt("#141414"))
                  .Done());
  // HeadShape makes the square helmet, so there is no Head call. The sword is 0.035 to each side
  // at the guard and 0.014 near the end, with its tip at 0.6.
  v.push_back(add(24, "HeadIron")
                  .Torso("#9E9E9E").Arms("#B0BEC5").Legs("#90A4AE").Gloves("#78909C").Boots("#78909C", 0.2)
                  .HeadShape(Polygon(U, {{0.17, 0.03}, {0.18, 0.36}, {-0.17, 0.36}, {-0.18, 0.03}}, "#B0BEC5", 0.02,
                                     "#546E7A"))
                  .Put("eye", Line(U, {{0.06, 0.235}, {0.18, 0.235}}, 0.035, "#263238", false))
                  .Put("hatDeco", Polygon(U, {{0.0, 0.36}, {-0.06, 0.48}, {-0.2, 0.52}, {-0.14, 0.44}, {-0.06, 0.36}},
                                          "#C62828"))
                  .Put("torsoDeco", Polygon(U, {{-0.07, 0.05}, {0.08, 0.05}, {0.08, 0.38}, {-0.07, 0.38}}, "#1E40AF",
                                            0.012, "#0D1B4C"))
                  .Put("handFrontItem", Blade(0.55, 0.035, "#E0E0E0", "#616161"))
                  .Done());
  // The muzzle reaches x 0.27, ahead of the round head, and the nose sits on its end through the
  // "mouth" slot. The eye is placed by hand at y 0.25, above the muzzle, in place of kEye.
  v.push_back(add(25, "Wolf")
                  .Suit("#78909C").Gloves("#546E7A", 0.18)
                  .Put("hat", Polygon(U, {{0.04, 0.33}, {0.07, 0.46}, {-0.04, 0.36}, {-0.09, 0.34}, {-0.13, 0.46},
                                          {-0.16, 0.3}},
                                      "#607D8B", 0.012, "#37474F"))
                  .Put("face", Polygon(U, {{0.1, 0.24}, {0.27, 0.17}, {0.26, 0.12}, {0.1, 0.1}}, "#90A4AE", 0.012,
                                       "#455A64"))
                  .Put("mouth", Dot({0.26, 0.165}, 0.025, "#1A1A1A"))
                  .Put("eye", Dot({0.08, 0.25}, 0.02, "#FFD54F"))
                  .Put("tail", Polygon(B, {{-0.05, 0.02}, {-0.22, 0.1}, {-0.4, 0.02}, {-0.3, -0.02}, {-0.2, -0.05},
                                           {-0.05, -0.03}},
                                       "#78909C", 0.014, "#CFD8DC"))
                  .Done());
  // The line on the chest uses the same green as the edge of the glasses with AA added, which
  // shows that an eight-digit colour is RRGGBB followed by opacity. At 0.95 the coat is the
  // longest cape here, and its edge colour separates it from the black suit.
  v.push_back(add(26, "MatrixMan")
                  .Suit("#111111").Head(kSkinLight)
                  .Put("cape", Cape("#1B1B1B", 0.95, 0.28, "#3A3A3A"))
                  .Put("hat", Polygon(U, {{0.16, 0.28}, {0.1, 0.36}, {-0.05, 0.38}, {-0.17, 0.3}, {-0.17, 0.2},
                                          {0.0, 0.3}},
                                      "#111111"))
                  .Put("eye", Polygon(U, {{0.03, 0.245}, {0.18, 0.245}, {0.17, 0.205}, {0.08, 0.2}}, "#050505", 0.01,
                                      "#00E676"))
                  .Put("torsoDeco", Line(U, {{0.02, 0.1}, {0.02, 0.38}}, 0.018, "#00E676AA"))
                  .Done());
  // Suit already sets this head colour; Head is called again for the larger radius of 0.21. The
  // beak line goes back to {0.12, 0.08} before its last stroke, so one path draws the fork.
  v.push_back(add(27, "RainbowBlue")
                  .Suit("#1E63D6").Head("#1E63D6", 0.21)
                  .Put("hat", Polygon(U, {{0.08, 0.37}, {0.1, 0.48}, {0.05, 0.43}, {0.0, 0.5}, {-0.05, 0.43},
                                          {-0.1, 0.48}, {-0.08, 0.37}},
                                      "#FFC107", 0.012, "#B28704"))
                  .Put("eye", Circle(U, {0.08, 0.26}, 0.06, "#FFFFFF", 0.025, "#111111"))
                  .Put("mouth", Line(U, {{0.02, 0.1}, {0.12, 0.08}, {0.2, 0.13}, {0.12, 0.08}, {0.13, -0.02}}, 0.025,
                                     "#0D2B63"))
                  .Done());
  // The goggle strap is an open arc from -20 to 200 degrees in 10 steps, so a point every 22
  // degrees. It lies in "face" and the lens in "eye".
  v.push_back(add(28, "RainbowRed")
                  .Suit("#E53935").Head("#E53935")
                  .Put("cape", Cape("#F5F5F5", 0.82, 0.22, "#BDBDBD"))
                  .Put("face", Line(U, HeadArc(-20, 200, kHeadRadius + 0.005, 10), 0.04, "#424242"))
                  .Put("eye", Circle(U, {0.12, 0.22}, 0.05, "#90CAF9", 0.02, "#424242"))
                  .Done());
  // The teeth come from the mouth's lower edge, which jumps between y 0.06 or 0.07 and y 0.1. The
  // chest sign is one outline that pinches in near the middle, with four legs at its corners.
  v.push_back(add(29, "Venom")
                  .Suit("#141414").Gloves("#1F1F1F")
                  .Put("eye", Polygon(U, {{0.0, 0.29}, {0.12, 0.31}, {0.18, 0.22}, {0.12, 0.17}}, "#FFFFFF"))
                  .Put("mouth", Polygon(U, {{0.04, 0.12}, {0.18, 0.12}, {0.16, 0.07}, {0.13, 0.1}, {0.11, 0.06},
                                            {0.08, 0.1}, {0.06, 0.06}},
                                        "#FFFFFF"))
                  .Put("torsoDeco", Polygon(U, {{0.0, 0.32}, {-0.05, 0.42}, {0.02, 0.34}, {0.07, 0.42}, {0.04, 0.31},
                                                {0.06, 0.2}, {0.02, 0.28}, {-0.05, 0.2}},
                                            "#F5F5F5"))
                  .Done());
  // The blocky look comes from a square head and wider limbs. The eye is split over two slots that
  // share the edge at x 0.12: white from 0.06 to 0.12 in "eye", and the coloured part from 0.12 to
  // 0.16 in "mouth". Move them together.
  v.push_back(add(30, "Craftman")
                  .Torso("#00A8A8", 0.17).UpperArms("#00A8A8", 0.12).Forearms("#C8956D", 0.12)
                  .Legs("#3B3BA8", 0.13).Boots("#616161", 0.28)
                  .HeadShape(Polygon(U, {{0.16, 0.03}, {0.16, 0.35}, {-0.16, 0.35}, {-0.16, 0.03}}, "#C8956D"))
                  .Put("hat", Polygon(U, {{0.17, 0.28}, {0.17, 0.36}, {-0.17, 0.36}, {-0.17, 0.16}, {-0.1, 0.16},
                                          {-0.1, 0.28}},
                                      "#4E3B24"))
                  .Put("eye", Polygon(U, {{0.06, 0.23}, {0.12, 0.23}, {0.12, 0.19}, {0.06, 0.19}}, "#FFFFFF"))
                  .Put("mouth", Polygon(U, {{0.12, 0.23}, {0.16, 0.23}, {0.16, 0.19}, {0.12, 0.19}}, "#4A3C9C"))
                  .Put("handFrontItem", Polygon(B, {{-0.02, -0.02}, {0.3, -0.02}, {0.3, -0.16}, {0.34, -0.12},
                                                    {0.34, 0.12}, {0.3, 0.16}, {0.3, 0.02}, {-0.02, 0.02}},
                                                "#5ED3C8", 0.018, "#3E2723"))
                  .Done());
  // The glasses are a ring in "eye" with radius 0.05, and their arm is a line in "mouth". The arm
  // starts at x 0.05, the ring's back edge (0.1 - 0.05), so moving the ring means moving the line.
  v.push_back(add(31, "Nobita")
                  .Torso("#FDD835").UpperArms("#FDD835").Forearms(kSkinLight).Thighs("#1A237E").Shins(kSkinLight)
                  .Head(kSkinLight).Boots("#6D4C41", 0.3)
                  .Put("hat", Cap(30, 200, "#212121"))
                  .Put("eye", Ring(U, {0.1, 0.215}, 0.05, 0.018, "#212121"))
                  .Put("mouth", Line(U, {{0.05, 0.22}, {-0.1, 0.25}}, 0.014, "#212121"))
                  .Done());
  // The "belt" slot holds the skirt, a polygon that widens from 0.07 to 0.16 on each side and ends
  // at y -0.12, below the start of the thighs.
  v.push_back(add(32, "BlueHair")
                  .Torso("#FAFAFA").Arms(kSkinLight).Legs(kSkinLight).Head(kSkinLight).Boots("#212121", 0.28)
                  .Put("hairBack", LongHair("#29B6F6", 0.5))
                  .Put("hat", Polygon(U, {{0.19, 0.18}, {0.17, 0.32}, {0.05, 0.39}, {-0.14, 0.36}, {-0.19, 0.2},
                                          {-0.06, 0.3}, {0.1, 0.28}, {0.14, 0.2}},
                                      "#29B6F6"))
                  .Put("torsoDeco", Polygon(U, {{0.01, 0.38}, {0.09, 0.42}, {0.09, 0.34}}, "#E53935"))
                  .Put("belt", Polygon(U, {{-0.07, 0.14}, {0.07, 0.14}, {0.16, -0.12}, {-0.16, -0.12}}, "#283593"))
                  .Put("eye", Dot(kEye, 0.022, "#0277BD"))
                  .Done());
  // A torso 0.36 wide almost makes the whole body. Forearms and gloves get a colour with zero
  // opacity, so the arms end at the elbow. The pack on the back is a hand-made polygon in the
  // "cape" slot, with all its x values negative.
  v.push_back(add(33, "AmongUs")
                  .Torso("#C51111", 0.36).UpperArms("#C51111", 0.14).Forearms("#00000000").Gloves("#00000000")
                  .Thighs("#C51111", 0.16).Shins("#C51111", 0.15).Head("#C51111", 0.2)
                  .Put("face", Polygon(U, {{0.02, 0.27}, {0.16, 0.28}, {0.24, 0.24}, {0.24, 0.16}, {0.16, 0.13},
                                           {0.02, 0.15}},
                                       "#9AD1E6", 0.025, "#2B3A42"))
                  .Put("cape", Polygon(D, {{-0.12, -0.05}, {-0.27, -0.06}, {-0.28, -0.36}, {-0.12, -0.37}}, "#9E0B0B",
                                       0.02, "#5A0606"))
                  .Done());
  // The bandages are two zigzag lines, one on the torso and one on the head, in a darker shade of
  // the body colour. The loose strip hanging behind uses the "cape" slot.
  v.push_back(add(34, "Mummy")
                  .Suit("#E8DFC8")
                  .Put("torsoDeco", Line(U, {{-0.06, 0.4}, {0.06, 0.35}, {-0.06, 0.3}, {0.06, 0.24}, {-0.06, 0.18},
                                             {0.06, 0.12}, {-0.06, 0.06}},
                                         0.014, "#B8AD92"))
                  .Put("hatDeco", Line(U, {{-0.15, 0.3}, {0.15, 0.27}, {-0.16, 0.22}, {0.16, 0.17}, {-0.15, 0.1}},
                                       0.014, "#B8AD92"))
                  .Put("eye", Dot({0.1, 0.24}, 0.028, "#B2FF59"))
                  .Put("cape", Polygon(D, {{-0.02, 0.0}, {-0.08, -0.02}, {-0.2, -0.5}, {-0.14, -0.52}}, "#E8DFC8"))
                  .Done());
  // The overalls are the torso colour itself, with the shirt as a patch above y 0.34. The "belt"
  // slot holds the strap button at y 0.3, just under the patch. The moustache is in "mouth" and
  // the hair behind the ear in "hairBack".
  v.push_back(add(35, "Mario")
                  .Torso("#2050C8").Arms("#E52521").Legs("#2050C8").Head(kSkinLight)
                  .Gloves("#FAFAFA", 0.16).Boots("#6D4C41", 0.27)
                  .Put("hat", Polygon(U, {{0.29, 0.27}, {0.16, 0.3}, {0.13, 0.38}, {0.0, 0.42}, {-0.14, 0.37},
                                          {-0.18, 0.26}, {0.2, 0.25}},
                                      "#E52521"))
                  .Put("hatDeco", Circle(U, {0.07, 0.34}, 0.035, "#FFFFFF"))
                  .Put("mouth", Polygon(U, {{0.08, 0.16}, {0.2, 0.17}, {0.22, 0.12}, {0.14, 0.13}, {0.08, 0.11}},
                                        "#3E2723"))
                  .Put("hairBack", Polygon(U, {{-0.06, 0.26}, {-0.17, 0.24}, {-0.16, 0.12}, {-0.08, 0.16}}, "#5D4037"))
                  .Put("torsoDeco", Polygon(U, {{-0.06, 0.44}, {0.065, 0.44}, {0.065, 0.34}, {-0.06, 0.34}},
                                            "#E52521"))
                  .Put("belt", Circle(U, {0.04, 0.3}, 0.025, "#FFD600"))
                  .Put("eye", Dot(kEye, 0.02, "#1565C0"))
                  .Done());
  // The bolt is as tall as 0.23 here, larger than the one used on a mask, and stands directly on
  // the suit without a disc behind it. The cape's edge has the same gold as the cuffs.
  v.push_back(add(36, "Shazam")
                  .Torso("#C62828").Arms("#C62828").Legs("#C62828").Head(kSkinWarm)
                  .Gloves("#FFC107").Boots("#FFC107", 0.2)
                  .Put("cape", Cape("#FAFAFA", 0.62, 0.3, "#FFC107"))
                  .Put("torsoDeco", Polygon(U, Bolt({0.075, 0.3}, 0.115), "#FFC107", 0.01, "#8D6E00"))
                  .Put("belt", Belt("#FFC107"))
                  .Put("hat", Polygon(U, {{0.16, 0.28}, {0.08, 0.3}, {0.04, 0.26}, {0.0, 0.3}, {-0.16, 0.3},
                                          {-0.17, 0.18}, {0.0, 0.37}, {0.13, 0.36}},
                                      "#212121"))
                  .Done());
  // The cape is drawn by hand because Cape has a smooth hem: here the lower points alternate
  // between about -0.8 and -0.73 to give the scalloped edge. The chest sign uses an Ellipse inside
  // a Polygon, as it is wider, 0.068, than high, 0.048.
  v.push_back(add(37, "Batman")
                  .Torso("#5A5F66").UpperArms("#5A5F66").Forearms("#15171A").Legs("#5A5F66").Head("#15171A")
                  .Boots("#15171A", 0.2)
                  .Put("face", Cap(-75, -5, kSkinWarm, kHeadRadius - 0.01))
                  .Put("hat", Polygon(U, {{0.06, 0.32}, {0.08, 0.45}, {0.12, 0.3}}, "#15171A"))
                  .Put("hatDeco", Polygon(U, {{-0.06, 0.34}, {-0.06, 0.47}, {0.0, 0.35}}, "#15171A"))
                  .Put("eye", Line(U, {{0.07, 0.23}, {0.14, 0.225}}, 0.025, "#FFFFFF"))
                  .Put("cape", Polygon(D, {{0.04, 0.02}, {-0.08, 0.03}, {-0.4, -0.78}, {-0.3, -0.72}, {-0.22, -0.82},
                                           {-0.12, -0.74}, {-0.02, -0.8}},
                                       "#15171A"))
                  .Put("belt", Belt("#F9C74F"))
                  .Put("torsoDeco", Polygon(U, Ellipse({0.075, 0.3}, 0.068, 0.048, 12), "#F9C74F", 0.014, "#15171A"))
                  .Done());
  // The trident is one path. At x 0.5 it steps to each side, goes out to 0.6 and back for the
  // outer prongs, then returns to the middle and ends at 0.62. The shaft also runs 0.35 behind the
  // fist.
  v.push_back(add(38, "Satan")
                  .Torso("#B71C1C").Arms("#B71C1C").Thighs("#212121").Shins("#212121").Head("#C62828")
                  .Put("hat", Polygon(U, {{0.06, 0.33}, {0.16, 0.42}, {0.2, 0.55}, {0.1, 0.46}, {-0.01, 0.35}}, "#2B2B2B"))
                  .Put("hatDeco", Polygon(U, {{-0.08, 0.34}, {-0.06, 0.46}, {-0.12, 0.56}, {-0.16, 0.44}, {-0.14, 0.32}},
                                          "#2B2B2B"))
                  .Put("eye", Polygon(U, {{0.05, 0.24}, {0.16, 0.22}, {0.06, 0.2}}, "#FFEB3B"))
                  .Put("tail", Polygon(B, {{-0.04, 0.01}, {-0.3, -0.22}, {-0.42, -0.12}, {-0.38, -0.26},
                                           {-0.5, -0.3}, {-0.32, -0.3}, {-0.28, -0.26}, {-0.04, -0.03}},
                                       "#B71C1C", 0.012, "#4A0A0A"))
                  .Put("handFrontItem", Line(B, {{-0.35, 0}, {0.5, 0}, {0.5, -0.08}, {0.6, -0.08}, {0.5, -0.08},
                                                 {0.5, 0.08}, {0.6, 0.08}, {0.5, 0.08}, {0.5, 0}, {0.62, 0}},
                                             0.028, "#3A3A3A"))
                  .Done());
  // The bow is a closed line: it bends forward from one tip to the other, then comes back through
  // the fist at {0, 0} to its first point. That way back is the drawn string. Keep the first and
  // last point equal.
  v.push_back(add(39, "Ashe")
                  .Torso("#1976D2").Arms("#ECEFF1").Legs("#0D47A1").Head(kSkinLight).Boots("#ECEFF1", 0.22)
                  .Put("cape", Cape("#90CAF9", 0.7, 0.3, "#E3F2FD"))
                  .Put("hairBack", LongHair("#ECEFF1", 0.4))
                  .Put("hat", Polygon(U, {{0.1, 0.37}, {-0.05, 0.41}, {-0.18, 0.34}, {-0.24, 0.16}, {-0.17, 0.04},
                                          {-0.1, 0.1}, {-0.12, 0.26}, {0.02, 0.34}},
                                      "#64B5F6"))
                  .Put("eye", Dot(kEye, 0.02, "#1565C0"))
                  .Put("handFrontItem", Line(B, {{0.02, -0.34}, {0.12, -0.2}, {0.14, 0}, {0.12, 0.2}, {0.02, 0.34},
                                                 {0.0, 0}, {0.02, -0.34}},
                                             0.026, "#8D6E63"))
                  .Done());
  // With arms split at the elbow the suit reads as sleeveless below it, and the boots cover the
  // shin from 0.24 on. The belt is set slightly lower than the default, at 0.06.
  v.push_back(add(40, "Gohan")
                  .Torso("#5E35B1").UpperArms("#5E35B1").Forearms(kSkinWarm).Legs("#5E35B1").Head(kSkinWarm)
                  .Boots("#6D4C41", 0.24)
                  .Put("belt", Belt("#D32F2F", 0.06))
                  .Put("hat", Polygon(U, {{0.17, 0.26}, {0.18, 0.33}, {0.08, 0.38}, {0.02, 0.46}, {-0.06, 0.39},
                                          {-0.2, 0.38}, {-0.16, 0.3}, {-0.24, 0.22}, {-0.12, 0.22}, {0.05, 0.3}},
                                      "#111111"))
                  .Put("eye", Dot(kEye, 0.022, "#111111"))
                  .Done());
  // The dark ear tip is in the "face" slot and shares the points {0.13, 0.58} and {0.1, 0.6} with
  // the ear in "hat"; change both together. The cheek uses "mouth", and the tail's zigzag widens
  // away from the body.
  v.push_back(add(41, "Pokemon")
                  .Suit("#FFD400")
                  .Put("hat", Polygon(U, {{0.04, 0.33}, {0.13, 0.58}, {0.1, 0.6}, {-0.04, 0.35}}, "#FFD400", 0.012,
                                      "#8D6E00"))
                  .Put("hatDeco", Polygon(U, {{-0.06, 0.34}, {-0.16, 0.58}, {-0.19, 0.57}, {-0.12, 0.33}}, "#FFE54F",
                                          0.012, "#8D6E00"))
                  .Put("face", Polygon(U, {{0.11, 0.53}, {0.13, 0.58}, {0.1, 0.6}, {0.085, 0.55}}, "#212121"))
                  .Put("mouth", Dot({0.09, 0.14}, 0.04, "#E53935"))
                  .Put("eye", Dot({0.09, 0.24}, 0.026, "#212121"))
                  .Put("tail", Polygon(B, {{-0.05, 0.0}, {-0.2, 0.14}, {-0.15, 0.18}, {-0.3, 0.34}, {-0.24, 0.38},
                                           {-0.42, 0.56}, {-0.28, 0.26}, {-0.34, 0.22}, {-0.18, 0.08}, {-0.05, -0.04}},
                                       "#FFD400", 0.014, "#8D6E00"))
                  .Done());
  // The helmet is a see-through disc of radius 0.225 with a solid rim, set 0.01 up and forward
  // from the head's centre. Its low opacity keeps the face visible. The aerial starts near the rim
  // at the upper back.
  v.push_back(add(42, "Cadic")
                  .Torso("#ECEFF1").Arms("#ECEFF1").Legs("#ECEFF1").Head(kSkinTan)
                  .Gloves("#FF7043").Boots("#78909C", 0.22)
                  .Put("torsoDeco", Polygon(U, {{-0.03, 0.22}, {0.07, 0.22}, {0.07, 0.36}, {-0.03, 0.36}}, "#FF7043",
                                            0.01, "#BF360C"))
                  .Put("belt", Belt("#78909C"))
                  .Put("hat", Circle(U, kHead + V2{0.01, 0.01}, 0.225, "#81D4FA55", 0.025, "#FAFAFA"))
                  .Put("hatDeco", Line(U, {{-0.1, 0.4}, {-0.14, 0.52}}, 0.02, "#FAFAFA"))
                  .Put("eye", Dot(kEye, 0.02, "#263238"))
                  .Done());
  // The chain sets no arms or legs, because the two sides differ in colour and Limbs writes both
  // sides alike; they are filled in right after it. The dark panel from x -0.06 to 0 colours the
  // back half of the torso.
  v.push_back(add(43, "HaleyQuin")
                  .Torso("#D32F2F").Head("#FAFAFA").Boots("#212121", 0.22)
                  .Put("torsoDeco", Polygon(U, {{-0.06, 0.0}, {0.0, 0.0}, {0.0, 0.44}, {-0.06, 0.44}}, "#212121"))
                  .Put("hairBack", Polygon(U, {{-0.08, 0.33}, {-0.22, 0.38}, {-0.36, 0.24}, {-0.3, 0.2}, {-0.2, 0.28},
                                               {-0.12, 0.22}},
                                           "#FFE082", 0.012, "#D32F2F"))
                  .Put("hat", Cap(50, 185, "#FFE082"))
                  .Put("mouth", Dot({0.14, 0.12}, 0.018, "#D32F2F"))
                  .Put("eye", Circle(U, kEye, 0.02, "#1565C0", 0.012, "#212121"))
                  .Put("handFrontItem", Polygon(B, {{-0.04, -0.02}, {0.2, -0.025}, {0.5, -0.05}, {0.52, 0}, {0.5, 0.05},
                                                    {0.2, 0.025}, {-0.04, 0.02}},
                                                "#A1887F", 0.012, "#4E342E"))
                  .Done());
  // Haley's halves: front limbs red, back limbs black.
  v.back().slots["upperArmBack"]["upperArm"] = Line(B, {{0, 0}, {kUpperArm, 0}}, kLimbWidth, "#212121");
  // These lines must stay directly after this hero's push_back, since v.back() is whichever skin
  // was added last. Slot and attachment names have to be the ones Forearms uses: "lowerArmBack"
  // and "forearm".
  v.back().slots["lowerArmBack"]["forearm"] = Line(B, {{0, 0}, {kForearm, 0}}, kLimbWidth, "#212121");
  v.back().slots["thighBack"]["thigh"] = Line(B, {{0, 0}, {kThigh, 0}}, kLimbWidth, "#212121");
  // The third point repeats the foot from Shins, 0.075. If the foot changes there, it has to
  // change here and in the front shin as well.
  v.back().slots["shinBack"]["shin"] = Line(B, {{0, 0}, {kShin, 0}, {kShin, 0.075}}, kLimbWidth, "#212121");
  // The front limbs have the torso's red. The boots were set in the chain and stay the same on
  // both feet.
  v.back().slots["upperArmFront"]["upperArm"] = Line(B, {{0, 0}, {kUpperArm, 0}}, kLimbWidth, "#D32F2F");
  v.back().slots["lowerArmFront"]["forearm"] = Line(B, {{0, 0}, {kForearm, 0}}, kLimbWidth, "#D32F2F");
  v.back().slots["thighFront"]["thigh"] = Line(B, {{0, 0}, {kThigh, 0}}, kLimbWidth, "#D32F2F");
  v.back().slots["shinFront"]["shin"] = Line(B, {{0, 0}, {kShin, 0}, {kShin, 0.075}}, kLimbWidth, "#D32F2F");
  // The belt is a line with different heights at its ends, 0.07 and 0.09, so the sash hangs at a
  // slant. The sword goes to the back hand's slot, and its tip is at 0.55.
  v.push_back(add(44, "Sasuke")
                  .Torso("#2A2F4F").UpperArms("#2A2F4F").Forearms(kSkinLight).Thighs("#E0E0E0").Shins("#2A2F4F")
                  .Head(kSkinLight).Gloves("#2A2F4F", 0.17)
                  .Put("belt", Line(U, {{-0.08, 0.07}, {0.08, 0.09}}, 0.045, "#7E57C2"))
                  .Put("hat", Polygon(U, {{0.18, 0.22}, {0.12, 0.35}, {0.0, 0.38}, {-0.16, 0.42}, {-0.1, 0.34},
                                          {-0.28, 0.36}, {-0.18, 0.28}, {-0.3, 0.22}, {-0.15, 0.2}, {0.02, 0.3},
                                          {0.12, 0.28}},
                                      "#1A1F3A"))
                  .Put("eye", Dot(kEye, 0.024, "#E53935"))
                  .Put("handBackItem", Blade(0.5, 0.028, "#CFD8DC", "#37474F"))
                  .Done());
  // Short cuffs from 0.15 stand for bracelets, and boots from 0.16 reach high up the shin. The
  // lasso is a Ring set 0.06 off the bone's axis, so it hangs beside the fist and not around it.
  v.push_back(add(45, "WonderWomen")
                  .Torso("#C62828").Arms(kSkinTan).Thighs("#1E3A8A").Shins(kSkinTan).Head(kSkinTan)
                  .Gloves("#CFD8DC", 0.15).Boots("#C62828", 0.16)
                  .Put("torsoDeco", Line(U, {{-0.06, 0.36}, {-0.02, 0.3}, {0.02, 0.34}, {0.06, 0.3}, {0.1, 0.36}},
                                         0.028, "#FFC107"))
                  .Put("belt", Belt("#FFC107"))
                  .Put("hairBack", LongHair("#1A1A1A", 0.5))
                  .Put("hat", Cap(45, 200, "#1A1A1A"))
                  .Put("hatDeco", Polygon(U, {{0.16, 0.27}, {0.12, 0.36}, {0.04, 0.38}, {0.06, 0.33}, {0.12, 0.26}},
                                          "#FFC107", 0.01, "#B28704"))
                  .Put("eye", Dot(kEye, 0.02, "#1A1A1A"))
                  .Put("handFrontItem", Ring(B, {0.04, 0.06}, 0.09, 0.025, "#FFC107"))
                  .Done());
  // A cape of 0.4 by 0.32 is nearly as wide as it is long and flares out behind like a scarf. The
  // sword is the longest Blade here, with its tip at 0.67.
  v.push_back(add(46, "Yasuo")
                  .Torso("#455A8A").UpperArms(kSkinTan).Forearms("#795548").Legs("#263238").Head(kSkinTan)
                  .Boots("#5D4037", 0.24)
                  .Put("torsoDeco", Line(U, {{-0.06, 0.4}, {0.06, 0.1}}, 0.03, "#ECEFF1"))
                  .Put("cape", Cape("#5C6BC0", 0.4, 0.32))
                  .Put("hairBack", Polygon(U, {{-0.06, 0.36}, {-0.2, 0.34}, {-0.34, 0.1}, {-0.3, -0.2}, {-0.22, 0.05},
                                               {-0.12, 0.24}},
                                           "#3E2723"))
                  .Put("hat", Cap(35, 195, "#3E2723"))
                  .Put("eye", Line(U, {{0.06, 0.22}, {0.13, 0.215}}, 0.018, "#212121"))
                  .Put("handFrontItem", Blade(0.62, 0.03, "#E0E0E0", "#546E7A"))
                  .Done());
  // The braid reaches down to y -0.62 and tapers to a thin end. LongHair moves just its two lowest
  // points and could not give this shape, so the outline is written out. The launcher flares from
  // 0.1 to 0.15 at the muzzle, and its grip is the part that sticks out to y 0.2.
  v.push_back(add(47, "Jinx")
                  .Torso("#212121").Arms("#F3D5CF").Thighs("#8E24AA").Shins("#F3D5CF").Head("#F3D5CF")
                  .Boots("#212121", 0.2)
                  .Put("torsoDeco", Line(U, {{-0.05, 0.34}, {0.06, 0.34}, {0.06, 0.26}, {-0.05, 0.26}}, 0.02, "#F06292"))
                  .Put("hairBack", Polygon(U, {{-0.05, 0.36}, {-0.18, 0.3}, {-0.22, 0.0}, {-0.3, -0.6}, {-0.26, -0.62},
                                               {-0.16, -0.1}, {-0.1, 0.2}},
                                           "#1E88E5"))
                  .Put("hat", Cap(40, 200, "#1E88E5"))
                  .Put("eye", Dot(kEye, 0.022, "#E91E63"))
                  .Put("handFrontItem", Polygon(B, {{-0.1, 0.08}, {-0.1, -0.1}, {0.45, -0.1}, {0.55, -0.15},
                                                    {0.55, 0.15}, {0.45, 0.1}, {0.05, 0.1}, {0.05, 0.2},
                                                    {-0.02, 0.2}, {-0.02, 0.08}},
                                                "#EC407A", 0.02, "#26C6DA"))
                  .Done());
  // The head stays bald: the "hat" slot holds the eyebrow and "mouth" the beard, which falls to y
  // -0.1 over the chest. The staff extends to both sides of the fist, from -0.65 to 0.6.
  v.push_back(add(48, "MasterJi")
                  .Torso("#EF6C00", 0.16).Arms("#EF6C00").Legs("#E65100").Head(kSkinDeep)
                  .Put("cape", Cape("#E65100", 0.8, 0.22))
                  .Put("belt", Belt("#6D4C41"))
                  .Put("mouth", Polygon(U, {{0.05, 0.12}, {0.17, 0.14}, {0.12, -0.1}, {0.06, -0.02}}, "#F5F5F5"))
                  .Put("hat", Line(U, {{0.04, 0.27}, {0.15, 0.26}}, 0.025, "#F5F5F5"))
                  .Put("eye", Line(U, {{0.07, 0.225}, {0.13, 0.22}}, 0.016, "#3E2723"))
                  .Put("handFrontItem", Line(B, {{-0.65, 0}, {0.6, 0}}, 0.04, "#6D4C41"))
                  .Done());
  // The mask covers the lower front, from -90 to 5 degrees. Its radius is 0.01 larger than the
  // head's, so no rim of skin shows around it. The eye is raised by 0.01 to stay above the mask's
  // edge.
  v.push_back(add(49, "Akali")
                  .Torso("#00695C").UpperArms("#263238").Forearms("#00695C").Thighs("#263238").Shins("#00695C")
                  .Head(kSkinLight).Gloves("#004D40").Boots("#141414", 0.24)
                  .Put("face", Cap(-90, 5, "#1B2B2B", kHeadRadius + 0.01))
                  .Put("hairBack", Polygon(U, {{-0.02, 0.37}, {-0.12, 0.46}, {-0.32, 0.38}, {-0.36, 0.1},
                                               {-0.26, 0.3}, {-0.12, 0.34}},
                                           "#111111"))
                  .Put("hat", Cap(30, 195, "#111111"))
                  .Put("eye", Dot(kEye + V2{0, 0.01}, 0.022, "#1DE9B6"))
                  .Put("handFrontItem", Polygon(B, {{-0.02, -0.02}, {0.22, -0.02}, {0.3, -0.12}, {0.36, -0.06},
                                                    {0.26, 0.02}, {-0.02, 0.02}},
                                                "#CFD8DC", 0.014, "#37474F"))
                  .Done());
  // The star staff has too many points to write out, so a lambda that is called on the spot builds
  // them for Polygon.
  v.push_back(add(50, "Lux")
                  .Torso("#FAFAFA").UpperArms("#FAFAFA").Forearms(kSkinLight).Legs("#FAFAFA").Head(kSkinLight)
                  .Boots("#FFC107", 0.22)
                  .Put("torsoDeco", Polygon(U, {{-0.04, 0.42}, {0.07, 0.42}, {0.02, 0.2}}, "#FFC107"))
                  .Put("belt", Belt("#1976D2"))
                  .Put("hairBack", LongHair("#FFE082", 0.45))
                  .Put("hat", Cap(35, 200, "#FFE082"))
                  .Put("eye", Dot(kEye, 0.02, "#1976D2"))
                  .Put("handFrontItem", Polygon(B, [] {
                         // The shaft begins 0.06 behind the fist and is 0.03 thick, 0.015 to each
                         // side of the bone.
                         Points p = {{-0.06, -0.015}, {0.34, -0.015}};
                         // The star is centred on the bone at x 0.42, with tips at 0.1 and notches
                         // at 0.045 from that point. Rotation 0 sets the first tip along the bone.
                         Points s = Star({0.42, 0}, 0.1, 0.045, 0);
                         for (int i = 1; i < 10; ++i) p.push_back(s[i]);
                         p.push_back({0.34, 0.015});
                         p.push_back({-0.06, 0.015});
                         return p;
                       }(), "#FFD54F", 0.014, "#FFA000"))
                  .Done());
  // The gown is a wide skirt in the "belt" slot, from y 0.2 down to -0.2, in the torso's colour so
  // that the two join. The instrument is an open line with two equal arms, mirrored about the
  // bone.
  v.push_back(add(51, "Sona")
                  .Torso("#3949AB").Arms(kSkinLight).Legs(kSkinLight).Head(kSkinLight).Boots("#3949AB", 0.26)
                  .Put("belt", Polygon(U, {{-0.07, 0.2}, {0.07, 0.2}, {0.2, -0.2}, {-0.2, -0.2}}, "#3949AB", 0.018,
                                       "#FFC107"))
                  .Put("hairBack", Polygon(U, {{-0.06, 0.37}, {-0.26, 0.34}, {-0.34, -0.1}, {-0.26, -0.3},
                                               {-0.24, 0.0}, {-0.12, 0.24}},
                                           "#81D4FA"))
                  .Put("hat", Cap(40, 200, "#81D4FA"))
                  .Put("hatDeco", Dot({-0.08, 0.36}, 0.03, "#FFC107"))
                  .Put("eye", Line(U, {{0.065, 0.22}, {0.13, 0.225}}, 0.016, "#1A237E"))
                  .Put("handFrontItem", Line(B, {{0.05, -0.14}, {0.28, -0.14}, {0.3, -0.08}, {0.05, -0.08},
                                                 {0.05, 0.08}, {0.3, 0.08}, {0.28, 0.14}, {0.05, 0.14}},
                                             0.024, "#FFC107"))
                  .Done());
  // There is no "eye": the blindfold in "face" spans the head from x -0.175 to 0.185. Its loose
  // ends in "hatDeco" begin at x -0.15, over the band, and have the same colour, so the two pieces
  // look like one cloth.
  v.push_back(add(52, "LeeSin")
                  .Torso(kSkinTan).Arms(kSkinTan).Legs("#37474F").Head(kSkinTan)
                  .Gloves("#ECEFF1", 0.1).Boots("#ECEFF1", 0.22)
                  .Put("face", Polygon(U, {{-0.175, 0.25}, {0.185, 0.26}, {0.18, 0.2}, {-0.17, 0.195}}, "#D32F2F"))
                  .Put("hatDeco", Polygon(U, {{-0.15, 0.24}, {-0.36, 0.3}, {-0.34, 0.24}, {-0.38, 0.14}, {-0.15, 0.2}},
                                          "#D32F2F"))
                  .Put("hat", Cap(40, 190, "#3E2723", kHeadRadius + 0.012))
                  .Put("belt", Belt("#5D4037"))
                  .Done());
  // Both hands hold the same pistol, written out twice with equal points, so a change to one needs
  // the same change in the other. The hat's brim reaches 0.32 to each side, well past the head.
  v.push_back(add(53, "Missfortune")
                  .Torso("#FAFAFA").Arms(kSkinLight).Legs("#212121").Head(kSkinLight).Boots("#5D4037", 0.18)
                  .Put("torsoDeco", Polygon(U, {{-0.07, 0.05}, {0.075, 0.05}, {0.075, 0.26}, {-0.07, 0.26}},
                                            "#6D4C41"))
                  .Put("cape", Cape("#4E342E", 0.9, 0.26))
                  .Put("hairBack", LongHair("#C62828", 0.48))
                  .Put("hat", Polygon(U, {{0.32, 0.3}, {0.16, 0.36}, {0.1, 0.46}, {-0.1, 0.46}, {-0.16, 0.36},
                                          {-0.32, 0.3}, {-0.12, 0.28}, {0.12, 0.28}},
                                      "#5D4037", 0.02, "#FFC107"))
                  .Put("eye", Dot(kEye, 0.02, "#2E7D32"))
                  .Put("handFrontItem", Polygon(B, {{-0.03, -0.04}, {0.08, -0.04}, {0.08, -0.02}, {0.34, -0.02},
                                                    {0.34, 0.03}, {0.08, 0.03}, {0.06, 0.12}, {-0.03, 0.1}},
                                                "#37474F", 0.012, "#B0BEC5"))
                  .Put("handBackItem", Polygon(B, {{-0.03, -0.04}, {0.08, -0.04}, {0.08, -0.02}, {0.34, -0.02},
                                                   {0.34, 0.03}, {0.08, 0.03}, {0.06, 0.12}, {-0.03, 0.1}},
                                               "#37474F", 0.012, "#B0BEC5"))
                  .Done());
  // The vector holds the heroes alone; Skins puts the two plain skins in front of them.
  return v;
}

}  // namespace

// Returns all skins in number order: the plain figure, the orange one, then the heroes. The list
// is built anew on each call and belongs to the caller.
std::vector<HeroSkin> Skins() {
  std::vector<HeroSkin> all;
  // The default figure as it is: white, so the game's tints colour it.
  all.push_back({"Skin1", "Default", Json::object()});
  // The default figure in orange. The game also tints it orange, so the body
  // is a light orange: orange untinted, and a full orange under the tint.
  all.push_back(Look("Skin2", "Default").Suit("#FFCB8E").Done());
  // The loop keeps the returned vector alive until it ends, so its elements can be moved from and
  // their JSON need not be copied.
  for (HeroSkin& h : HeroLooks()) all.push_back(std::move(h));
  // Position i must hold "Skin" + (i + 1), so hero n belongs at index n + 1. If heroes 5 and 6
  // were swapped, index 6 would hold "Skin8" where "Skin7" is due, and this throws with "Skin8" in
  // the message. It catches gaps, repeats and swaps but does not fix the total, so a hero added at
  // the end needs no change here.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].skin != "Skin" + std::to_string(i + 1))
      throw std::runtime_error("skins out of order at " + all[i].skin);
  return all;
}

}  // namespace figure
