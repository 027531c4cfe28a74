// Reads the animator JSON format (docs/animator-format.md) into an AnimatorController.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animator/JsonFields.h"
#include "platform/runtime/animator.h"

using nlohmann::json;

namespace {
// One row per accepted "property" text. ReadCurve copies components into the curve as the count of
// floats each key holds; for the rows with 0, ReadKeyValue fills it in from the first well-formed
// key.
struct PropertyName {
  const char* name;
  ClipProperty property;
  int components;  // 0: 2 or 3, from the keys
};
const PropertyName kProperties[] = {
    {"position", ClipProperty::Position, 0}, {"position.x", ClipProperty::PositionX, 1},
    {"position.y", ClipProperty::PositionY, 1}, {"rotation", ClipProperty::Rotation, 1},
    {"scale", ClipProperty::Scale, 0},       {"scale.x", ClipProperty::ScaleX, 1},
    {"scale.y", ClipProperty::ScaleY, 1},    {"color", ClipProperty::Color, 4},
    {"alpha", ClipProperty::Alpha, 1},       {"active", ClipProperty::Active, 1},
};
}  // namespace

// Turns a parsed JSON root into the contents of a controller. A broken entry costs only itself: it
// gets a warning with its JSON path and the rest is still read, so nothing here stops the load.
// Whether the result is usable is decided afterwards in Parse.
class AnimatorJsonReader {
 public:
  AnimatorJsonReader(AnimatorController& out, JsonFields& f) : _c(out), _f(f) {}

  // The order matters because names are resolved to indexes as they are read: states look up
  // clips, and transitions look up states and parameters. Reading a section earlier would make its
  // lookups return -1 and its entries be reported as naming unknown things.
  void Read(const json& root) {
    ReadParameters(root);
    ReadClips(root);
    ReadStates(root);
    ReadTransitions(root);
  }

 private:
  void ReadParameters(const json& root) {
    const json* params = _f.Array(root, "parameters", "parameters");
    if (!params) return;
    // An entry that is not an object needs no test of its own: every field then reads as its
    // default, so the name is empty and the entry is skipped.
    for (size_t i = 0; i < params->size(); ++i) {
      const json& p = (*params)[i];
      const std::string path = "parameters[" + std::to_string(i) + "]";
      AnimatorParameter param;
      param.name = _f.String(p, "name", path + ".name", "");
      const std::string type = _f.String(p, "type", path + ".type", "");
      // Entries are pushed only once they are complete, so this lookup sees just the earlier ones
      // and the first of two equal names wins.
      if (param.name.empty() || _c.FindParameter(param.name) >= 0) {
        _f.Warn(path + ".name", param.name.empty() ? "a parameter needs a name; skipped"
                                                   : "a second parameter named \"" + param.name + "\"; skipped");
        continue;
      }
      // Only a bool reads "default"; on a trigger that member is ignored without a warning. A
      // missing type reads as "" and ends in the warning below.
      if (type == "trigger") {
        param.type = AnimatorParameter::Type::Trigger;
      } else if (type == "bool") {
        param.type = AnimatorParameter::Type::Bool;
        param.defaultValue = _f.Bool(p, "default", path + ".default", false);
      } else {
        _f.Warn(path + ".type", "\"" + type + "\" is not trigger or bool; skipped");
        continue;
      }
      _c._parameters.push_back(std::move(param));
    }
  }

  void ReadClips(const json& root) {
    const json* clips = _f.Object(root, "clips", "clips");
    if (!clips) return;
    // The library keeps object members sorted by key, so clip indexes follow the names and not the
    // order in the file. Keys of an object are unique, which is why no check for duplicate names
    // is made.
    for (auto& [name, cj] : clips->items()) {
      const std::string path = "clips." + name;
      if (!cj.is_object()) {
        _f.Warn(path, "a clip must be an object; skipped");
        continue;
      }
      AnimationClip clip;
      clip.name = name;
      clip.loop = _f.Bool(cj, "loop", path + ".loop", false);
      // Latest time seen in any accepted curve or event; it is the lower bound for the clip's
      // length.
      float last = 0.0f;
      if (const json* curves = _f.Array(cj, "curves", path + ".curves")) {
        for (size_t i = 0; i < curves->size(); ++i) {
          ClipCurve curve;
          if (ReadCurve((*curves)[i], path + ".curves[" + std::to_string(i) + "]", curve)) {
            // back() is valid and holds the curve's latest time, because ReadCurve returns true
            // only with at least one key and keeps the times in order.
            last = std::max(last, curve.keys.back().time);
            clip.curves.push_back(std::move(curve));
          }
        }
      }
      if (const json* events = _f.Array(cj, "events", path + ".events")) {
        for (size_t i = 0; i < events->size(); ++i) {
          const json& e = (*events)[i];
          const std::string epath = path + ".events[" + std::to_string(i) + "]";
          ClipEvent ev;
          // A negative event time is raised to 0 without a warning, while a negative key time
          // drops its key.
          ev.time = std::max(0.0f, _f.Float(e, "time", epath + ".time", 0.0f));
          ev.operation = _f.String(e, "function", epath + ".function", "");
          if (ev.operation.empty()) {
            _f.Warn(epath + ".function", "an event needs the name of the operation it calls; skipped");
            continue;
          }
          // operator[] on a const json requires the key to exist, so contains has to come first.
          // With no argument, or null, the event keeps the default Value.
          if (e.is_object() && e.contains("argument")) {
            const json& a = e["argument"];
            // Integers are tested before is_number, which is true for them as well: 3 becomes an
            // int, 3.0 a float.
            if (a.is_boolean()) ev.argument = Value::MakeBool(a.get<bool>());
            else if (a.is_number_integer()) ev.argument = Value::MakeInt(a.get<int64_t>());
            else if (a.is_number()) ev.argument = Value::MakeFloat(a.get<double>());
            else if (a.is_string()) ev.argument = Value::MakeString(a.get<std::string>());
            else if (!a.is_null()) _f.Warn(epath + ".argument", "must be a boolean, number or string; ignored");
          }
          last = std::max(last, ev.time);
          clip.events.push_back(std::move(ev));
        }
        // Events may be listed in any order. The stable sort keeps file order for equal times: A
        // at 0.5, B at 0.2, C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
      }
      // The length can extend a clip but not cut it. With the last key at 1.0 and an event at 1.5,
      // last is 1.5: "length" 2 gives 2, while "length" 1 gives a warning and 1.5.
      clip.length = last;
      if (cj.contains("length")) {
        const float len = _f.Float(cj, "length", path + ".length", last);
        if (len < last) _f.Warn(path + ".length", "shorter than its last key; the last key's time is used");
        clip.length = std::max(len, last);
      }
      _c._clips.push_back(std::move(clip));
    }
  }

  // Returns true when the curve has at least one key, with times that never go back. On false a
  // warning has been given and the curve may be half filled, so the caller must discard it.
  bool ReadCurve(const json& cj, const std::string& path, ClipCurve& curve) {
    if (!cj.is_object()) {
      _f.Warn(path, "a curve must be an object; skipped");
      return false;
    }
    curve.path = _f.String(cj, "path", path + ".path", "");
    const std::string prop = _f.String(cj, "property", path + ".property", "");
    // The match is exact and case-sensitive, unlike the names of key curves. The pointer goes into
    // the static table and stays valid.
    const PropertyName* known = nullptr;
    for (const PropertyName& p : kProperties)
      if (prop == p.name) known = &p;
    if (!known) {
      _f.Warn(path + ".property", "unknown property \"" + prop +
                                      "\" (position, position.x, position.y, rotation, scale, scale.x, scale.y, "
                                      "color, alpha, active); skipped");
      return false;
    }
    curve.property = known->property;
    // May still be 0 here for position and scale; it is settled before the first key is stored.
    curve.components = known->components;
    const json* keys = _f.Array(cj, "keys", path + ".keys");
    if (!keys) {
      _f.Warn(path + ".keys", "a curve needs keys; skipped");
      return false;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
      const json& k = (*keys)[i];
      const std::string kpath = path + ".keys[" + std::to_string(i) + "]";
      ClipKey key;
      key.time = _f.Float(k, "time", kpath + ".time", 0.0f);
      // Compared with the last accepted key, not with the previous entry: for times 0, 0.5, 0.3,
      // 0.4 both 0.3 and 0.4 are skipped. Equal times are allowed. A missing time reads as 0, so
      // it passes only while no later time has been stored.
      if (key.time < 0.0f || (!curve.keys.empty() && key.time < curve.keys.back().time)) {
        _f.Warn(kpath + ".time", "key times must not be negative or go back; key skipped");
        continue;
      }
      // An on/off value has nothing in between, so its keys are always stepped and a "curve"
      // member on them is not read.
      key.curve = curve.property == ClipProperty::Active ? KeyCurve::Stepped() : _f.Curve(k, "curve", kpath + ".curve");
      if (!ReadKeyValue(k, kpath + ".value", curve, key)) continue;
      curve.keys.push_back(key);
    }
    if (curve.keys.empty()) {
      _f.Warn(path + ".keys", "no readable key; the curve is skipped");
      return false;
    }
    return true;
  }

  // Checks the value against the curve's property and writes it into key.values. Each false return
  // follows a warning, so ReadCurve just moves on to the next key. It can also change the curve,
  // by fixing its count of components.
  bool ReadKeyValue(const json& k, const std::string& path, ClipCurve& curve, ClipKey& key) {
    const json* v = k.is_object() && k.contains("value") ? &k["value"] : nullptr;
    if (!v) {
      _f.Warn(path, "a key needs a value; key skipped");
      return false;
    }
    switch (curve.property) {
      case ClipProperty::Color: {
        Color c;
        // ReadColor has already warned on failure. It sets alpha to 1 for [r, g, b], so four
        // values are filled in every accepted case.
        if (!_f.ReadColor(*v, path, c)) return false;
        key.values[0] = c.r;
        key.values[1] = c.g;
        key.values[2] = c.b;
        key.values[3] = c.a;
        return true;
      }
      // Stored as a float, 1 for true and 0 for false. The JSON numbers 1 and 0 are refused and
      // get the warning after the switch.
      case ClipProperty::Active:
        if (v->is_boolean()) {
          key.values[0] = v->get<bool>() ? 1.0f : 0.0f;
          return true;
        }
        break;
      case ClipProperty::Position:
      case ClipProperty::Scale:
        if (v->is_array() && (v->size() == 2 || v->size() == 3) &&
            std::all_of(v->begin(), v->end(), [](const json& x) { return x.is_number(); })) {
          const int n = static_cast<int>(v->size());
          // The first well-formed array decides for the whole curve: after [1, 2] the count is 2,
          // and a later [1, 2, 3] is skipped.
          if (curve.components == 0) curve.components = n;
          if (n != curve.components) {
            _f.Warn(path, "every key of a curve needs the same count of values; key skipped");
            return false;
          }
          for (int i = 0; i < n; ++i) key.values[i] = (*v)[i].get<float>();
          return true;
        }
        _f.Warn(path, "must be [x, y] or [x, y, z]; key skipped");
        return false;
      // The properties with a single number: the .x and .y ones, rotation and alpha.
      default:
        if (v->is_number()) {
          key.values[0] = v->get<float>();
          return true;
        }
        break;
    }
    _f.Warn(path, curve.property == ClipProperty::Active ? "must be true or false; key skipped"
                                                         : "must be a number; key skipped");
    return false;
  }

  // Skipped states take no index, so the number in a warning path is the position in the file and
  // can differ from the index in _states.
  void ReadStates(const json& root) {
    const json* states = _f.Array(root, "states", "states");
    if (!states) return;
    for (size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      const std::string path = "states[" + std::to_string(i) + "]";
      AnimatorStateData state;
      state.name = _f.String(s, "name", path + ".name", "");
      // "any" is reserved because ReadTransitions takes it as the source that stands for every
      // state; a state of that name could not be told apart from it.
      if (state.name.empty() || state.name == "any" || _c.FindState(state.name) >= 0) {
        _f.Warn(path + ".name", state.name.empty() ? "a state needs a name; skipped"
                                                   : "\"" + state.name + "\" is taken; skipped");
        continue;
      }
      const std::string clip = _f.String(s, "clip", path + ".clip", "");
      if (!clip.empty()) {
        // A clip name that is not found gives a warning but keeps the state, with clip at -1, so
        // transitions that name the state still resolve.
        state.clip = _c.FindClip(clip);
        if (state.clip < 0) _f.Warn(path + ".clip", "no clip named \"" + clip + "\"; the state animates nothing");
      }
      // A missing speed is 1 and a negative one becomes 0.
      state.speed = std::max(0.0f, _f.Float(s, "speed", path + ".speed", 1.0f));
      _c._states.push_back(std::move(state));
    }
    // Looked up after the loop so that it can name any state, whatever its place in the array.
    const std::string def = _f.String(root, "defaultState", "defaultState", "");
    if (!def.empty()) {
      const int index = _c.FindState(def);
      if (index < 0) _f.Warn("defaultState", "no state named \"" + def + "\"; the first state is used");
      // Turns the -1 of a failed lookup into 0, the first state.
      _c._defaultState = std::max(0, index);
    }
  }

  // Both end states and all condition parameters must resolve; otherwise the transition is left
  // out as a whole. Accepted ones keep the order of the file.
  void ReadTransitions(const json& root) {
    const json* transitions = _f.Array(root, "transitions", "transitions");
    if (!transitions) return;
    for (size_t i = 0; i < transitions->size(); ++i) {
      const json& t = (*transitions)[i];
      const std::string path = "transitions[" + std::to_string(i) + "]";
      AnimatorTransition tr;
      const std::string from = _f.String(t, "from", path + ".from", "any");
      const std::string to = _f.String(t, "to", path + ".to", "");
      // In tr.from, -1 stands for "any", but FindState also returns -1 for an unknown name. The
      // test below therefore looks at the text too: a missing "from" passes as "any", while a
      // misspelt state is refused.
      tr.from = from == "any" ? -1 : _c.FindState(from);
      tr.to = _c.FindState(to);
      if ((from != "any" && tr.from < 0) || tr.to < 0) {
        _f.Warn(path, "names a state that does not exist (\"" + (tr.to < 0 ? to : from) + "\"); skipped");
        continue;
      }
      tr.hasExitTime = _f.Bool(t, "hasExitTime", path + ".hasExitTime", false);
      // Read even when hasExitTime is false. A missing value is 1 and a negative one becomes 0.
      tr.exitTime = std::max(0.0f, _f.Float(t, "exitTime", path + ".exitTime", 1.0f));
      tr.canTransitionToSelf = _f.Bool(t, "canTransitionToSelf", path + ".canTransitionToSelf", false);
      bool ok = true;
      if (const json* conds = _f.Array(t, "conditions", path + ".conditions")) {
        // One bad condition drops the transition instead of leaving it with fewer conditions than
        // the file asks for.
        for (size_t k = 0; k < conds->size() && ok; ++k) {
          const json& c = (*conds)[k];
          const std::string cpath = path + ".conditions[" + std::to_string(k) + "]";
          AnimatorCondition cond;
          // "trigger" wins when both members are present. An entry that is not an object takes the
          // bool path with an empty name, which matches no parameter because unnamed ones are
          // never stored.
          const bool isTrigger = c.is_object() && c.contains("trigger");
          const std::string name = _f.String(c, isTrigger ? "trigger" : "bool", cpath, "");
          cond.parameter = _c.FindParameter(name);
          const auto want = isTrigger ? AnimatorParameter::Type::Trigger : AnimatorParameter::Type::Bool;
          // The index test must stay first, since it guards the access to _parameters. The type is
          // checked too, so a bool named under "trigger" is refused.
          if (cond.parameter < 0 || _c._parameters[cond.parameter].type != want) {
            _f.Warn(cpath, std::string("needs a ") + (isTrigger ? "trigger" : "bool") + " parameter (\"" + name +
                               "\" is not one); the transition is skipped");
            ok = false;
            break;
          }
          // Without "equals" the condition asks for true: {"bool": "open"} means open is true.
          if (!isTrigger) cond.value = _f.Bool(c, "equals", cpath + ".equals", true);
          tr.conditions.push_back(cond);
        }
      }
      if (!ok) continue;
      // Such a transition would have nothing to wait for.
      if (tr.conditions.empty() && !tr.hasExitTime) {
        _f.Warn(path, "a transition needs conditions or an exit time; skipped");
        continue;
      }
      _c._transitions.push_back(std::move(tr));
    }
  }

  // Both are borrowed: the controller and the fields must outlive the reader, as they do in Parse,
  // where it is a temporary.
  AnimatorController& _c;
  JsonFields& _f;
};

// Linear search for an exact name; gives the index, or -1. Conditions store this index, so
// reordering or erasing parameters after loading would make them point at the wrong ones.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Transitions and the default state keep the index found here, so _states must hold its order once
// they are read.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// States keep the index found here, which ties them to the order of _clips.
int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < _clips.size(); ++i)
    if (_clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Separates fatal problems from tolerable ones. Text that is not JSON, a root that is not an
// object and a result without states give null and set error; everything else goes to warnings and
// loading continues. Warnings can be filled in on failure too.
std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view sourceName,
                                                              std::string& error, std::vector<std::string>& warnings) {
  json root;
  if (!JsonFields::ParseText(text, sourceName, root, error)) return nullptr;
  if (!root.is_object()) {
    error = std::string(sourceName) + ": the top level must be an object";
    return nullptr;
  }
  auto controller = std::make_unique<AnimatorController>();
  JsonFields fields(std::string(sourceName), warnings);
  AnimatorJsonReader(*controller, fields).Read(root);
  // Also reached when states were listed but all were skipped; the warnings then tell why.
  if (controller->states().empty()) {
    error = std::string(sourceName) + ": states: an animator needs at least one state";
    return nullptr;
  }
  return controller;
}
