#include "Anim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <tweeny/easing.h>

namespace figure {

namespace {

template <class E>
double Run(double t) {
  return E::template run<double>(t, 0.0, 1.0);
}

using TE = tweeny::easing;

// How closely the baked keys must follow the solved in-between poses.
constexpr double kAngleTolerance = 0.8;    // degrees
constexpr int kMaxBakeDepth = 6;

std::string TimeText(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  return buf;
}

struct Emitted {
  double time;
  Pose pose;
  Ease ease;     // toward the next key
  int segment;   // the body key it is, or follows
  bool baked;    // an in-between key
};

// The arms and legs, in the order of Body::arm and Body::leg: back arm, front
// arm, back leg, front leg.
using Limbs = std::array<bool, 4>;
constexpr const char* kLimbBones[4][2] = {{"upperArmBack", "lowerArmBack"},
                                           {"upperArmFront", "lowerArmFront"},
                                           {"thighBack", "shinBack"},
                                           {"thighFront", "shinFront"}};

int LimbOf(const std::string& bone) {
  for (int l = 0; l < 4; ++l)
    if (bone == kLimbBones[l][0] || bone == kLimbBones[l][1]) return l;
  return -1;
}

// Limbs that reach for a point at either end of a stretch.
Limbs Reaching(const Body& a, const Body& b) {
  Limbs r{};
  for (int s = 0; s < 2; ++s) {
    r[s] = a.arm[s].reach || b.arm[s].reach;
    r[2 + s] = a.leg[s].reach || b.leg[s].reach;
  }
  return r;
}

// How far the middle of a stretch strays from a straight line between its
// ends, for the bones of the reaching limbs; 1 = at the tolerance.
double Gap(const Pose& a, const Pose& b, const Pose& mid, const Limbs& limbs) {
  double worst = 0;
  for (int l = 0; l < 4; ++l) {
    if (!limbs[l]) continue;
    for (const char* bone : kLimbBones[l]) {
      const double ra = a.at(bone).rotate, rb = b.at(bone).rotate, rm = mid.at(bone).rotate;
      worst = std::max(worst, std::fabs(Wrap180(rm - (ra + Wrap180(rb - ra) * 0.5))) / kAngleTolerance);
    }
  }
  return worst;
}

// Splits [u0, u1] of the stretch from a to b until linear keys of the
// reaching limbs follow the solved poses; appends the inner keys in order.
void Bake(const Body& a, const Body& b, Ease ease, const Limbs& limbs, double t0, double t1, double u0,
          const Pose& p0, double u1, const Pose& p1, int depth, int segment, const std::string& where,
          std::vector<Emitted>& out) {
  const double um = (u0 + u1) * 0.5;
  const Pose pm = Solve(Mix(a, b, ApplyEase(ease, um), where), where, nullptr, false);
  if (depth >= kMaxBakeDepth || Gap(p0, p1, pm, limbs) <= 1.0) return;
  Bake(a, b, ease, limbs, t0, t1, u0, p0, um, pm, depth + 1, segment, where, out);
  out.push_back({t0 + (t1 - t0) * um, pm, Ease::Linear, segment, true});
  Bake(a, b, ease, limbs, t0, t1, um, pm, u1, p1, depth + 1, segment, where, out);
}

// One timeline: `names` are the key's value fields ("value", or "x" and "y").
// Keys that a straight line between their neighbours already gives (within
// `tolerance`) are left out, and a timeline that never changes keeps one key.
Json Channel(const std::vector<Emitted>& keys, const std::vector<std::string>& names,
             const std::vector<std::vector<double>>& values, int decimals, double tolerance) {
  const size_t n = keys.size();
  std::vector<bool> keep(n, true);
  bool constant = true;
  for (size_t i = 1; i < n; ++i)
    for (size_t c = 0; c < names.size(); ++c) constant &= std::fabs(values[i][c] - values[0][c]) <= tolerance;
  if (constant) {
    std::fill(keep.begin() + 1, keep.end(), false);
  } else {
    size_t anchor = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
      // Only inside straight stretches: an eased key shapes its own segment.
      bool straight = keys[anchor].ease == Ease::Linear && keys[i].ease == Ease::Linear;
      for (size_t d = anchor + 1; straight && d <= i; ++d) {
        const double w = (keys[d].time - keys[anchor].time) / (keys[i + 1].time - keys[anchor].time);
        for (size_t c = 0; c < names.size(); ++c) {
          const double line = values[anchor][c] + (values[i + 1][c] - values[anchor][c]) * w;
          straight &= std::fabs(values[d][c] - line) <= tolerance;
        }
      }
      if (straight) keep[i] = false;
      else anchor = i;
    }
  }
  Json arr = Json::array();
  for (size_t i = 0; i < n; ++i) {
    if (!keep[i]) continue;
    Json key = Json::object();
    key["time"] = Round(keys[i].time, 4);
    for (size_t c = 0; c < names.size(); ++c) key[names[c]] = Round(values[i][c], decimals);
    if (!constant && i + 1 < n && keys[i].ease != Ease::Linear) key["curve"] = EaseName(keys[i].ease);
    arr.push_back(key);
  }
  return arr;
}

// A bone's timelines. Bones of a limb that was baked in a stretch take its
// in-between keys there, straight from one to the next; every other bone keeps
// the body keys with their eases.
Json BoneTimelines(const std::vector<Emitted>& all, const std::vector<Limbs>& baked, const char* bone) {
  const int limb = LimbOf(bone);
  std::vector<Emitted> keys;
  for (const Emitted& k : all) {
    const bool bakedHere = limb >= 0 && baked[k.segment][limb];
    if (k.baked && !bakedHere) continue;
    keys.push_back(k);
    if (bakedHere) keys.back().ease = Ease::Linear;
  }
  Json out = Json::object();
  std::vector<std::vector<double>> rot, pos, scl;
  bool rotates = false, moves = false, scales = false;
  for (const Emitted& k : keys) {
    const BoneKey& v = k.pose.at(bone);
    // Each turn within half a turn of the one before, so it goes the way it was posed.
    double r = v.rotate;
    if (!rot.empty()) r = rot.back()[0] + Wrap180(r - rot.back()[0]);
    rot.push_back({r});
    pos.push_back({v.x, v.y});
    scl.push_back({v.sx, v.sy});
    rotates |= std::fabs(r) > 1e-4;
    moves |= std::fabs(v.x) > 1e-5 || std::fabs(v.y) > 1e-5;
    scales |= std::fabs(v.sx - 1) > 1e-5 || std::fabs(v.sy - 1) > 1e-5;
  }
  if (rotates) out["rotate"] = Channel(keys, {"value"}, rot, 2, 0.08);
  if (moves) out["translate"] = Channel(keys, {"x", "y"}, pos, 3, 0.0008);
  if (scales) out["scale"] = Channel(keys, {"x", "y"}, scl, 3, 0.0008);
  return out;
}

}  // namespace

const char* EaseName(Ease e) {
  switch (e) {
    case Ease::Linear: return "linear";
    case Ease::Stepped: return "stepped";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::OutElastic: return "OutElastic";
    case Ease::OutBounce: return "OutBounce";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InCirc: return "InCirc";
  }
  return "linear";
}

double ApplyEase(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear: return t;
    case Ease::Stepped: return t < 1.0 ? 0.0 : 1.0;
    case Ease::InQuad: return Run<TE::quadraticInEasing>(t);
    case Ease::OutQuad: return Run<TE::quadraticOutEasing>(t);
    case Ease::InOutQuad: return Run<TE::quadraticInOutEasing>(t);
    case Ease::InCubic: return Run<TE::cubicInEasing>(t);
    case Ease::OutCubic: return Run<TE::cubicOutEasing>(t);
    case Ease::InOutCubic: return Run<TE::cubicInOutEasing>(t);
    case Ease::InSine: return Run<TE::sinusoidalInEasing>(t);
    case Ease::OutSine: return Run<TE::sinusoidalOutEasing>(t);
    case Ease::InOutSine: return Run<TE::sinusoidalInOutEasing>(t);
    case Ease::InBack: return Run<TE::backInEasing>(t);
    case Ease::OutBack: return Run<TE::backOutEasing>(t);
    case Ease::InOutBack: return Run<TE::backInOutEasing>(t);
    case Ease::OutElastic: return Run<TE::elasticOutEasing>(t);
    case Ease::OutBounce: return Run<TE::bounceOutEasing>(t);
    case Ease::OutCirc: return Run<TE::circularOutEasing>(t);
    case Ease::InCirc: return Run<TE::circularInEasing>(t);
  }
  return t;
}

Anim::Anim(std::string name, double duration) : _name(std::move(name)), _duration(duration) {}

Anim& Anim::Key(double time, const Body& body, Ease ease) {
  _keys.push_back({time, body, ease});
  return *this;
}

Anim& Anim::Show(const std::string& slot, double time, const std::string& attachment) {
  _slots.push_back({slot, time, false, attachment, Ease::Linear});
  return *this;
}

Anim& Anim::Tint(const std::string& slot, double time, const std::string& color, Ease ease) {
  _slots.push_back({slot, time, true, color, ease});
  return *this;
}

Anim& Anim::Event(double time, const std::string& name, int value) {
  _events.push_back({time, name, value});
  return *this;
}

const Body& Anim::last() const {
  if (_keys.empty()) throw std::runtime_error(_name + ": no key yet");
  return _keys.back().body;
}

Json Anim::ToJson() const {
  if (_keys.empty()) throw std::runtime_error(_name + ": an animation needs at least one body key");
  std::vector<Emitted> emitted;
  std::vector<Limbs> baked(_keys.size(), Limbs{});
  for (size_t i = 0; i < _keys.size(); ++i) {
    const BodyKey& k = _keys[i];
    const int segment = static_cast<int>(i);
    const std::string where = _name + " at " + TimeText(k.time);
    if (k.time < 0 || k.time > _duration + 1e-9) throw std::runtime_error(where + ": key outside 0 to the duration");
    if (i > 0 && k.time <= _keys[i - 1].time) throw std::runtime_error(where + ": keys must go forward in time");
    const Pose pose = Solve(k.body, where);
    emitted.push_back({k.time, pose, k.ease, segment, false});
    if (i + 1 == _keys.size() || k.ease == Ease::Stepped) continue;
    const BodyKey& next = _keys[i + 1];
    const Limbs limbs = Reaching(k.body, next.body);
    if (std::none_of(limbs.begin(), limbs.end(), [](bool b) { return b; })) continue;
    std::vector<Emitted> inner;
    Bake(k.body, next.body, k.ease, limbs, k.time, next.time, 0, pose, 1, Solve(next.body, where), 0, segment, where,
         inner);
    if (!inner.empty()) {
      baked[i] = limbs;
      emitted.insert(emitted.end(), inner.begin(), inner.end());
    }
  }

  Json anim = Json::object();
  anim["duration"] = Round(_duration, 4);
  Json bones = Json::object();
  for (const char* bone : kPosedBones) {
    Json tl = BoneTimelines(emitted, baked, bone);
    if (!tl.empty()) bones[bone] = tl;
  }
  anim["bones"] = bones;

  if (!_slots.empty()) {
    Json slots = Json::object();
    std::vector<SlotKey> sorted = _slots;
    std::stable_sort(sorted.begin(), sorted.end(), [](const SlotKey& a, const SlotKey& b) { return a.time < b.time; });
    for (const SlotKey& k : sorted) {
      if (k.time < 0 || k.time > _duration + 1e-9)
        throw std::runtime_error(_name + ": slot key of " + k.slot + " outside 0 to the duration");
      Json& slot = slots[k.slot];
      Json key = Json::object();
      key["time"] = Round(k.time, 4);
      if (k.isColor) {
        key["color"] = k.value;
        if (k.ease != Ease::Linear) key["curve"] = EaseName(k.ease);
        slot["color"].push_back(key);
      } else {
        key["name"] = k.value.empty() ? Json(nullptr) : Json(k.value);
        slot["attachment"].push_back(key);
      }
    }
    anim["slots"] = slots;
  }
  if (!_events.empty()) {
    Json events = Json::array();
    for (const EventKey& e : _events) events.push_back({{"time", Round(e.time, 4)}, {"name", e.name}, {"int", e.value}});
    anim["events"] = events;
  }
  return anim;
}

}  // namespace figure
