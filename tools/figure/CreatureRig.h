// CreatureRig: the little rig the pets and the level creatures are drawn
// with. A Creature is one skin of a shared skeleton file: bones and slots of
// its own (named "<Folder>.<part>"), vector drawings, and named animations
// of bone keys. The helpers draw the common parts (ovals, legs, eyes) and the
// common motions (a swing there and back, a bob, a trot, a bird's step).
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "JsonText.h"
#include "Shapes.h"

namespace figure::rig {

inline constexpr Frame B = Frame::Bone;
inline constexpr const char* kInkPet = "#2A2320";

struct PetBone {
  std::string name, parent;
  V2 at;
};

// One key of a bone timeline: time and a value (degrees) or an offset.
struct Key {
  double t, a, b = 0;
};

class Creature {
 public:
  static constexpr const char* kAction = "Action";
  static constexpr const char* kIdle = "Idle";

  Creature(std::string folder, std::string skin) : _folder(std::move(folder)), _skin(std::move(skin)) {}

  const std::string& folder() const { return _folder; }
  const std::string& skin() const { return _skin; }

  // A bone of this creature; "" parent means the skeleton's root.
  Creature& Bone(const std::string& name, const std::string& parent, V2 at) {
    _bones.push_back({Name(name), parent.empty() ? "root" : Name(parent), at});
    return *this;
  }
  // A slot on one of the creature's bones, drawn in the order of the calls.
  Creature& Draw(const std::string& slot, const std::string& bone, Json attachment) {
    _slots.push_back({Name(slot), Name(bone), std::move(attachment)});
    return *this;
  }
  // An animation of `seconds`; its keys are added under its name.
  Creature& Animation(const std::string& anim, double seconds) {
    _anims[anim].duration = seconds;
    return *this;
  }
  Creature& RotateIn(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    return Timeline(anim, bone, "rotate", std::move(keys));
  }
  Creature& MoveIn(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    return Timeline(anim, bone, "translate", std::move(keys));
  }
  Creature& ScaleIn(const std::string& anim, const std::string& bone, std::vector<Key> keys) {
    return Timeline(anim, bone, "scale", std::move(keys));
  }
  // The pets' pair of animations: "Action" (true) and "Idle" (false).
  Creature& Durations(double action, double idle) { return Animation(kAction, action).Animation(kIdle, idle); }
  Creature& Rotate(bool action, const std::string& bone, std::vector<Key> keys) {
    return RotateIn(action ? kAction : kIdle, bone, std::move(keys));
  }
  Creature& Move(bool action, const std::string& bone, std::vector<Key> keys) {
    return MoveIn(action ? kAction : kIdle, bone, std::move(keys));
  }
  Creature& Scale(bool action, const std::string& bone, std::vector<Key> keys) {
    return ScaleIn(action ? kAction : kIdle, bone, std::move(keys));
  }

  Json BonesJson() const {
    Json arr = Json::array();
    for (const PetBone& b : _bones) {
      Json j = {{"name", b.name}, {"parent", b.parent}};
      if (b.at.x != 0) j["x"] = Round(b.at.x, 3);
      if (b.at.y != 0) j["y"] = Round(b.at.y, 3);
      arr.push_back(j);
    }
    return arr;
  }
  Json SlotsJson() const {
    Json arr = Json::array();
    for (const SlotDraw& s : _slots) arr.push_back({{"name", s.slot}, {"bone", s.bone}, {"attachment", "art"}});
    return arr;
  }
  Json SkinJson() const {
    Json skin = Json::object();
    for (const SlotDraw& s : _slots) skin[s.slot]["art"] = s.art;
    return skin;
  }
  Json AnimationJson(const std::string& anim) const {
    auto it = _anims.find(anim);
    if (it == _anims.end() || it->second.duration <= 0) throw std::runtime_error(_folder + ": no duration");
    return {{"duration", it->second.duration}, {"bones", it->second.bones}};
  }
  Json AnimationJson(bool action) const { return AnimationJson(std::string(action ? kAction : kIdle)); }
  // Names of the animations, in name order.
  std::vector<std::string> AnimationNames() const {
    std::vector<std::string> out;
    for (const auto& [name, a] : _anims) out.push_back(name);
    return out;
  }

 private:
  struct SlotDraw {
    std::string slot, bone;
    Json art;
  };
  struct Anim {
    double duration = 0;
    Json bones = Json::object();
  };
  std::string Name(const std::string& part) const { return _folder + "." + part; }
  Creature& Timeline(const std::string& anim, const std::string& bone, const char* kind, std::vector<Key> keys) {
    Json arr = Json::array();
    Anim& a = _anims[anim];
    for (const Key& k : keys) {
      if (a.duration > 0 && k.t > a.duration + 1e-9)
        throw std::runtime_error(_folder + ": a key of " + bone + " lies beyond its animation");
      Json j = {{"time", Round(k.t, 3)}};
      if (std::string(kind) == "rotate") j["value"] = Round(k.a, 2);
      else {
        j["x"] = Round(k.a, 3);
        j["y"] = Round(k.b, 3);
      }
      j["curve"] = "InOutSine";
      arr.push_back(j);
    }
    a.bones[Name(bone)][kind] = arr;
    return *this;
  }

  std::string _folder, _skin;
  std::vector<PetBone> _bones;
  std::vector<SlotDraw> _slots;
  std::map<std::string, Anim> _anims;
};

inline Json Oval(V2 c, double rx, double ry, const std::string& color, double outline = 0.018,
                const std::string& edge = kInkPet) {
  return Polygon(B, Ellipse(c, rx, ry, 20), color, outline, edge);
}
inline Json Leg(double length, double width, const std::string& color) {
  return Line(B, {{0, 0}, {0, -length}}, width, color);
}
inline Json Dot(V2 at, double r, const std::string& c = kInkPet) { return Circle(B, at, r, c); }
inline Json Tri(V2 a, V2 b, V2 c, const std::string& color) { return Polygon(B, {a, b, c}, color, 0.014, kInkPet); }

// A swing of `amp` degrees about `mid`, there and back over `d` seconds,
// starting at `phase` (0 or 1: which way it starts).
inline std::vector<Key> Swing(double d, double amp, int phase = 0, double mid = 0) {
  const double s = phase ? -1 : 1;
  return {{0, mid + s * amp}, {d / 2, mid - s * amp}, {d, mid + s * amp}};
}
inline std::vector<Key> Bob(double d, double dy, double base = 0) {
  return {{0, 0, base}, {d / 2, 0, base + dy}, {d, 0, base}};
}

// A four-legged trotter: body at `hip` height, legs of `leg` length. The
// diagonal pairs swing together.
inline void Quadruped(Creature& c, double hip, double halfLength, double leg, double legWidth, const std::string& far,
                      double trot) {
  c.Bone("body", "", {0, hip})
      .Bone("legBF", "body", {-halfLength * 0.62, -0.02})
      .Bone("legFF", "body", {halfLength * 0.5, -0.02})
      .Bone("legBN", "body", {-halfLength * 0.5, -0.03})
      .Bone("legFN", "body", {halfLength * 0.62, -0.03});
  c.Draw("legBF", "legBF", Leg(leg, legWidth, far)).Draw("legFF", "legFF", Leg(leg, legWidth, far));
  c.Rotate(true, "legFN", Swing(trot, 28, 0))
      .Rotate(true, "legBF", Swing(trot, 28, 0))
      .Rotate(true, "legFF", Swing(trot, 28, 1))
      .Rotate(true, "legBN", Swing(trot, 28, 1))
      .Move(true, "body", {{0, 0, 0}, {trot / 4, 0, 0.03}, {trot / 2, 0, 0}, {trot * 0.75, 0, 0.03}, {trot, 0, 0}});
}
inline void NearLegs(Creature& c, double leg, double legWidth, const std::string& near) {
  c.Draw("legBN", "legBN", Leg(leg, legWidth, near)).Draw("legFN", "legFN", Leg(leg, legWidth, near));
}

// A bird on two legs: the near leg is drawn in front of the body.
inline void Biped(Creature& c, double hip, double leg, const std::string& legColor, double step) {
  c.Bone("body", "", {0, hip}).Bone("legF", "body", {0.02, -0.08}).Bone("legN", "body", {-0.02, -0.09});
  c.Draw("legF", "legF", Line(B, {{0, 0}, {0, -leg}, {0.06, -leg}}, 0.035, legColor));
  c.Rotate(true, "legN", Swing(step, 30, 0)).Rotate(true, "legF", Swing(step, 30, 1));
}

}  // namespace figure::rig
