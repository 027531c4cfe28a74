// Two scenes for looking at the figure: every skin side by side with its
// hero's name, and every animation playing at once, each in its own cell with
// the bit of level it expects (a ledge, a wall, bars, a crate...).
#include <cmath>
#include <stdexcept>

#include "Figure.h"

namespace figure {

namespace {

// Builds the three gallery scenes as JSON object trees: a grid of skins, a grid of animations and
// two rows of pets. Small helpers wrap a component or a list of children into a named, placed
// object, and the scene functions set these out in cells whose origin is the figure's feet. The
// cells are filled from Skins(), the three animation lists and PetFolders(), so an entry added
// there gets a cell without any change here. Empty component and child lists are left out of the
// object instead of being written as empty arrays.
Json Object(const std::string& name, V2 at, Json components = Json::array(), Json children = Json::array()) {
  Json o = Json::object();
  o["name"] = name;
  o["transform"] = {{"position", {Round(at.x, 3), Round(at.y, 3)}}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

// The bottom colour is written twice, as the plain background and as the lower end of the
// gradient, so the two agree.
Json Camera(V2 at, double size, const std::string& top, const std::string& bottom) {
  Json cam = Object("Main Camera", at,
                    Json::array({{{"type", "Camera"},
                                  {"fields",
                                   {{"orthographicSize", size},
                                    {"backgroundColor", bottom},
                                    {"useGradient", true},
                                    {"backgroundTop", top},
                                    {"backgroundBottom", bottom}}}}}));
  // Object() writes two coordinates. The camera also needs a depth, so its position is replaced
  // whole, with -10 as the third number.
  cam["transform"]["position"] = {Round(at.x, 3), Round(at.y, 3), -10};
  return cam;
}

// The order of 20 is above the -10 that Box() uses by default, which keeps text in front of props
// and ground.
Json Label(const std::string& text, V2 at, double size, V2 box, const std::string& color = "#FFFFFF") {
  return Object("Label", at,
                Json::array({{{"type", "TextMesh"},
                              {"fields",
                               {{"text", text},
                                {"fontSize", size},
                                {"color", color},
                                {"alignment", "MiddleCenter"},
                                {"boxSize", {box.x, box.y}},
                                {"orderInLayer", 20}}}}}));
}

Json Box(const std::string& name, V2 center, V2 size, const std::string& color, int order = -10) {
  return Object(name, center,
                Json::array({{{"type", "SpriteRenderer"},
                              {"fields",
                               {{"shape", "Box"},
                                {"size", {Round(size.x, 3), Round(size.y, 3)}},
                                {"fillColor", color},
                                {"orderInLayer", order}}}}}));
}

// An empty skin or a null colour leaves its field out altogether instead of writing an empty
// value. The Rival and Prisoner cells use this to name no skin, and the animation gallery to set
// no tint.
Json Figure(V2 at, const std::string& skin, const std::string& animation, const Json& color) {
  Json fields = {{"skeletonData", kSkeletonPath}, {"animationName", animation}, {"loop", true}};
  if (!skin.empty()) fields["initialSkinName"] = skin;
  if (!color.is_null()) fields["color"] = color;
  return Object("Figure", at, Json::array({{{"type", "SkeletonAnimation"}, {"fields", fields}}}));
}

// Channels run from 0 to 1 and alpha is fixed at 1. Four decimals are enough for byte colours: 235
// / 255 is written as 0.9216.
Json Rgba(double r, double g, double b) { return Json::array({Round(r, 4), Round(g, 4), Round(b, 4), 1}); }

constexpr const char* kGalleryGround = "#2F3B46";
constexpr const char* kProp = "#8A6F4D";

}  // namespace

Json SkinGalleryScene() {
  constexpr int kColumns = 11;
  constexpr double kCellW = 2.2, kRowH = 2.75, kTopFeet = 6.0;
  Json objects = Json::array();
  objects.push_back(Camera({0, -0.2}, 9, "#7E93A8", "#3D4B59"));
  objects.push_back(Label("Skins: Skin1 to Skin55, and the tints the game puts on the default figure", {0, 8.3}, 0.42,
                          {30, 0.8}));

  // The name becomes the object's name, while the label is the text under the feet and may hold a
  // line break. A null colour means no tint.
  struct Cell {
    std::string name, skin, label;
    Json color;
  };
  std::vector<Cell> cells;
  // The first two skins are both shown as "Default", so the second gets its own wording to tell
  // the cells apart.
  for (const HeroSkin& h : Skins()) {
    std::string who = h.shown;
    if (h.skin == "Skin2") who = "Default, orange";
    cells.push_back({h.skin + " " + h.hero, h.skin, who + "\n" + h.skin, nullptr});
  }
  // The tints of the game, on the figures that wear them.
  const double y = 235.0 / 255, c1 = 37.0 / 255, c2 = 193.0 / 255, yb = 4.0 / 255;
  cells.push_back({"Tint green", "Skin1", "Default, green\nSkin1", Rgba(0, 1, 0)});
  cells.push_back({"Tint yellow", "Skin1", "Default, yellow\nSkin1", Rgba(1, y, yb)});
  cells.push_back({"Tint cyan", "Skin1", "Default, cyan\nSkin1", Rgba(c1, c2, 1)});
  cells.push_back({"Tint red", "Skin1", "Default, red\nSkin1", Rgba(1, 0, 0)});
  cells.push_back({"Tint orange", "Skin2", "Default, orange\nSkin2 tinted", Rgba(1, 0.394, 0)});
  cells.push_back({"Tint menu orange", "Skin1", "Menu orange\nSkin1", Rgba(1, 0.394, 0)});
  cells.push_back({"Rival", "", "Rival\ndefault, purple", Rgba(0.9, 0, 1)});
  cells.push_back({"Prisoner", "", "Prisoner\ndefault, purple", Rgba(0.5, 0, 1)});

  // Rounds up so that a part-filled last row still gets its ground: 55 skins and 8 tints make 63
  // cells, and (63 + 10) / 11 gives 6 rows.
  const int rows = int(cells.size() + kColumns - 1) / kColumns;
  // The strip is 0.06 high and centred 0.03 below the row's feet, so its top edge lies exactly
  // where the figures stand.
  for (int r = 0; r < rows; ++r)
    objects.push_back(Box("Ground " + std::to_string(r + 1), {0, kTopFeet - r * kRowH - 0.03},
                          {kColumns * kCellW + 0.4, 0.06}, kGalleryGround));
  for (size_t i = 0; i < cells.size(); ++i) {
    const int row = int(i) / kColumns, col = int(i) % kColumns;
    // Columns are centred on x = 0. With 11 columns, column 0 sits at (0 - 5) * 2.2 = -11 and
    // column 10 at 11.
    const V2 at{(col - (kColumns - 1) / 2.0) * kCellW, kTopFeet - row * kRowH};
    Json children = Json::array();
    children.push_back(Figure({0, 0}, cells[i].skin, "Idle1", cells[i].color));
    children.push_back(Label(cells[i].label, {0, -0.36}, 0.2, {2.1, 0.55}));
    objects.push_back(Object(cells[i].name, at, Json::array(), children));
  }
  return {{"name", "SkinGallery"}, {"objects", objects}};
}

Json AnimationGalleryScene() {
  constexpr int kColumns = 15;
  constexpr double kCellW = 2.55, kRowH = 4.0, kTopFeet = 8.0;
  Json objects = Json::array();
  objects.push_back(Camera({0, 0.7}, 11.2, "#8FA7BC", "#44566A"));
  objects.push_back(Label("Every animation of skeletons/stickman.json: runner, menu, band", {0, 11.3}, 0.5,
                          {36, 0.8}));

  std::vector<std::string> names;
  // The cells follow this order of groups, and the grid doesn't start a new row between them.
  for (auto group : {RunnerAnimations(), MenuAnimations(), BandAnimations()})
    for (const Anim& a : group) names.push_back(a.name());
  const int rows = int(names.size() + kColumns - 1) / kColumns;
  for (int r = 0; r < rows; ++r)
    objects.push_back(Box("Ground " + std::to_string(r + 1), {0, kTopFeet - r * kRowH - 0.03},
                          {kColumns * kCellW + 0.4, 0.06}, kGalleryGround));

  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const int row = int(i) / kColumns, col = int(i) % kColumns;
    const V2 cell{(col - (kColumns - 1) / 2.0) * kCellW, kTopFeet - row * kRowH};
    // A search from the end limited to position 0 is a prefix test. The first two prefixes include
    // the slash, while "Guitar" matches whatever starts with that word.
    const bool band = name.rfind("Piano/", 0) == 0 || name.rfind("Drum/", 0) == 0 || name.rfind("Guitar", 0) == 0;
    Json children = Json::array();
    // The level each move expects, in figure units from its feet.
    if (name == "Climb_up") children.push_back(Box("Ledge", {0.74, 0.59}, {0.76, 1.18}, kProp));
    // The wall's near face is at 0.6 - 0.28 = 0.32 in front of the feet, and it stands from the
    // ground up to 3.4. A box is placed by its centre, so half its size has to be taken off to
    // find an edge.
    if (name == "Climb_idle" || name == "Climb_ladder") children.push_back(Box("Wall", {0.6, 1.7}, {0.56, 3.4}, kProp));
    if (name == "Monkey_climb_idle" || name == "Monkey_climb")
      children.push_back(Box("Bar", {0, 1.93}, {2.3, 0.07}, kProp));
    if (name == "Hanging") children.push_back(Box("Handle", {0.06, 1.9}, {0.34, 0.08}, kProp));
    if (name == "Climb") children.push_back(Box("Candle top", {0.35, 1.76}, {1.1, 0.08}, kProp));
    if (name == "Push") children.push_back(Box("Crate", {0.93, 0.45}, {0.76, 0.9}, kProp));
    if (name == "Press_button") children.push_back(Box("Switch", {0.38, 0.03}, {0.3, 0.06}, "#D32F2F"));
    if (name == "Set_free") children.push_back(Box("Lock", {0.66, 1.0}, {0.16, 0.22}, "#F2C12E"));
    if (name == "Dutch") children.push_back(Box("Tunnel roof", {0, 1.15}, {2.4, 0.2}, kProp));
    // Band figures stand 0.35 left of the cell's centre; their label stays in the middle.
    children.push_back(Figure({band ? -0.35 : 0.0, 0}, "", name, nullptr));
    std::string label = name;
    // Breaks the label after the first slash, so the folder is on one line and the animation's own
    // name on the next.
    if (auto slash = label.find('/'); slash != std::string::npos) label.insert(slash + 1, "\n");
    children.push_back(Label(label, {0, -0.4}, 0.21, {2.45, 0.6}));
    // Object names are path parts, so the folders of an animation name are dashed.
    std::string objectName = name;
    for (char& ch : objectName)
      if (ch == '/') ch = '-';
    objects.push_back(Object(objectName, cell, Json::array(), children));
  }
  return {{"name", "AnimationGallery"}, {"objects", objects}};
}

Json PetGalleryScene() {
  constexpr double kCellW = 1.65, kRowH = 2.2;
  Json objects = Json::array();
  objects.push_back(Camera({0, 0.8}, 4.8, "#9CC3D9", "#4F6F80"));
  objects.push_back(Label("Pets: standing by (Idle) and following the runner (Action)", {0, 4.3}, 0.34, {20, 0.6}));
  const auto pets = PetFolders();
  for (int row = 0; row < 2; ++row)
    objects.push_back(Box("Ground " + std::to_string(row + 1), {0, 1.6 - row * kRowH - 0.03},
                          {pets.size() * kCellW + 0.4, 0.06}, kGalleryGround));
  for (size_t i = 0; i < pets.size(); ++i) {
    for (int row = 0; row < 2; ++row) {
      const std::string anim = pets[i].first + (row == 0 ? "/Idle" : "/Action");
      // The index becomes a double before the subtraction, so the left half gets negative
      // positions. With ten pets the first is at (0 - 4.5) * 1.65 = -7.425.
      const V2 at{(double(i) - (pets.size() - 1) / 2.0) * kCellW, 1.6 - row * kRowH};
      // The fields are written out here because Figure() is tied to the stickman's skeleton path.
      Json fields = {{"skeletonData", kPetSkeletonPath}, {"animationName", anim}, {"loop", true},
                     {"initialSkinName", pets[i].second}};
      Json children = Json::array();
      children.push_back(Object("Figure", {0, 0}, Json::array({{{"type", "SkeletonAnimation"}, {"fields", fields}}})));
      children.push_back(Label(anim, {0, -0.3}, 0.2, {1.6, 0.4}));
      std::string name = anim;
      for (char& ch : name)
        if (ch == '/') ch = '-';
      objects.push_back(Object(name, at, Json::array(), children));
    }
  }
  return {{"name", "PetGallery"}, {"objects", objects}};
}

}  // namespace figure
