#include "Anim.h"

#include <algorithm>
#include <cmath>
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
constexpr double kAngleTolerance = 0.5;    // degrees
constexpr double kOffsetTolerance = 0.003;  // units
constexpr int kMaxBakeDepth = 6;

std::string TimeText(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  return buf;
}

struct Emitted {
  double time;
  Pose pose;
  Ease ease;  // toward the next emitted key
};

bool Reaches(const Body& b) {
  for (int s = 0; s < 2; ++s)
    if (b.arm[s].reach || b.leg[s].reach) return true;
  return false;
}

double Gap(const Pose& a, const Pose& b, const Pose& mid) {
  double worst = 0;
  for (const char* bone : kPosedBones) {
    const BoneKey &ka = a.at(bone), &kb = b.at(bone), &km = mid.at(bone);
    const double rot = ka.rotate + Wrap180(kb.rotate - ka.rotate) * 0.5;
    worst = std::max(worst, std::fabs(Wrap180(km.rotate - rot)) / kAngleTolerance);
    worst = std::max(worst, std::fabs((ka.x + kb.x) * 0.5 - km.x) / kOffsetTolerance);
    worst = std::max(worst, std::fabs((ka.y + kb.y) * 0.5 - km.y) / kOffsetTolerance);
    worst = std::max(worst, std::fabs((ka.sx + kb.sx) * 0.5 - km.sx) / kOffsetTolerance);
    worst = std::max(worst, std::fabs((ka.sy + kb.sy) * 0.5 - km.sy) / kOffsetTolerance);
  }
  return worst;  // 1 = at the tolerance
}

// Splits [u0, u1] of the stretch from a to b until linear keys follow the
// solved poses; appends the inner keys in time order.
void Bake(const Body& a, const Body& b, Ease ease, double t0, double t1, double u0, const Pose& p0, double u1,
          const Pose& p1, int depth, const std::string& where, std::vector<Emitted>& out) {
  const double um = (u0 + u1) * 0.5;
  const Pose pm = Solve(Mix(a, b, ApplyEase(ease, um), where), where, nullptr, false);
  if (depth >= kMaxBakeDepth || Gap(p0, p1, pm) <= 1.0) return;
  Bake(a, b, ease, t0, t1, u0, p0, um, pm, depth + 1, where, out);
  out.push_back({t0 + (t1 - t0) * um, pm, Ease::Linear});
  Bake(a, b, ease, t0, t1, um, pm, u1, p1, depth + 1, where, out);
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

Json BoneTimelines(const std::vector<Emitted>& keys, const char* bone) {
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
  for (size_t i = 0; i < _keys.size(); ++i) {
    const BodyKey& k = _keys[i];
    const std::string where = _name + " at " + TimeText(k.time);
    if (k.time < 0 || k.time > _duration + 1e-9) throw std::runtime_error(where + ": key outside 0 to the duration");
    if (i > 0 && k.time <= _keys[i - 1].time) throw std::runtime_error(where + ": keys must go forward in time");
    const Pose pose = Solve(k.body, where);
    emitted.push_back({k.time, pose, k.ease});
    if (i + 1 < _keys.size() && (Reaches(k.body) || Reaches(_keys[i + 1].body)) && k.ease != Ease::Stepped) {
      const BodyKey& next = _keys[i + 1];
      const Pose end = Solve(next.body, where);
      std::vector<Emitted> inner;
      Bake(k.body, next.body, k.ease, k.time, next.time, 0, pose, 1, end, 0, where, inner);
      if (!inner.empty()) {
        emitted.back().ease = Ease::Linear;
        emitted.insert(emitted.end(), inner.begin(), inner.end());
      }
    }
  }

  Json anim = Json::object();
  anim["duration"] = Round(_duration, 4);
  Json bones = Json::object();
  for (const char* bone : kPosedBones) {
    Json tl = BoneTimelines(emitted, bone);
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
