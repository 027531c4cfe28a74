// The skins. "Skin1" is the default figure as it is (white, for tints),
// "Skin2" the default figure in orange, and "Skin3" to "Skin55" dress heroes 1
// to 53: colours on the body and one to a few simple accessories each. Every
// hero is a character of our own (a trade, a costume, a figure of folk tales);
// the stored hero names are only keys.
#include <stdexcept>

#include "Figure.h"
#include "Shapes.h"

namespace figure {

namespace {

using namespace rig;
// Turns a list of hero descriptions into the skins that are drawn over the default figure. Look
// gathers one hero's attachments slot by slot: colour calls write the body parts, Put adds
// accessories made by the small shape helpers, and Done hands the result over. HeroLooks runs that
// chain once for each of heroes 1 to 53, and Skins puts the two default entries in front and
// checks the numbering. A later call for the same slot replaces the earlier one, so broad calls
// such as Suit come before the narrow ones that correct them.
constexpr Frame kHeroB = Frame::Bone;
// Here y runs up and x runs forward, while in the Bone frame x runs along the bone. The head's
// centre shows the difference: Head() writes it as {kHeadCenter, 0} in the Bone frame, and kHead
// as {0, kHeadCenter} for this one. A shape moved between the two needs its coordinates turned as
// well as another frame name.
constexpr Frame kHeroU = Frame::Upright;
// Used for things that hang from the shoulders or sit on the back: capes, scarves, a quiver, a
// backpack. In these shapes y grows more negative towards the hem and negative x is behind the
// figure. The shapes drawn in this frame all go into the "cape" slot.
constexpr Frame kHeroD = Frame::Down;

// Head-frame landmarks: the head's centre, and where the eye and mouth sit.
const V2 kHead{0, kHeadCenter};
// Upright coordinates, a little in front of the head's centre line, since the figure is seen from
// the side and faces positive x. Most heroes pass this point to HeroDot. A hero with a goggle, a
// visor or closed lids gives its own points instead.
const V2 kEye{0.085, 0.215};

// Skin tones.
const std::string kSkinLight = "#F6D2B3";
// The tones are for more than heads. Bare arms and shins are coloured with them too, and Gloves()
// in a skin tone gives a long-sleeved hero bare hands: the skipper has navy arms and kSkinWarm
// cuffs. Keep the tone the same across one hero's calls, or the hands won't match the face.
const std::string kSkinTan = "#E0AC69";
const std::string kSkinWarm = "#F1C27D";
const std::string kSkinDeep = "#C68642";

// An arc of the head's outline (degrees counter-clockwise from straight ahead),
// closed by its chord: caps, masks, helmets.
Points HeadArc(double from, double to, double radius, int steps = 14) {
  // The ends are both included, so there are steps + 1 points, 15 by default. The angle is worked
  // out in doubles, which keeps uneven steps exact enough. steps is a divisor and must be at least
  // 1.
  Points p;
  // Starts at the head's centre and goes out by the radius at each angle. The sprinter's headband
  // asks for 30 to 190 degrees in 8 steps, which gives 9 points 20 degrees apart: 30, 50, 70 and
  // so on up to 190.
  for (int i = 0; i <= steps; ++i) p.push_back(kHead + Dir(from + (to - from) * i / steps) * radius);
  // The last point isn't joined back to the first here. Polygon callers get the straight chord as
  // the closing edge, while the headband passes the same kind of list to Line and so stays an open
  // curve over the top of the head.
  return p;
}

// A five-pointed star as ten points around c. The rotation is the direction of the first tip, and
// the default of 90 degrees points it straight up in the upright frame. The inner radius sets how
// deep the notches are: equal radii would give a plain ten-sided shape.
Points Star(V2 c, double outer, double inner, double rotation = 90) {
  Points p;
  // Even steps are tips and odd steps are notches, 36 degrees apart. With the default rotation the
  // tips fall at 90, 162, 234, 306 and 378 degrees, and the notches halfway between. The ranger's
  // badge at {0.06, 0.31} with an outer radius of 0.045 has its top tip at {0.06, 0.355}.
  for (int i = 0; i < 10; ++i) p.push_back(c + Dir(rotation + i * 36) * (i % 2 ? inner : outer));
  return p;
}

// s is half the height, not the whole: the points run from 1 * s above the centre to 1 * s below
// it. The width is 0.9 * s. The stormcaller's 0.09 makes a bolt 0.18 high and 0.081 wide, which
// fits on the torso.
Points Bolt(V2 c, double s) {
  // The six points go once round the outline: top tip, left corner, inner notch, bottom tip, right
  // corner, inner notch. They must stay in this order, because swapping two would make the edges
  // cross. For the centre {0.03, 0.26} and s = 0.09 the top tip is {0.048, 0.35}.
  return {c + V2{0.2, 1} * s,    c + V2{-0.45, -0.1} * s, c + V2{-0.02, -0.1} * s,
          c + V2{-0.25, -1} * s, c + V2{0.45, 0.15} * s,  c + V2{0.02, 0.15} * s};
}

// Builds one hero's skin: the body's colours first, then the accessories.
class Look {
 public:
  // The skin starts with an empty slots object, and the calls that follow add to it. A slot that
  // gets no call stays absent from the skin, so a hero needs calls just for the parts that differ
  // from the default figure. The order of the braces follows the fields of HeroSkin: skin, hero,
  // shown, slots.
  Look(std::string skin, std::string hero, std::string shown)
      : _skin{std::move(skin), std::move(hero), std::move(shown), Json::object()} {}

  // Width is the thickness of a single line from the hip end of the bone to the shoulder end, so
  // bulky clothes are made by widening it: 0.15 for coats, 0.2 for the strongman and the snowman.
  // Accessories on the torso have fixed coordinates and don't widen with it.
  Look& Torso(const std::string& c, double width = kTorsoWidth) {
    _skin.slots["torso"]["torso"] = Line(kHeroB, {{0, 0}, {kTorso, 0}}, width, c);
    return *this;
  }
  // The circle is centred kHeadCenter along the bone. A hero with a larger head passes a radius,
  // but hats and hair measure from kHeadRadius and don't learn of it. The strongman's head is
  // 0.18, so his hair gets a radius of 0.19 to stay outside it.
  Look& Head(const std::string& c, double radius = kHeadRadius, double outline = 0,
             const std::string& outlineColor = "#202020") {
    _skin.slots["head"]["head"] = Circle(kHeroB, {kHeadCenter, 0}, radius, c, outline, outlineColor);
    return *this;
  }
  // Writes the same entry as Head(), for heads that are not a plain circle of one colour. The
  // diver and the astronaut bring an outlined circle of radius 0.2, and the robot a box. Use one
  // of the two calls per hero: if both are made, the later one is kept.
  Look& HeadShape(Json attachment) {
    _skin.slots["head"]["head"] = std::move(attachment);
    return *this;
  }
  // UpperArms and Forearms are separate so that sleeves can end at the elbow or change colour
  // there. The jester has yellow upper arms and blue forearms; the courier has a yellow jersey
  // over bare forearms.
  Look& UpperArms(const std::string& c, double width = kLimbWidth) { return Limbs("upperArm", "upperArm", kUpperArm, c, width); }
  // The slots here are named after the lower arm and the attachment after the forearm, which is
  // why Limbs() takes two names. Both must match the names the skeleton uses, so change neither on
  // its own.
  Look& Forearms(const std::string& c, double width = kLimbWidth) { return Limbs("lowerArm", "forearm", kForearm, c, width); }
  // Covers both halves of both arms, so a narrower call has to come after it. The monk calls Arms
  // in saffron and then UpperArms in a skin tone, which leaves the forearms saffron. In the
  // opposite order the upper arms would be saffron too.
  Look& Arms(const std::string& c, double width = kLimbWidth) { return UpperArms(c, width).Forearms(c, width); }
  // Thighs stops at the knee, so shorts are a coloured thigh above a skin-toned shin, as on the
  // boxer and the sprinter. The witch uses the same split for purple above and orange stockings
  // below.
  Look& Thighs(const std::string& c, double width = kLimbWidth) { return Limbs("thigh", "thigh", kThigh, c, width); }
  // Doesn't go through Limbs(), because the shin has a bend in it: the foot belongs to the same
  // attachment and takes the same colour and width as the leg.
  Look& Shins(const std::string& c, double width = kLimbWidth) {
    // The line follows the bone to the ankle at kShin and then turns at a right angle for 0.075 to
    // make the foot. A hero without boots still has feet because of this last point, as the judo
    // player and the snowman do.
    Json shin = Line(kHeroB, {{0, 0}, {kShin, 0}, {kShin, 0.075}}, width, c);
    _skin.slots["shinBack"]["shin"] = shin;
    _skin.slots["shinFront"]["shin"] = shin;
    return *this;
  }
  // Colours both halves and the feet at one width. As with Arms, a call to Thighs or Shins that
  // should differ has to follow it. Boots are in slots of their own, so Boots can come before or
  // after.
  Look& Legs(const std::string& c, double width = kLimbWidth) { return Thighs(c, width).Shins(c, width); }
  // Everything in one colour.
  Look& Suit(const std::string& c) { return Torso(c).Arms(c).Legs(c).Head(c); }
  // Cuffs over the lower forearms and shins; boots include the foot.
  Look& Gloves(const std::string& c, double from = 0.14) {
    // A second, slightly wider line laid along the end of the forearm. The extra 0.022 shows as
    // 0.011 on either side of an arm of the default width, so the sleeve doesn't peep out at the
    // edges. The width doesn't follow the one given to Arms. from is the distance from the elbow:
    // 0.12 makes a longer cuff than the default 0.14, and 0.18 a shorter one. Keep it below
    // kForearm.
    Json g = Line(kHeroB, {{from, 0}, {kForearm, 0}}, kLimbWidth + 0.022, c);
    _skin.slots["gloveBack"]["glove"] = g;
    _skin.slots["gloveFront"]["glove"] = g;
    return *this;
  }
  // from is measured from the knee, so a smaller number makes a taller boot: the knight's 0.2
  // reaches higher up the leg than the sprinter's 0.3, which is little more than a shoe. It has to
  // stay below kShin for the shaft to run down to the ankle.
  Look& Boots(const std::string& c, double from = 0.24) {
    // Follows the same bend as the shin but goes 0.085 along the foot where the shin goes 0.075,
    // and is 0.022 wider than the default limb. The boot thereby covers the toe as well as the
    // sides. If the foot in Shins() is made longer, this number has to grow with it.
    Json b = Line(kHeroB, {{from, 0}, {kShin, 0}, {kShin, 0.085}}, kLimbWidth + 0.022, c);
    _skin.slots["bootBack"]["boot"] = b;
    _skin.slots["bootFront"]["boot"] = b;
    return *this;
  }
  // An accessory in a slot whose attachment is named like the slot.
  Look& Put(const std::string& slot, Json attachment) {
    // A slot holds one shape, and a second Put for it replaces the first. Slot names say where a
    // thing is drawn more than what it is: "belt" also carries a satchel, a messenger bag and a
    // spot of paint, "cape" also carries scarves and a quiver, and the rabbit's two ears are in
    // "hat" and "hatDeco". A misspelt name makes a new entry here without complaint, so check it
    // against the slots of the skeleton.
    _skin.slots[slot][slot] = std::move(attachment);
    return *this;
  }
  // Moves the skin out, so it belongs at the very end of a chain, and the Look shouldn't be used
  // afterwards. The chains work on a temporary, which lives until the whole expression is
  // finished, and the result is a value of its own, so nothing is left pointing into the
  // temporary.
  HeroSkin Done() { return std::move(_skin); }

 private:
  // bonePrefix is completed with "Back" and "Front" to give the two slots, and attachment is the
  // key inside them. The length is the bone's own, passed by the caller, so the line ends where
  // the next bone begins.
  Look& Limbs(const std::string& bonePrefix, const std::string& attachment, double length, const std::string& c,
              double width) {
    // One straight line serves both sides, so the far and the near limb come out alike in colour
    // and width. A hero with two different arms would need a call that writes the sides
    // separately.
    Json line = Line(kHeroB, {{0, 0}, {length, 0}}, width, c);
    _skin.slots[bonePrefix + "Back"][attachment] = line;
    _skin.slots[bonePrefix + "Front"][attachment] = line;
    return *this;
  }
  // Everything a chain has set so far. The names are fixed by the constructor, and the other calls
  // touch just the slots.
  HeroSkin _skin;
};

// Common shapes.
Json Cap(double from, double to, const std::string& c, double radius = kHeadRadius + 0.018, double outline = 0,
         const std::string& outlineColor = "#202020") {
  // The polygon closes along the chord from the last angle to the first, so the two angles decide
  // where the cap is cut. The pilot's 0 to 220 reaches from straight ahead, over the top and down
  // behind the head, while 60 to 170 leaves a small patch of hair on the crown. The default radius
  // is 0.018 beyond the head, so the colour shows as a rim around it.
  return Polygon(kHeroU, HeadArc(from, to, radius), c, outline, outlineColor);
}
// A plain disc without an outline, in upright coordinates. Besides eyes it makes a pompom, a nose,
// an antenna tip and a lip stud. Discs carried in the hand are built with Circle in the Bone frame
// instead, so that they turn with the forearm.
Json HeroDot(V2 at, double r, const std::string& c) { return Circle(kHeroU, at, r, c); }
// length is how far the hem falls below the neck and width how far it spreads behind. An empty
// edge means no outline, and a colour there adds a trim of 0.025 around the whole shape, as on the
// monarch's white-edged cape.
Json Cape(const std::string& c, double length = 0.78, double width = 0.3, const std::string& edge = "") {
  // Two points at the neck, then three along the hem. With the default 0.78 and 0.3 the hem runs
  // from {-0.3, -0.78} at the back through {-0.135, -0.83} to {-0.01, -0.76} near the legs. The
  // middle point hangs 0.05 lower than the back corner, so the hem isn't a straight cut.
  Points p = {{0.04, 0.02}, {-0.07, 0.03}, {-width, -length}, {-width * 0.45, -length - 0.05}, {-0.01, -length + 0.02}};
  return edge.empty() ? Polygon(kHeroD, p, c) : Polygon(kHeroD, p, c, 0.025, edge);
}
Json LongHair(const std::string& c, double length = 0.45) {
  // The outline goes from the forehead over the crown and down the back, then returns along the
  // neck. The two lowest points depend on length, and those before and after them are fixed at a
  // height of 0.05. Below a length of about 0.17 the ends would rise past those points and the
  // outline would fold over itself.
  return Polygon(kHeroU, {{0.06, 0.37}, {-0.1, 0.35}, {-0.2, 0.24}, {-0.23, 0.05}, {-0.22, 0.2 - length},
                     {-0.1, 0.22 - length}, {-0.08, 0.05}, {0.02, 0.2}},
                 c);
}
// Takes a finished outline, such as the points from Star(), and adds the thin dark edge that makes
// a small badge readable on a coloured torso. The sage's star passes 0.0 to go without the edge.
Json Emblem(const Points& points, const std::string& c, double outline = 0.012, const std::string& edge = "#202020") {
  return Polygon(kHeroU, points, c, outline, edge);
}
// A short bar across the waist. It is 0.05 thick and centred on y, so the default 0.07 covers
// heights from 0.045 to 0.095. It reaches 0.075 to either side whatever width the torso has. The
// boxer lowers it to 0.0 as the waistband of his shorts.
Json Belt(const std::string& c, double y = 0.07) { return Line(kHeroU, {{-0.075, y}, {0.075, y}}, 0.05, c, false); }
// Swords, staffs and bats run along the forearm, past the fist.
Json Blade(double length, double width, const std::string& c, const std::string& edge) {
  // Goes round the outline from the pommel: grip up to 0.04, a cross-guard from 0.04 to 0.07, then
  // the blade. width is half the blade's breadth at the guard and shrinks to 0.4 of that near the
  // tip. The knight's 0.5 and 0.035 give a blade 0.07 broad with its point at 0.55. Stay under
  // 0.06 for width, or the blade becomes broader than its guard, and well above 0.07 for length.
  return Polygon(kHeroB, {{-0.05, -0.02}, {0.04, -0.02}, {0.04, -0.06}, {0.07, -0.06}, {0.07, -width},
                     {length, -width * 0.4}, {length + 0.05, 0}, {length, width * 0.4}, {0.07, width},
                     {0.07, 0.06}, {0.04, 0.06}, {0.04, 0.02}, {-0.05, 0.02}},
                 c, 0.015, edge);
}

// More common shapes for the heroes below.
Json TopHat(const std::string& c, double height = 0.2) {
  // The brim is fixed at heights from 0.29 to 0.32 and height moves just the top of the crown. The
  // lamplighter's 0.18 puts it at 0.51 and the snowman's 0.16 at 0.49. The crown narrows slightly,
  // from 0.13 on either side at the brim to 0.12 at the top.
  return Polygon(kHeroU, {{0.2, 0.32}, {0.13, 0.33}, {0.12, 0.33 + height}, {-0.12, 0.33 + height}, {-0.13, 0.33},
                     {-0.2, 0.32}, {-0.2, 0.29}, {0.2, 0.29}},
                 c);
}
// Reaches 0.12 to either side, the same as the top of the crown in TopHat(), and is 0.035 thick.
// The lamplighter's y of 0.36 covers 0.3425 to 0.3775, just above his brim. Other hats pass a y to
// suit their own shape, down to 0.28 for the deckhand's knit cap.
Json HatBand(const std::string& c, double y = 0.35) { return Line(kHeroU, {{-0.12, y}, {0.12, y}}, 0.035, c, false); }
Json PointyHat(const std::string& c, double tipX = -0.18, double height = 0.38) {
  // The brim's ends are at 0.3 and its middle dips to 0.28, so the hat sits down on the head
  // instead of resting on it like a plank. The points follow the outline from the front of the
  // brim over the tip to the back, and the dip closes it.
  return Polygon(kHeroU, {{0.26, 0.3}, {0.12, 0.33}, {tipX, 0.33 + height}, {-0.1, 0.34}, {-0.26, 0.3}, {0.0, 0.28}}, c);
}
// Belongs in the "mouth" slot, so a bearded hero has no separate mouth. length is how far the tip
// falls below the height where the head's bone starts: 0.05 gives the deckhand a close-cut beard,
// and 0.3 gives the sage one that lies over his chest.
Json Beard(const std::string& c, double length = 0.2) {
  // Two of the points depend on length. The tip goes down by all of it and the front of the chin
  // by 0.3 of it, which keeps the shape tapering: for 0.2 they are at -0.2 and -0.06. The upper
  // points are fixed along the cheek and under the mouth, so a longer beard doesn't climb up the
  // face.
  return Polygon(kHeroU, {{0.17, 0.17}, {0.16, 0.1}, {0.1, 0.0 - length * 0.3}, {0.02, -length}, {-0.04, 0.0},
                     {-0.06, 0.1}, {0.06, 0.12}},
                 c);
}
// One continuous line draws the whole frame. It has no fill, so the eye in its own slot can be
// seen through it. The bookworm's eye is placed at {0.09, 0.213}, the middle of the lens, and not
// at kEye.
Json Glasses(const std::string& c) {
  // The line comes from the ear, goes down, along and up around the lens, and back across its top.
  // It then runs over that top edge a second time to reach the front without lifting the pen. The
  // repeated points are needed: without them the line would leave the lens from the wrong corner.
  return Line(kHeroU, {{-0.02, 0.23}, {0.06, 0.225}, {0.06, 0.2}, {0.12, 0.2}, {0.12, 0.23}, {0.06, 0.225}, {0.12, 0.23},
                  {0.19, 0.23}},
              0.016, c);
}
// Put in the "cape" slot, so a hero wears a scarf or a cape, not both. tail is how far the loose
// end streams out behind: the pilot's is 0.34, and the boxer's towel and the chef's neckerchief
// are the same shape with 0.05 and 0.06.
Json Scarf(const std::string& c, double tail = 0.2) {
  // The collar's points are fixed around the neck and the two tail points move together. They go
  // back by tail and down by 0.4 of it, so a longer scarf keeps its slope. With 0.2 the end lies
  // between {-0.3, -0.14} and {-0.26, -0.18}.
  return Polygon(kHeroD, {{0.07, 0.04}, {-0.07, 0.04}, {-0.09, -0.02}, {-0.1 - tail, -0.06 - tail * 0.4},
                     {-0.06 - tail, -0.1 - tail * 0.4}, {-0.04, -0.04}, {0.07, -0.02}},
                 c);
}
// Begins at -0.16, below the hips, and so hangs over the top of the thighs. As it belongs to the
// torso's decoration, that lower part follows the torso and doesn't bend with a leg. top is the
// height of the bib on the chest.
Json Apron(const std::string& c, double top = 0.3) {
  return Polygon(kHeroU, {{-0.075, -0.16}, {0.09, -0.16}, {0.085, top}, {-0.07, top}}, c);
}
// Draws all the stripes as a single line, because the "torsoDeco" slot takes one attachment. The
// torso's own colour shows between them, so the shirt is the Torso() call and this adds just the
// second colour.
Json Stripes(const std::string& c, int count = 4) {
  Points p;
  // Adds four points for each stripe, in an order that goes forward along its lower edge and back
  // along its upper edge. A stripe thus ends at the back, on the side where the next one starts,
  // and the join runs up the back of the torso instead of slanting across the chest.
  for (int i = 0; i < count; ++i) {
    // Shares a height of 0.36 out among the stripes, starting at 0.06, so more stripes lie closer
    // together without going higher up the body. With 4 they start at 0.06, 0.15, 0.24 and 0.33;
    // with 3, at 0.06, 0.18 and 0.3. The product is already a double when it is divided by count.
    double y = 0.06 + i * 0.36 / count;
    p.push_back({-0.06, y});
    p.push_back({0.06, y});
    p.push_back({0.06, y + 0.02});
    p.push_back({-0.06, y + 0.02});
  }
  // The line is 0.018 thick and the two passes of a stripe are 0.02 apart, so together they read
  // as one band about 0.04 high. A much thinner line would show as two separate strokes. A count
  // of 0 gives Line an empty list, so ask for at least one stripe.
  return Line(kHeroU, p, 0.018, c, false);
}
// Runs across the forearm's axis, not along it: x stays at 0.02 and y carries the length. It
// therefore stands upright when the forearm is held level, which suits a walking staff, whereas
// Blade() continues the line of the arm.
Json Staff(double length, const std::string& c) {
  // The hand grips it about a third of the way up, with 0.35 of the length below the grip and 0.65
  // above. The wanderer's 0.95 reaches from -0.3325 to 0.6175. The two shares add up to 1, so
  // length remains the true length of the staff.
  return Line(kHeroB, {{0.02, -length * 0.35}, {0.02, length * 0.65}}, 0.035, c);
}
// Placed in the Bone frame, so it moves with the hand that holds it. The glow is a rim of fixed
// thickness, 0.02, whatever the radius is.
Json Orb(V2 at, double r, const std::string& c, const std::string& glow) { return Circle(kHeroB, at, r, c, 0.02, glow); }
// from and to are the angles of Cap(): a small from brings the front edge lower over the brow, and
// a to above 180 takes the back edge down towards the neck. The samurai's 10 to 220 covers most,
// and the shieldmaiden's 20 to 200 is more open.
Json Helmet(const std::string& c, const std::string& edge, double from = 20, double to = 215) {
  // Sits 0.025 outside the head, further than the 0.018 of a cap, and has an outline, so it looks
  // like a hard shell where a cap looks like cloth or hair.
  return Cap(from, to, c, kHeadRadius + 0.025, 0.015, edge);
}

// One entry for each hero, in the order of their numbers. An entry is a chain: body colours first,
// then gloves and boots, then accessories. To add a hero, append an entry with the next number;
// putting it in the middle would shift the ones after it, and Skins() would throw.
std::vector<HeroSkin> HeroLooks() {
  // The frames in the entries follow a pattern worth keeping. Things held in the hands and tails
  // use the Bone frame, so they turn with the limb or body they hang on. Whatever is worn on the
  // head, face, chest or waist uses the upright one, and the "cape" slot the downward one. A shape
  // with the right points in the wrong frame comes out turned.
  std::vector<HeroSkin> v;
  // The skin, the hero it dresses (its stored name) and the name players see.
  auto add = [&](int hero, const char* type, const char* shown) {
    // The first two skins are the default figure, so a hero's skin number is its own number plus
    // 2: hero 1 is "Skin3" and hero 53 is "Skin55". type is kept as the stored key and shown is
    // the visible name, and nothing here requires them to be alike. The Look is returned by value,
    // and the chain continues on that temporary.
    return Look("Skin" + std::to_string(hero + 2), type, shown);
  };

  // A knight in plate: a plumed helm with a visor slit, a blue tabard, a sword.
  v.push_back(add(1, "Iron", "Ironclad")
                  .Torso("#8E9AA6").Arms("#A7B1BB").Legs("#7D8893").Head("#A7B1BB", kHeadRadius, 0.015, "#55606B")
                  .Gloves("#5B6670").Boots("#5B6670", 0.2)
                  .Put("face", Line(kHeroU, {{0.06, 0.22}, {0.18, 0.22}}, 0.035, "#2B3138", false))
                  .Put("hatDeco", Polygon(kHeroU, {{0.0, 0.35}, {-0.08, 0.5}, {-0.26, 0.48}, {-0.14, 0.42}, {-0.04, 0.34}},
                                          "#2E6FD8"))
                  .Put("torsoDeco", Polygon(kHeroU, {{-0.065, 0.08}, {0.08, 0.08}, {0.08, 0.4}, {-0.065, 0.4}}, "#2E6FD8",
                                            0.012, "#173A75"))
                  .Put("belt", Belt("#5B6670"))
                  .Put("handFrontItem", Blade(0.5, 0.035, "#E3E8EC", "#6B7680"))
                  .Done());
  // A rock climber: helmet, harness, chalk bag and a coil of rope.
  v.push_back(add(2, "Spider", "Cliffhanger")
                  .Torso("#F57C00").Arms("#F57C00").Legs("#455A64").Head(kSkinTan).Gloves(kSkinTan)
                  .Boots("#6D4C41", 0.25)
                  .Put("hat", Helmet("#FFEB3B", "#C6A700", 15, 200))
                  .Put("belt", Belt("#37474F", 0.04))
                  .Put("tail", Polygon(kHeroB, {{-0.04, 0.04}, {-0.14, 0.05}, {-0.14, -0.08}, {-0.04, -0.08}}, "#ECEFF1",
                                       0.012, "#90A4AE"))
                  .Put("torsoDeco", Ring(kHeroU, {-0.03, 0.22}, 0.09, 0.025, "#00897B"))
                  .Put("eye", HeroDot(kEye, 0.021, "#263238"))
                  .Done());
  // A harbour skipper: white cap with an anchor, navy coat with brass buttons.
  v.push_back(add(3, "Captain", "Skipper")
                  .Torso("#1A2A4F").Arms("#1A2A4F").Legs("#F5F5F5").Head(kSkinWarm).Gloves(kSkinWarm)
                  .Boots("#212121", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.24, 0.3}, {0.14, 0.33}, {0.18, 0.42}, {-0.16, 0.42}, {-0.16, 0.31}},
                                      "#FAFAFA", 0.014, "#9E9E9E"))
                  .Put("hatDeco", Line(kHeroU, {{0.02, 0.41}, {0.02, 0.34}, {-0.02, 0.36}, {0.02, 0.34}, {0.06, 0.36}},
                                       0.014, "#FFC107"))
                  .Put("torsoDeco", Line(kHeroU, {{0.06, 0.32}, {0.06, 0.32}, {0.06, 0.22}, {0.06, 0.22}, {0.06, 0.12},
                                             {0.06, 0.12}},
                                         0.035, "#FFC107"))
                  .Put("mouth", Beard("#8D6E63", 0.06))
                  .Put("handFrontItem", Line(kHeroB, {{0.0, 0.0}, {0.3, 0.0}}, 0.05, "#B8860B"))
                  .Done());
  // A storm caller: hooded grey cloak, white beard and a crooked staff that
  // crackles.
  v.push_back(add(4, "Thor", "Stormcaller")
                  .Torso("#546E7A", 0.16).Arms("#607D8B").Legs("#455A64").Head(kSkinLight).Boots("#37474F", 0.22)
                  .Put("hat", Polygon(kHeroU, {{0.19, 0.2}, {0.18, 0.34}, {0.0, 0.42}, {-0.2, 0.36}, {-0.26, 0.1},
                                          {-0.2, 0.0}, {-0.12, 0.22}},
                                      "#37474F"))
                  .Put("mouth", Beard("#ECEFF1", 0.24))
                  .Put("eye", HeroDot(kEye, 0.02, "#4FC3F7"))
                  .Put("cape", Cape("#37474F", 0.7, 0.3))
                  .Put("handFrontItem", Line(kHeroB, {{0.03, -0.3}, {0.03, 0.5}, {0.1, 0.58}, {0.05, 0.62}}, 0.04,
                                             "#8D6E63"))
                  .Put("torsoDeco", Polygon(kHeroU, Bolt({0.03, 0.26}, 0.09), "#FFEE58", 0.01, "#F9A825"))
                  .Done());
  // A hedge witch: tall black hat with a buckle, striped stockings, a broom.
  v.push_back(add(5, "Wanda", "Hazel")
                  .Torso("#4A148C").Arms("#4A148C").Thighs("#4A148C").Shins("#FF9800").Head("#C5E1A5")
                  .Gloves("#C5E1A5").Boots("#212121", 0.26)
                  .Put("hat", PointyHat("#212121", -0.22, 0.42))
                  .Put("hatDeco", HatBand("#FF9800", 0.33))
                  .Put("hairBack", LongHair("#6D4C41", 0.3))
                  .Put("eye", HeroDot(kEye, 0.021, "#33691E"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.03, -0.35}, {0.05, -0.35}, {0.05, 0.4}, {0.12, 0.42},
                                                    {0.14, 0.62}, {-0.06, 0.62}, {-0.04, 0.42}, {0.03, 0.4}},
                                                "#A1887F", 0.012, "#5D4037"))
                  .Done());
  // A cat burglar: striped jumper, eye mask, knit cap and a swag bag.
  v.push_back(add(6, "Panther", "Magpie")
                  .Torso("#FAFAFA").Arms("#FAFAFA").Legs("#263238").Head(kSkinLight).Gloves("#263238")
                  .Boots("#263238", 0.26)
                  .Put("torsoDeco", Stripes("#212121", 5))
                  .Put("hat", Cap(30, 200, "#263238", kHeadRadius + 0.02))
                  .Put("face", Polygon(kHeroU, {{0.03, 0.25}, {0.18, 0.255}, {0.175, 0.19}, {0.03, 0.2}}, "#212121"))
                  .Put("eye", HeroDot(kEye, 0.02, "#FAFAFA"))
                  .Put("handBackItem", Circle(kHeroB, {0.12, 0.0}, 0.13, "#A1887F", 0.015, "#5D4037"))
                  .Done());
  // A sprinter: race vest with its bib number, headband and spikes.
  v.push_back(add(7, "Flash", "Dash")
                  .Torso("#00897B").Arms(kSkinDeep).Thighs("#FAFAFA").Shins(kSkinDeep).Head(kSkinDeep)
                  .Boots("#FF4081", 0.3)
                  .Put("torsoDeco", Polygon(kHeroU, {{-0.05, 0.18}, {0.075, 0.18}, {0.075, 0.3}, {-0.05, 0.3}}, "#FAFAFA",
                                            0.01, "#004D40"))
                  .Put("hatDeco", Line(kHeroU, HeadArc(30, 190, kHeadRadius + 0.002, 8), 0.04, "#FF4081"))
                  .Put("hat", Cap(60, 170, "#1B1B1B", kHeadRadius + 0.01))
                  .Put("eye", HeroDot(kEye, 0.02, "#1B1B1B"))
                  .Done());
  // A barnstorming pilot: leather jacket, flying cap, goggles, a long scarf.
  v.push_back(add(8, "Superman", "Skylark")
                  .Torso("#8D5524").Arms("#8D5524").Legs("#C8B68E").Head(kSkinWarm).Gloves("#5D4037")
                  .Boots("#4E342E", 0.2)
                  .Put("hat", Cap(0, 220, "#6D4C41", kHeadRadius + 0.02))
                  .Put("face", Line(kHeroU, {{0.03, 0.235}, {0.09, 0.24}, {0.16, 0.24}}, 0.045, "#90A4AE"))
                  .Put("eye", Circle(kHeroU, {0.12, 0.24}, 0.03, "#B3E5FC", 0.012, "#455A64"))
                  .Put("cape", Scarf("#FAFAFA", 0.34))
                  .Put("torsoDeco", Line(kHeroU, {{0.06, 0.42}, {0.02, 0.3}, {0.02, 0.05}}, 0.02, "#D7CCC8"))
                  .Done());
  // A deckhand: knit cap, blue and white striped shirt, rolled trousers.
  v.push_back(add(9, "Luffy", "Bosun")
                  .Torso("#F5F5F5").Arms("#F5F5F5").Thighs("#546E7A").Shins(kSkinWarm).Head(kSkinWarm)
                  .Boots("#3E2723", 0.3)
                  .Put("torsoDeco", Stripes("#1565C0", 4))
                  .Put("hat", Polygon(kHeroU, {{0.17, 0.26}, {0.16, 0.34}, {0.04, 0.39}, {-0.12, 0.37}, {-0.18, 0.25}},
                                      "#E64A19"))
                  .Put("hatDeco", HatBand("#BF360C", 0.28))
                  .Put("mouth", Beard("#5D4037", 0.05))
                  .Put("handBackItem", Ring(kHeroB, {0.06, 0.0}, 0.1, 0.03, "#BCAAA4"))
                  .Done());
  // A park ranger: campaign hat, khaki shirt with a badge, binoculars.
  v.push_back(add(10, "Pubg", "Ranger Pip")
                  .Torso("#C2B280").Arms("#C2B280").Legs("#4E6B3A").Head(kSkinTan).Boots("#5D4037", 0.22)
                  .Put("hat", Polygon(kHeroU, {{0.28, 0.29}, {0.1, 0.32}, {0.06, 0.44}, {0.0, 0.4}, {-0.06, 0.44},
                                          {-0.1, 0.32}, {-0.28, 0.29}},
                                      "#8D6E63", 0.014, "#4E342E"))
                  .Put("torsoDeco", Emblem(Star({0.06, 0.31}, 0.045, 0.02), "#FFC107", 0.006, "#8D6E00"))
                  .Put("belt", Belt("#4E342E"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.02, -0.05}, {0.16, -0.05}, {0.16, 0.05}, {0.02, 0.05}},
                                                "#263238", 0.012, "#78909C"))
                  .Put("eye", HeroDot(kEye, 0.021, "#3E2723"))
                  .Done());
  // A country doctor: white coat, green scrubs, a head mirror.
  v.push_back(add(11, "Choper", "Doc Fern")
                  .Torso("#FAFAFA", 0.15).Arms("#FAFAFA").Legs("#26A69A").Head(kSkinLight).Gloves("#B2EBF2")
                  .Boots("#ECEFF1", 0.28)
                  .Put("hat", Cap(40, 185, "#6D4C41"))
                  .Put("hatDeco", Circle(kHeroU, {0.12, 0.33}, 0.05, "#E0E0E0", 0.014, "#757575"))
                  .Put("torsoDeco", Line(kHeroU, {{0.06, 0.42}, {0.07, 0.3}, {0.02, 0.22}, {0.03, 0.18}}, 0.018,
                                         "#455A64"))
                  .Put("eye", HeroDot(kEye, 0.02, "#3E2723"))
                  .Put("handBackItem", Polygon(kHeroB, {{0.0, -0.08}, {0.18, -0.08}, {0.18, 0.08}, {0.0, 0.08}}, "#5D4037",
                                               0.012, "#3E2723"))
                  .Done());
  // A judo player: blue jacket, brown belt, bare feet.
  v.push_back(add(12, "Lee", "Kaito")
                  .Torso("#1E56B8", 0.15).Arms("#1E56B8").Legs("#1E56B8").Head(kSkinWarm).Gloves(kSkinWarm)
                  .Put("torsoDeco", Polygon(kHeroU, {{-0.02, 0.42}, {0.075, 0.42}, {0.02, 0.28}}, kSkinWarm))
                  .Put("belt", Belt("#6D4C41", 0.09))
                  .Put("hat", Polygon(kHeroU, {{0.18, 0.24}, {0.12, 0.34}, {-0.06, 0.38}, {-0.18, 0.28}, {-0.16, 0.18},
                                          {-0.04, 0.3}},
                                      "#3E2723"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Done());
  // A firefighter: red helmet, coat with reflective bands, an axe.
  v.push_back(add(13, "Goku", "Blaze")
                  .Torso("#5D4A2E", 0.15).Arms("#5D4A2E").Legs("#5D4A2E").Head(kSkinTan).Gloves("#212121")
                  .Boots("#212121", 0.22)
                  .Put("hat", Polygon(kHeroU, {{0.26, 0.27}, {0.14, 0.31}, {0.13, 0.4}, {0.0, 0.44}, {-0.14, 0.4},
                                          {-0.3, 0.24}, {-0.2, 0.24}},
                                      "#D32F2F", 0.014, "#7F0000"))
                  .Put("hatDeco", Polygon(kHeroU, {{0.0, 0.3}, {0.05, 0.42}, {0.1, 0.3}}, "#FFD54F"))
                  .Put("torsoDeco", Line(kHeroU, {{-0.065, 0.14}, {0.075, 0.14}, {0.075, 0.28}, {-0.065, 0.28}}, 0.03,
                                         "#E6EE9C", false))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.02}, {0.36, -0.02}, {0.36, -0.12}, {0.44, -0.1},
                                                    {0.44, 0.06}, {0.36, 0.02}, {0.0, 0.02}},
                                                "#BDBDBD", 0.014, "#D32F2F"))
                  .Done());
  // A skater: cap worn backwards, hoodie, knee pads.
  v.push_back(add(14, "Kelly", "Kickflip")
                  .Torso("#7E57C2", 0.15).Arms("#7E57C2").Thighs("#37474F").Shins(kSkinLight).Head(kSkinLight)
                  .Boots("#FAFAFA", 0.3)
                  .Put("hat", Polygon(kHeroU, {{0.14, 0.3}, {0.1, 0.37}, {-0.06, 0.38}, {-0.16, 0.3}, {-0.3, 0.27},
                                          {-0.17, 0.25}},
                                      "#FFC107"))
                  .Put("hairBack", Polygon(kHeroU, {{-0.1, 0.3}, {-0.2, 0.2}, {-0.24, 0.02}, {-0.14, 0.16}}, "#A1887F"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.0, 0.1}, {0.08, 0.1}, {0.08, 0.2}, {0.0, 0.2}}, "#5E35B1"))
                  .Put("eye", HeroDot(kEye, 0.02, "#4E342E"))
                  .Done());
  // A gardener: green apron, sun visor with a flower, a watering can.
  v.push_back(add(15, "Sakura", "Petal")
                  .Torso("#FFF176").Arms(kSkinLight).Legs("#8D6E63").Head(kSkinLight).Boots("#388E3C", 0.2)
                  .Put("torsoDeco", Apron("#43A047", 0.3))
                  .Put("hairBack", LongHair("#5D4037", 0.25))
                  .Put("hat", Cap(40, 185, "#5D4037"))
                  .Put("hatDeco", Emblem(Star({0.02, 0.37}, 0.07, 0.035), "#F06292", 0.01, "#AD1457"))
                  .Put("eye", HeroDot(kEye, 0.02, "#3E2723"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.02, -0.08}, {0.2, -0.08}, {0.2, 0.07}, {0.02, 0.07}, {0.1, 0.07},
                                                    {0.34, 0.14}, {0.33, 0.1}, {0.14, 0.04}},
                                                "#90A4AE", 0.012, "#546E7A"))
                  .Done());
  // Someone in a soft yellow rabbit costume.
  v.push_back(add(16, "Bunny", "Bun Bun")
                  .Suit("#FFF59D").Head("#FFF59D")
                  .Put("hat", Polygon(kHeroU, {{0.04, 0.33}, {0.1, 0.6}, {0.04, 0.7}, {-0.03, 0.6}, {-0.05, 0.34}},
                                      "#FFF59D", 0.015, "#FBC02D"))
                  .Put("hatDeco", Polygon(kHeroU, {{-0.06, 0.34}, {-0.16, 0.56}, {-0.22, 0.6}, {-0.22, 0.5}, {-0.12, 0.32}},
                                          "#FFF176", 0.015, "#FBC02D"))
                  .Put("face", Circle(kHeroU, {0.11, 0.16}, 0.06, "#FFFDE7"))
                  .Put("tail", Circle(kHeroB, {-0.09, 0.02}, 0.07, "#FFFFFF", 0.012, "#FBC02D"))
                  .Put("mouth", HeroDot({0.17, 0.19}, 0.02, "#8D6E63"))
                  .Put("eye", HeroDot(kEye, 0.022, "#5D4037"))
                  .Done());
  // A circus strongman: striped leotard, curled moustache, a barbell.
  v.push_back(add(17, "Hulk", "Big Bruno")
                  .Torso("#D32F2F", 0.2).Arms(kSkinTan, 0.14).Thighs("#D32F2F", 0.14).Shins(kSkinTan, 0.13)
                  .Head(kSkinTan, 0.18).Boots("#3E2723", 0.26)
                  .Put("torsoDeco", Stripes("#FAFAFA", 3))
                  .Put("hat", Cap(50, 170, "#212121", 0.19))
                  .Put("mouth", Line(kHeroU, {{0.05, 0.12}, {0.1, 0.15}, {0.17, 0.14}, {0.22, 0.17}}, 0.025, "#212121"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Line(kHeroB, {{0.05, -0.35}, {0.05, 0.35}}, 0.03, "#616161"))
                  .Put("handBackItem", Circle(kHeroB, {0.05, 0.0}, 0.1, "#212121", 0.015, "#616161"))
                  .Done());
  // A lamplighter: green coat, top hat and a lantern on a pole.
  v.push_back(add(18, "GreenLantern", "Wick")
                  .Torso("#2E7D32").Arms("#2E7D32").Legs("#3E2723").Head(kSkinLight).Gloves("#3E2723")
                  .Boots("#212121", 0.22)
                  .Put("hat", TopHat("#212121", 0.18))
                  .Put("hatDeco", HatBand("#A5D6A7", 0.36))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.4}, {0.07, 0.05}}, 0.02, "#1B5E20"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.05, -0.04}, {0.1, -0.04}, {0.1, 0.02}, {0.16, 0.02},
                                                    {0.16, 0.18}, {0.0, 0.18}, {0.0, 0.02}, {0.05, 0.02}},
                                                "#CCFF90", 0.02, "#33691E"))
                  .Done());
  // A cyber courier: silver suit with cyan seams and a glowing visor.
  v.push_back(add(19, "LaserEye", "Visor")
                  .Torso("#B0BEC5").Arms("#CFD8DC").Legs("#90A4AE").Head("#ECEFF1").Gloves("#455A64")
                  .Boots("#455A64", 0.22)
                  .Put("face", Polygon(kHeroU, {{-0.05, 0.26}, {0.19, 0.255}, {0.185, 0.19}, {-0.05, 0.2}}, "#00E5FF",
                                       0.014, "#006064"))
                  .Put("torsoDeco", Line(kHeroU, {{-0.06, 0.06}, {0.0, 0.2}, {0.0, 0.34}, {0.06, 0.42}}, 0.02,
                                         "#00E5FF"))
                  .Put("hatDeco", Line(kHeroU, {{-0.06, 0.35}, {-0.1, 0.5}}, 0.02, "#455A64"))
                  .Put("hat", HeroDot({-0.1, 0.5}, 0.03, "#00E5FF"))
                  .Done());
  // A court jester: two-pointed cap with bells, a diamond tunic, a rattle.
  v.push_back(add(20, "Joker", "Jingles")
                  .Torso("#1E88E5").UpperArms("#FDD835").Forearms("#1E88E5").Thighs("#FDD835").Shins("#1E88E5")
                  .Head(kSkinLight).Boots("#FDD835", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.17, 0.3}, {0.3, 0.44}, {0.1, 0.38}, {0.0, 0.4}, {-0.12, 0.38},
                                          {-0.3, 0.48}, {-0.17, 0.3}},
                                      "#1E88E5", 0.012, "#0D47A1"))
                  .Put("hatDeco", Line(kHeroU, {{0.3, 0.44}, {0.3, 0.44}, {-0.3, 0.48}, {-0.3, 0.48}}, 0.06, "#FDD835"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.0, 0.34}, {0.06, 0.26}, {0.0, 0.18}, {-0.06, 0.26}}, "#FDD835"))
                  .Put("mouth", Line(kHeroU, {{0.08, 0.13}, {0.12, 0.11}, {0.17, 0.13}}, 0.018, "#C62828"))
                  .Put("eye", HeroDot(kEye, 0.02, "#1A237E"))
                  .Done());
  // A scout: green shirt with a sash of badges, neckerchief, bush hat.
  v.push_back(add(21, "Naruto", "Scout Sam")
                  .Torso("#558B2F").Arms("#558B2F").Thighs("#8D6E63").Shins(kSkinWarm).Head(kSkinWarm)
                  .Boots("#5D4037", 0.3)
                  .Put("hat", Polygon(kHeroU, {{0.24, 0.3}, {0.12, 0.32}, {0.1, 0.42}, {-0.1, 0.42}, {-0.12, 0.32},
                                          {-0.24, 0.3}},
                                      "#A1887F", 0.014, "#5D4037"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.42}, {0.0, 0.3}, {0.0, 0.3}, {-0.04, 0.2}, {-0.04, 0.2},
                                             {-0.07, 0.1}},
                                         0.03, "#FFB300"))
                  .Put("cape", Scarf("#E53935", 0.08))
                  .Put("eye", HeroDot(kEye, 0.02, "#3E2723"))
                  .Done());
  // A deep-sea diver: brass helmet with round ports, canvas suit, lead boots.
  v.push_back(add(22, "SquidMan", "Brassy")
                  .Torso("#8D7B5A", 0.16).Arms("#8D7B5A", 0.12).Legs("#8D7B5A", 0.12).Gloves("#5D4037")
                  .Boots("#37474F", 0.2)
                  .HeadShape(Circle(kHeroB, {kHeadCenter, 0}, 0.2, "#C9A227", 0.02, "#7A5C00"))
                  .Put("face", Circle(kHeroU, {0.07, 0.2}, 0.09, "#4FC3F7", 0.025, "#7A5C00"))
                  .Put("hatDeco", Circle(kHeroU, {-0.11, 0.25}, 0.04, "#4FC3F7", 0.015, "#7A5C00"))
                  .Put("torsoDeco", Line(kHeroU, {{-0.06, 0.4}, {0.07, 0.4}}, 0.05, "#C9A227", false))
                  .Done());
  // A castle sentry: tall fur hat, scarlet tunic with a white belt, a pike.
  v.push_back(add(23, "SquidSoldier", "Sentry")
                  .Torso("#C62828").Arms("#C62828").Legs("#212121").Head(kSkinLight).Gloves("#FAFAFA")
                  .Boots("#212121", 0.24)
                  .Put("hat", Polygon(kHeroU, {{0.16, 0.22}, {0.2, 0.5}, {0.12, 0.62}, {-0.1, 0.62}, {-0.18, 0.5},
                                          {-0.16, 0.22}, {0.0, 0.3}},
                                      "#1B1B1B"))
                  .Put("belt", Belt("#FAFAFA"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.36}, {0.07, 0.36}, {0.07, 0.26}, {0.07, 0.26}, {0.07, 0.16},
                                             {0.07, 0.16}},
                                         0.03, "#FFD54F"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Line(kHeroB, {{0.03, -0.4}, {0.03, 0.6}}, 0.03, "#8D6E63"))
                  .Done());
  // A tin robot: box head with an antenna, rivets and a dial on the chest.
  v.push_back(add(24, "HeadIron", "Bolt-9")
                  .Torso("#90A4AE", 0.17).Arms("#B0BEC5").Legs("#78909C").Gloves("#546E7A").Boots("#546E7A", 0.2)
                  .HeadShape(Polygon(kHeroU, {{0.17, 0.04}, {0.17, 0.34}, {-0.15, 0.34}, {-0.15, 0.04}}, "#B0BEC5", 0.02,
                                     "#546E7A"))
                  .Put("eye", Circle(kHeroU, {0.1, 0.22}, 0.035, "#FFEB3B", 0.012, "#546E7A"))
                  .Put("mouth", Line(kHeroU, {{0.04, 0.1}, {0.15, 0.1}}, 0.025, "#546E7A", false))
                  .Put("hatDeco", Line(kHeroU, {{0.0, 0.34}, {0.0, 0.45}}, 0.02, "#546E7A"))
                  .Put("hat", HeroDot({0.0, 0.47}, 0.035, "#F44336"))
                  .Put("torsoDeco", Circle(kHeroU, {0.03, 0.26}, 0.05, "#FFEB3B", 0.014, "#546E7A"))
                  .Done());
  // A wolf costume: grey fur, ears, snout and a bushy tail.
  v.push_back(add(25, "Wolf", "Howler")
                  .Suit("#8D8178").Gloves("#6D625A", 0.18).Boots("#6D625A", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.04, 0.33}, {0.07, 0.46}, {-0.04, 0.36}, {-0.09, 0.34}, {-0.13, 0.46},
                                          {-0.16, 0.3}},
                                      "#8D8178", 0.012, "#4E453F"))
                  .Put("face", Polygon(kHeroU, {{0.1, 0.24}, {0.27, 0.17}, {0.26, 0.12}, {0.1, 0.1}}, "#BCAAA4", 0.012,
                                       "#5D524B"))
                  .Put("mouth", HeroDot({0.26, 0.165}, 0.025, "#1A1A1A"))
                  .Put("eye", HeroDot({0.08, 0.25}, 0.02, "#AED581"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.0, 0.4}, {0.075, 0.4}, {0.075, 0.18}}, "#D7CCC8"))
                  .Put("tail", Polygon(kHeroB, {{-0.05, 0.02}, {-0.22, 0.1}, {-0.4, 0.02}, {-0.3, -0.02}, {-0.2, -0.05},
                                           {-0.05, -0.03}},
                                       "#8D8178", 0.014, "#D7CCC8"))
                  .Done());
  // A detective: tan trench coat, brown fedora, magnifying glass.
  v.push_back(add(26, "MatrixMan", "Gumshoe")
                  .Torso("#C8A96A", 0.16).Arms("#C8A96A").Legs("#5D4037").Head(kSkinLight).Boots("#3E2723", 0.24)
                  .Put("cape", Cape("#B8985A", 0.6, 0.2))
                  .Put("hat", Polygon(kHeroU, {{0.25, 0.3}, {0.14, 0.32}, {0.12, 0.42}, {0.0, 0.4}, {-0.12, 0.43},
                                          {-0.14, 0.32}, {-0.25, 0.3}},
                                      "#6D4C41"))
                  .Put("hatDeco", HatBand("#3E2723", 0.33))
                  .Put("belt", Belt("#8D6E63"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.02}, {0.14, -0.02}, {0.14, 0.02}, {0.0, 0.02}},
                                                "#5D4037"))
                  .Put("handBackItem", Ring(kHeroB, {0.22, 0.0}, 0.07, 0.025, "#FFC107"))
                  .Done());
  // Winter wear: puffy sky-blue coat, pompom hat, mittens.
  v.push_back(add(27, "RainbowBlue", "Frosty")
                  .Torso("#81D4FA", 0.19).Arms("#81D4FA", 0.13).Legs("#37474F").Head(kSkinLight).Gloves("#E91E63")
                  .Boots("#6D4C41", 0.22)
                  .Put("hat", Cap(20, 200, "#E91E63", kHeadRadius + 0.02))
                  .Put("hatDeco", HeroDot({-0.02, 0.39}, 0.055, "#FAFAFA"))
                  .Put("cape", Scarf("#E91E63", 0.22))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.42}, {0.07, 0.02}}, 0.02, "#4FC3F7"))
                  .Put("eye", HeroDot(kEye, 0.02, "#0D47A1"))
                  .Done());
  // A chef: white double-breasted jacket, tall hat, red neckerchief, ladle.
  v.push_back(add(28, "RainbowRed", "Chef Basil")
                  .Torso("#FAFAFA", 0.15).Arms("#FAFAFA").Legs("#424242").Head(kSkinWarm).Boots("#212121", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.15, 0.3}, {0.17, 0.44}, {0.2, 0.52}, {0.06, 0.58}, {-0.08, 0.56},
                                          {-0.18, 0.5}, {-0.15, 0.42}, {-0.15, 0.3}},
                                      "#FFFFFF", 0.014, "#BDBDBD"))
                  .Put("cape", Scarf("#D32F2F", 0.06))
                  .Put("torsoDeco", Line(kHeroU, {{0.03, 0.32}, {0.03, 0.32}, {0.03, 0.22}, {0.03, 0.22}}, 0.035,
                                         "#9E9E9E"))
                  .Put("mouth", Line(kHeroU, {{0.08, 0.14}, {0.14, 0.16}, {0.2, 0.13}}, 0.02, "#5D4037"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.015}, {0.3, -0.015}, {0.34, -0.08}, {0.42, -0.06},
                                                    {0.42, 0.06}, {0.34, 0.08}, {0.3, 0.015}, {0.0, 0.015}},
                                                "#B0BEC5", 0.012, "#607D8B"))
                  .Done());
  // A night wanderer: deep navy hooded cloak, lantern-yellow eyes.
  v.push_back(add(29, "Venom", "Nightcloak")
                  .Suit("#1A1F3A").Head("#0E1124").Gloves("#262C52")
                  .Put("hat", Polygon(kHeroU, {{0.19, 0.24}, {0.16, 0.34}, {0.0, 0.42}, {-0.18, 0.36}, {-0.26, 0.14},
                                          {-0.2, 0.0}, {-0.14, 0.2}},
                                      "#262C52"))
                  .Put("cape", Cape("#262C52", 0.85, 0.32, "#3B4375"))
                  .Put("eye", Polygon(kHeroU, {{0.06, 0.23}, {0.15, 0.24}, {0.14, 0.21}, {0.07, 0.205}}, "#FFE082"))
                  .Put("torsoDeco", Circle(kHeroU, {0.06, 0.4}, 0.03, "#B0BEC5"))
                  .Done());
  // A miner: hard hat with a lamp, hi-vis vest, a pickaxe.
  v.push_back(add(30, "Craftman", "Digger")
                  .Torso("#546E7A", 0.15).Arms("#546E7A").Legs("#37474F").Head(kSkinTan).Gloves("#795548")
                  .Boots("#3E2723", 0.24)
                  .Put("hat", Helmet("#FDD835", "#C6A700", 10, 200))
                  .Put("hatDeco", Circle(kHeroU, {0.13, 0.33}, 0.04, "#FFFDE7", 0.015, "#616161"))
                  .Put("torsoDeco", Polygon(kHeroU, {{-0.07, 0.04}, {0.085, 0.04}, {0.085, 0.38}, {-0.07, 0.38}}, "#FF6D00",
                                            0.01, "#BF360C"))
                  .Put("belt", Line(kHeroU, {{-0.07, 0.2}, {0.085, 0.2}}, 0.025, "#E6EE9C", false))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.015}, {0.34, -0.015}, {0.34, -0.16}, {0.39, -0.12},
                                                    {0.37, 0.0}, {0.39, 0.14}, {0.34, 0.16}, {0.34, 0.015},
                                                    {0.0, 0.015}},
                                                "#8D6E63", 0.014, "#424242"))
                  .Done());
  // A bookworm: cardigan, round glasses, a satchel and a book.
  v.push_back(add(31, "Nobita", "Quill")
                  .Torso("#6D8B74", 0.14).Arms("#6D8B74").Legs("#795548").Head(kSkinWarm).Boots("#3E2723", 0.28)
                  .Put("hat", Cap(45, 195, "#BF6A2A"))
                  .Put("face", Glasses("#3E2723"))
                  .Put("eye", HeroDot({0.09, 0.213}, 0.016, "#3E2723"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.42}, {-0.05, 0.1}}, 0.02, "#8D6E63"))
                  .Put("belt", Polygon(kHeroU, {{-0.14, 0.02}, {-0.04, 0.02}, {-0.04, 0.14}, {-0.14, 0.14}}, "#A1887F",
                                       0.012, "#5D4037"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.02, -0.08}, {0.18, -0.08}, {0.18, 0.08}, {0.02, 0.08}},
                                                "#C62828", 0.012, "#FFF8E1"))
                  .Done());
  // A punk: magenta crest, black studded jacket, ripped jeans.
  v.push_back(add(32, "BlueHair", "Riot")
                  .Torso("#212121").Arms("#212121").Legs("#3F51B5").Head(kSkinLight).Gloves(kSkinLight)
                  .Boots("#4E342E", 0.22)
                  .Put("hat", Polygon(kHeroU, {{0.1, 0.34}, {0.14, 0.5}, {0.04, 0.4}, {0.0, 0.54}, {-0.05, 0.39},
                                          {-0.12, 0.5}, {-0.12, 0.33}},
                                      "#E040FB"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.38}, {0.07, 0.38}, {0.07, 0.3}, {0.07, 0.3}, {0.07, 0.22},
                                             {0.07, 0.22}},
                                         0.025, "#E0E0E0"))
                  .Put("mouth", HeroDot({0.17, 0.14}, 0.012, "#BDBDBD"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Done());
  // An astronaut: white suit, gold visor, a backpack and a mission patch.
  v.push_back(add(33, "AmongUs", "Orbit")
                  .Torso("#F5F5F5", 0.17).Arms("#F5F5F5", 0.13).Legs("#F5F5F5", 0.13).Gloves("#FF7043")
                  .Boots("#9E9E9E", 0.22)
                  .HeadShape(Circle(kHeroB, {kHeadCenter, 0}, 0.2, "#F5F5F5", 0.02, "#9E9E9E"))
                  .Put("face", Polygon(kHeroU, {{0.0, 0.3}, {0.14, 0.3}, {0.19, 0.22}, {0.14, 0.12}, {0.0, 0.12}},
                                       "#FFB300", 0.02, "#9E9E9E"))
                  .Put("cape", Polygon(kHeroD, {{-0.1, -0.02}, {-0.24, -0.02}, {-0.24, -0.3}, {-0.1, -0.3}}, "#BDBDBD",
                                       0.015, "#757575"))
                  .Put("torsoDeco", Circle(kHeroU, {0.04, 0.3}, 0.04, "#1E88E5", 0.012, "#FF7043"))
                  .Done());
  // A mummy, loosely wrapped.
  v.push_back(add(34, "Mummy", "Wraps")
                  .Suit("#E8DFC8")
                  .Put("torsoDeco", Line(kHeroU, {{-0.06, 0.4}, {0.06, 0.35}, {-0.06, 0.3}, {0.06, 0.24}, {-0.06, 0.18},
                                             {0.06, 0.12}, {-0.06, 0.06}},
                                         0.014, "#B8AD92"))
                  .Put("hatDeco", Line(kHeroU, {{-0.15, 0.3}, {0.15, 0.27}, {-0.16, 0.22}, {0.16, 0.17}, {-0.15, 0.1}},
                                       0.014, "#B8AD92"))
                  .Put("eye", HeroDot(kEye, 0.024, "#7CB342"))
                  .Put("cape", Polygon(kHeroD, {{-0.02, -0.1}, {-0.12, -0.45}, {-0.06, -0.46}, {0.0, -0.2}}, "#E8DFC8"))
                  .Done());
  // A mechanic: grey coveralls, a cap, a rag in the pocket, a big wrench.
  v.push_back(add(35, "Mario", "Sprocket")
                  .Suit("#78909C").Head(kSkinTan).Gloves("#37474F").Boots("#37474F", 0.24)
                  .Put("hat", Polygon(kHeroU, {{0.27, 0.27}, {0.14, 0.3}, {0.12, 0.37}, {-0.06, 0.39}, {-0.17, 0.3},
                                          {-0.17, 0.24}},
                                      "#FF8F00"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.02, 0.24}, {0.08, 0.24}, {0.09, 0.3}, {0.03, 0.3}}, "#E53935"))
                  .Put("belt", Belt("#455A64"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.025}, {0.3, -0.025}, {0.32, -0.08}, {0.4, -0.08},
                                                    {0.36, -0.02}, {0.36, 0.02}, {0.4, 0.08}, {0.32, 0.08},
                                                    {0.3, 0.025}, {0.0, 0.025}},
                                                "#B0BEC5", 0.014, "#546E7A"))
                  .Done());
  // A rock star: gold jacket, sunglasses, a quiff and a microphone.
  v.push_back(add(36, "Shazam", "Encore")
                  .Torso("#FFB300").Arms("#FFB300").Legs("#212121").Head(kSkinLight).Gloves(kSkinLight)
                  .Boots("#D32F2F", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.2, 0.3}, {0.26, 0.38}, {0.1, 0.4}, {-0.08, 0.4}, {-0.18, 0.3},
                                          {-0.16, 0.22}},
                                      "#212121"))
                  .Put("face", Polygon(kHeroU, {{0.04, 0.24}, {0.19, 0.245}, {0.17, 0.2}, {0.06, 0.2}}, "#111111"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.0, 0.42}, {0.075, 0.42}, {0.04, 0.3}}, "#FAFAFA"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.0, -0.02}, {0.16, -0.02}, {0.2, -0.05}, {0.26, -0.04},
                                                    {0.26, 0.04}, {0.2, 0.05}, {0.16, 0.02}, {0.0, 0.02}},
                                                "#424242", 0.012, "#BDBDBD"))
                  .Done());
  // A ninja: charcoal wraps, a red sash and a blade on the back.
  v.push_back(add(37, "Batman", "Kage")
                  .Suit("#37393F").Head("#37393F").Gloves("#2A2C31").Boots("#2A2C31", 0.22)
                  .Put("face", Polygon(kHeroU, {{0.04, 0.25}, {0.19, 0.255}, {0.185, 0.2}, {0.04, 0.21}}, kSkinWarm))
                  .Put("eye", HeroDot(kEye, 0.02, "#111111"))
                  .Put("hatDeco", Polygon(kHeroU, {{-0.15, 0.24}, {-0.36, 0.3}, {-0.34, 0.24}, {-0.38, 0.14},
                                              {-0.15, 0.2}},
                                          "#37393F"))
                  .Put("belt", Belt("#C62828", 0.1))
                  .Put("cape", Polygon(kHeroD, {{-0.08, 0.12}, {-0.05, 0.16}, {-0.2, -0.5}, {-0.24, -0.48}}, "#9E9E9E",
                                       0.012, "#424242"))
                  .Done());
  // A little red imp with horns, a tail and a pitchfork.
  v.push_back(add(38, "Satan", "Impish")
                  .Suit("#E65100").Head("#EF6C00").Gloves("#BF360C").Boots("#4E342E", 0.3)
                  .Put("hat", Polygon(kHeroU, {{0.1, 0.33}, {0.16, 0.46}, {0.04, 0.35}, {-0.06, 0.35}, {-0.14, 0.46},
                                          {-0.12, 0.32}},
                                      "#FFF3E0"))
                  .Put("eye", HeroDot(kEye, 0.022, "#FFEB3B"))
                  .Put("mouth", Line(kHeroU, {{0.08, 0.12}, {0.13, 0.1}, {0.18, 0.13}}, 0.018, "#4E342E"))
                  .Put("tail", Line(kHeroB, {{-0.04, 0.0}, {-0.2, -0.1}, {-0.32, 0.02}, {-0.36, 0.0}}, 0.025, "#E65100"))
                  .Put("handFrontItem", Line(kHeroB, {{0.03, -0.4}, {0.03, 0.45}, {-0.04, 0.45}, {-0.04, 0.55},
                                                 {-0.04, 0.45}, {0.1, 0.45}, {0.1, 0.55}, {0.1, 0.45},
                                                 {0.03, 0.45}, {0.03, 0.56}},
                                             0.022, "#5D4037"))
                  .Done());
  // An archer of the greenwood: hood, leather quiver and a longbow.
  v.push_back(add(39, "Ashe", "Fletch")
                  .Torso("#33691E").Arms("#558B2F").Legs("#5D4037").Head(kSkinLight).Gloves("#6D4C41")
                  .Boots("#6D4C41", 0.2)
                  .Put("hat", Polygon(kHeroU, {{0.19, 0.24}, {0.14, 0.34}, {-0.02, 0.4}, {-0.3, 0.3}, {-0.2, 0.2},
                                          {-0.14, 0.06}, {-0.1, 0.24}},
                                      "#33691E"))
                  .Put("cape", Polygon(kHeroD, {{-0.08, 0.1}, {-0.04, 0.14}, {-0.18, -0.34}, {-0.26, -0.3}}, "#8D6E63",
                                       0.012, "#4E342E"))
                  .Put("eye", HeroDot(kEye, 0.02, "#33691E"))
                  .Put("handBackItem", Line(kHeroB, {{0.0, -0.4}, {0.14, -0.2}, {0.18, 0.0}, {0.14, 0.2}, {0.0, 0.4}},
                                            0.03, "#8D6E63"))
                  .Done());
  // A monk: saffron robe, shaved head, a string of prayer beads.
  v.push_back(add(40, "Gohan", "Brother Ode")
                  .Torso("#F9A825", 0.17).Arms("#F9A825").UpperArms(kSkinTan).Legs("#F9A825", 0.12).Head(kSkinTan)
                  .Boots("#6D4C41", 0.3)
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.42}, {-0.07, 0.14}}, 0.04, "#E65100"))
                  .Put("belt", Belt("#E65100"))
                  .Put("eye", Line(kHeroU, {{0.07, 0.215}, {0.12, 0.215}}, 0.015, "#3E2723"))
                  .Put("handFrontItem", Ring(kHeroB, {0.08, 0.0}, 0.08, 0.02, "#5D4037"))
                  .Done());
  // A beekeeper: white suit, a veiled hat, a smoker.
  v.push_back(add(41, "Pokemon", "Honey")
                  .Suit("#FFFDE7").Gloves("#FFCA28").Boots("#FFCA28", 0.24)
                  .Put("hat", Polygon(kHeroU, {{0.28, 0.3}, {0.12, 0.32}, {0.1, 0.42}, {-0.1, 0.42}, {-0.12, 0.32},
                                          {-0.28, 0.3}},
                                      "#FFF8E1", 0.014, "#BCAAA4"))
                  .Put("face", Polygon(kHeroU, {{0.2, 0.3}, {0.19, 0.08}, {-0.19, 0.08}, {-0.2, 0.3}}, "#37474F80"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("torsoDeco", Polygon(kHeroU, {{0.0, 0.22}, {0.06, 0.26}, {0.06, 0.32}, {0.0, 0.36}, {-0.05, 0.32},
                                                {-0.05, 0.26}},
                                            "#FFCA28", 0.01, "#5D4037"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.02, -0.07}, {0.2, -0.07}, {0.24, 0.0}, {0.2, 0.07},
                                                    {0.02, 0.07}},
                                                "#B0BEC5", 0.012, "#546E7A"))
                  .Done());
  // A snowman come to life: coal buttons, a carrot nose, a battered hat.
  v.push_back(add(42, "Cadic", "Flurry")
                  .Torso("#FAFAFA", 0.2).Arms("#6D4C41", 0.05).Legs("#FAFAFA", 0.14).Head("#FAFAFA", 0.18)
                  .Put("hat", TopHat("#263238", 0.16))
                  .Put("mouth", Polygon(kHeroU, {{0.15, 0.2}, {0.32, 0.17}, {0.15, 0.15}}, "#FF7043"))
                  .Put("eye", HeroDot(kEye, 0.022, "#212121"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.3}, {0.07, 0.3}, {0.07, 0.2}, {0.07, 0.2}, {0.07, 0.1},
                                             {0.07, 0.1}},
                                         0.04, "#212121"))
                  .Put("cape", Scarf("#43A047", 0.18))
                  .Done());
  // A trapeze acrobat: teal and gold leotard, a ribbon wand.
  v.push_back(add(43, "HaleyQuin", "Twirl")
                  .Torso("#00897B").Arms(kSkinLight).Legs("#00897B").Head(kSkinLight).Boots("#FFC107", 0.24)
                  .Put("hairBack", Polygon(kHeroU, {{-0.08, 0.33}, {-0.24, 0.36}, {-0.3, 0.24}, {-0.18, 0.22}}, "#FFB74D"))
                  .Put("hat", Cap(40, 190, "#FFB74D"))
                  .Put("torsoDeco", Emblem(Star({0.04, 0.28}, 0.06, 0.025), "#FFC107", 0.008, "#00695C"))
                  .Put("eye", HeroDot(kEye, 0.02, "#4E342E"))
                  .Put("handFrontItem", Line(kHeroB, {{0.0, 0.0}, {0.26, 0.0}, {0.4, 0.1}, {0.5, -0.04}, {0.62, 0.08}},
                                             0.025, "#E91E63"))
                  .Done());
  // A samurai in lacquered armour: crested helmet, shoulder plates, a katana.
  v.push_back(add(44, "Sasuke", "Ronan")
                  .Torso("#8E2A2A", 0.16).Arms("#212121").Legs("#3E2723").Head(kSkinWarm).Gloves("#8E2A2A")
                  .Boots("#212121", 0.22)
                  .Put("hat", Helmet("#212121", "#8E2A2A", 10, 220))
                  .Put("hatDeco", Polygon(kHeroU, {{0.04, 0.36}, {0.18, 0.52}, {0.06, 0.4}, {-0.06, 0.4}, {-0.18, 0.52},
                                              {-0.04, 0.36}},
                                          "#FFC107"))
                  .Put("torsoDeco", Line(kHeroU, {{-0.06, 0.14}, {0.075, 0.14}, {-0.06, 0.22}, {0.075, 0.22}, {-0.06, 0.3},
                                             {0.075, 0.3}},
                                         0.015, "#D4A017", false))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Blade(0.55, 0.025, "#ECEFF1", "#455A64"))
                  .Done());
  // A shieldmaiden: winged helm, long braid, round wooden shield.
  v.push_back(add(45, "WonderWomen", "Sigrun")
                  .Torso("#6D4C41").Arms(kSkinLight).Legs("#455A64").Head(kSkinLight).Gloves("#8D6E63")
                  .Boots("#8D6E63", 0.2)
                  .Put("hat", Helmet("#B0BEC5", "#607D8B", 20, 200))
                  .Put("hatDeco", Polygon(kHeroU, {{-0.1, 0.34}, {-0.2, 0.5}, {-0.24, 0.46}, {-0.28, 0.5}, {-0.2, 0.32}},
                                          "#FAFAFA", 0.01, "#9E9E9E"))
                  .Put("hairBack", Line(kHeroU, {{-0.12, 0.3}, {-0.2, 0.15}, {-0.22, -0.05}, {-0.2, -0.2}}, 0.06,
                                        "#FFCC80"))
                  .Put("eye", HeroDot(kEye, 0.02, "#1565C0"))
                  .Put("handBackItem", Circle(kHeroB, {0.03, 0.02}, 0.2, "#8D6E63", 0.05, "#546E7A"))
                  .Put("belt", Belt("#FFC107"))
                  .Done());
  // A wanderer: conical straw hat, ochre travelling clothes, a walking staff.
  v.push_back(add(46, "Yasuo", "Drifter")
                  .Torso("#A1887F").Arms("#A1887F").Legs("#6D4C41").Head(kSkinTan).Boots("#4E342E", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.3, 0.3}, {0.0, 0.46}, {-0.3, 0.3}, {0.0, 0.33}}, "#E6C66E", 0.012,
                                      "#8D6E00"))
                  .Put("cape", Scarf("#4E342E", 0.1))
                  .Put("belt", Belt("#3E2723"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Put("handFrontItem", Staff(0.95, "#8D6E63"))
                  .Done());
  // A painter: beret, paint-spattered smock, palette and brush.
  v.push_back(add(47, "Jinx", "Dabble")
                  .Torso("#ECEFF1", 0.15).Arms("#ECEFF1").Legs("#5D4037").Head(kSkinLight).Boots("#3E2723", 0.26)
                  .Put("hat", Polygon(kHeroU, {{0.18, 0.3}, {0.1, 0.38}, {-0.08, 0.4}, {-0.24, 0.34}, {-0.16, 0.29}},
                                      "#C62828"))
                  .Put("torsoDeco", Line(kHeroU, {{0.02, 0.3}, {0.02, 0.3}, {-0.03, 0.18}, {-0.03, 0.18}, {0.05, 0.1},
                                             {0.05, 0.1}},
                                         0.04, "#1E88E5"))
                  .Put("belt", HeroDot({0.05, 0.36}, 0.025, "#43A047"))
                  .Put("eye", HeroDot(kEye, 0.02, "#4E342E"))
                  .Put("handBackItem", Polygon(kHeroB, {{0.0, -0.14}, {0.18, -0.12}, {0.22, 0.04}, {0.1, 0.14},
                                                   {0.06, 0.04}, {-0.04, 0.02}},
                                               "#D7B98E", 0.012, "#8D6E63"))
                  .Put("handFrontItem", Line(kHeroB, {{0.0, 0.0}, {0.26, 0.0}}, 0.02, "#5D4037"))
                  .Done());
  // An old sage: midnight robe with stars, a long beard and a glowing orb.
  v.push_back(add(48, "MasterJi", "Old Meru")
                  .Torso("#283593", 0.16).Arms("#283593").Legs("#1A237E").Head(kSkinLight).Boots("#1A237E", 0.3)
                  .Put("mouth", Beard("#FAFAFA", 0.3))
                  .Put("hat", Cap(60, 170, "#FAFAFA", kHeadRadius + 0.005))
                  .Put("torsoDeco", Emblem(Star({0.0, 0.2}, 0.05, 0.02), "#FFF176", 0.0))
                  .Put("eye", Line(kHeroU, {{0.07, 0.23}, {0.12, 0.225}}, 0.015, "#212121"))
                  .Put("handFrontItem", Orb({0.1, 0.0}, 0.08, "#B388FF", "#EDE7F6"))
                  .Done());
  // A bike courier: yellow jersey, helmet, messenger bag.
  v.push_back(add(49, "Akali", "Zip")
                  .Torso("#FFEB3B").Arms("#FFEB3B").UpperArms("#FFEB3B").Forearms(kSkinDeep).Legs("#212121")
                  .Head(kSkinDeep).Boots("#00BCD4", 0.3)
                  .Put("hat", Polygon(kHeroU, {{0.2, 0.26}, {0.16, 0.36}, {0.0, 0.42}, {-0.18, 0.36}, {-0.26, 0.24}}, "#00BCD4",
                                      0.012, "#006064"))
                  .Put("torsoDeco", Line(kHeroU, {{0.07, 0.42}, {-0.06, 0.1}}, 0.03, "#212121"))
                  .Put("belt", Polygon(kHeroU, {{-0.22, 0.04}, {-0.06, 0.04}, {-0.06, 0.2}, {-0.22, 0.2}}, "#37474F", 0.012,
                                       "#212121"))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Done());
  // A young monarch: small crown, violet cape trimmed in white, a sceptre.
  v.push_back(add(50, "Lux", "Regina")
                  .Torso("#7B1FA2").Arms(kSkinLight).Legs("#4A148C").Head(kSkinLight).Boots("#FFC107", 0.26)
                  .Put("hairBack", LongHair("#3E2723", 0.3))
                  .Put("hat", Polygon(kHeroU, {{0.1, 0.33}, {0.12, 0.45}, {0.06, 0.4}, {0.0, 0.47}, {-0.06, 0.4},
                                          {-0.12, 0.45}, {-0.1, 0.33}},
                                      "#FFC107", 0.01, "#B28704"))
                  .Put("cape", Cape("#8E24AA", 0.75, 0.3, "#FAFAFA"))
                  .Put("eye", HeroDot(kEye, 0.02, "#4E342E"))
                  .Put("handFrontItem", Polygon(kHeroB, {{0.02, -0.25}, {0.05, -0.25}, {0.05, 0.3}, {0.1, 0.36},
                                                    {0.035, 0.42}, {-0.03, 0.36}, {0.02, 0.3}},
                                                "#FFC107", 0.01, "#B28704"))
                  .Done());
  // A travelling bard: feathered cap, green tunic, a lute.
  v.push_back(add(51, "Sona", "Lyra")
                  .Torso("#2E7D32").Arms("#A5D6A7").Legs("#795548").Head(kSkinLight).Boots("#5D4037", 0.24)
                  .Put("hat", Polygon(kHeroU, {{0.22, 0.28}, {0.12, 0.38}, {-0.06, 0.38}, {-0.2, 0.3}}, "#C62828"))
                  .Put("hatDeco", Line(kHeroU, {{-0.06, 0.36}, {-0.2, 0.5}, {-0.28, 0.52}}, 0.025, "#FFF176"))
                  .Put("belt", Belt("#5D4037"))
                  .Put("eye", HeroDot(kEye, 0.02, "#2E7D32"))
                  .Put("handFrontItem", Polygon(kHeroB, {{-0.02, -0.1}, {0.14, -0.12}, {0.2, 0.0}, {0.14, 0.12},
                                                    {-0.02, 0.1}, {0.02, 0.02}, {0.3, 0.02}, {0.3, -0.02},
                                                    {0.02, -0.02}},
                                                "#D7A86E", 0.012, "#6D4C41"))
                  .Done());
  // A boxer: red gloves, blue satin shorts, a towel round the neck.
  v.push_back(add(52, "LeeSin", "Rocco")
                  .Torso(kSkinTan).Arms(kSkinTan).Thighs("#1565C0").Shins(kSkinTan).Head(kSkinTan)
                  .Gloves("#D32F2F", 0.12).Boots("#FAFAFA", 0.28)
                  .Put("handFrontItem", Circle(kHeroB, {0.04, 0.0}, 0.075, "#D32F2F", 0.012, "#7F0000"))
                  .Put("handBackItem", Circle(kHeroB, {0.04, 0.0}, 0.075, "#D32F2F", 0.012, "#7F0000"))
                  .Put("cape", Scarf("#FAFAFA", 0.05))
                  .Put("belt", Belt("#FAFAFA", 0.0))
                  .Put("hat", Cap(60, 170, "#212121", kHeadRadius + 0.005))
                  .Put("eye", HeroDot(kEye, 0.02, "#212121"))
                  .Done());
  // A pirate: tricorne, red coat, an eye patch and a cutlass.
  v.push_back(add(53, "Missfortune", "Salt")
                  .Torso("#B71C1C").Arms("#B71C1C").Legs("#ECEFF1").Head(kSkinWarm).Boots("#212121", 0.2)
                  .Put("hat", Polygon(kHeroU, {{0.24, 0.28}, {0.14, 0.34}, {0.0, 0.44}, {-0.14, 0.34}, {-0.24, 0.28},
                                          {0.0, 0.34}},
                                      "#212121", 0.014, "#FFC107"))
                  .Put("face", Line(kHeroU, {{-0.12, 0.32}, {0.09, 0.23}, {0.09, 0.23}}, 0.02, "#212121"))
                  .Put("eye", HeroDot(kEye, 0.035, "#212121"))
                  .Put("belt", Belt("#3E2723"))
                  .Put("mouth", Beard("#3E2723", 0.1))
                  .Put("handFrontItem", Polygon(kHeroB, {{-0.03, -0.04}, {0.06, -0.04}, {0.06, -0.025}, {0.4, -0.035},
                                                    {0.46, 0.02}, {0.06, 0.025}, {0.06, 0.04}, {-0.03, 0.04}},
                                                "#CFD8DC", 0.012, "#607D8B"))
                  .Done());
  // Holds 53 finished skins, from "Skin3" to "Skin55". The two default looks are not among them;
  // Skins() adds those.
  return v;
}

}  // namespace

// Builds the list from scratch on every call, so callers get their own copy and should keep it if
// they need it more than once. Position and name are tied together: the entry at index i is "Skin"
// followed by i + 1.
std::vector<HeroSkin> Skins() {
  // The order of the pushes below is the order of the result. "Skin1" has an empty slots object,
  // so nothing is drawn over the default skin. "Skin2" goes through Look like a hero, but colours
  // just the body and has no accessories.
  std::vector<HeroSkin> all;
  // The default figure as it is: white, so the game's tints colour it.
  all.push_back({"Skin1", "Default", "Default", Json::object()});
  // The default figure in orange. The game also tints it orange, so the body
  // is a light orange: orange untinted, and a full orange under the tint.
  all.push_back(Look("Skin2", "Default", "Default").Suit("#FFCB8E").Done());
  // The temporary list stays alive for the whole loop, and its entries are moved out one by one,
  // which spares copying each hero's tree of slots. The moved-from entries go away with the list.
  for (HeroSkin& h : HeroLooks()) all.push_back(std::move(h));
  // Compares the name at each position with the one that belongs there, so a swapped, skipped or
  // repeated hero number stops the build instead of dressing players in the wrong skin. If heroes
  // 7 and 8 changed places, index 8 would hold "Skin10" where "Skin9" is expected, and the error
  // would name "Skin10". The check looks at names and positions, not at how many skins there are.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].skin != "Skin" + std::to_string(i + 1))
      throw std::runtime_error("skins out of order at " + all[i].skin);
  // Reached once the numbering has held from first to last, so callers may count on the order. The
  // skin gallery does, and fills its cells straight from this list.
  return all;
}

}  // namespace figure
