/*
 * Plays an animator controller on a game object by writing clip values into that object and the
 * ones below it. Advance drives a frame: it enters the default state if none is current, takes at
 * most one transition, moves the state time, samples the clip, then calls the operations its
 * events name. The parameter setters only record values, which the next Advance reads when it
 * picks a transition. Every state change goes through Enter, which resets the timing and rebinds
 * the curves, and a state of -1 means nothing has been entered yet. The entry counter lets Advance
 * notice that an event it called has changed the state.
 */
#include "platform/runtime/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animator/AnimatorSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

namespace {

// Maps the unwrapped state time to a time inside the clip. At state time 5 a looping clip of
// length 2 gives 1, and a one-shot clip stays at 2. The zero-length exit keeps fmod from dividing
// by zero.
float ClipTime(const AnimationClip& clip, float stateTime) {
  if (clip.length <= 0.0f) return 0.0f;
  if (clip.loop) return std::fmod(std::max(0.0f, stateTime), clip.length);
  return std::clamp(stateTime, 0.0f, clip.length);
}

// The curve's values at t: held before the first and after the last key.
void Evaluate(const ClipCurve& curve, float t, float out[4]) {
  const auto& keys = curve.keys;
  // upper_bound finds the first key later than t, so i is the last key at or before it, or -1 when
  // t precedes them all. This needs keys sorted by time, and at least one of them, since k0 is
  // read in every case.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  const int i = static_cast<int>(it - keys.begin()) - 1;
  const ClipKey& k0 = keys[std::max(0, i)];
  if (i < 0 || i + 1 >= static_cast<int>(keys.size())) {
    std::copy(std::begin(k0.values), std::end(k0.values), out);
    return;
  }
  const ClipKey& k1 = keys[i + 1];
  const float span = k1.time - k0.time;
  // The earlier key's curve shapes the whole segment. With keys at 1 and 3 and t = 1.5 the curve
  // receives 0.25; if it returns that unchanged, values 10 and 20 blend to 12.5.
  const float w = span > 0.0f ? k0.curve.Apply((t - k0.time) / span) : 1.0f;
  for (int j = 0; j < 4; ++j) out[j] = k0.values[j] + (k1.values[j] - k0.values[j]) * w;
}

bool IsColorProperty(ClipProperty p) { return p == ClipProperty::Color || p == ClipProperty::Alpha; }

}  // namespace

void Animator::Reflect(ClassBuilder<Animator>& b) {
  b.Property("controller", &Animator::controller, &Animator::SetController)
      .Property("speed", &Animator::speed, &Animator::SetSpeed)
      .Property("useUnscaledTime", &Animator::useUnscaledTime, &Animator::SetUseUnscaledTime)
      .Operation("Play", &Animator::Play)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
}

// The system keeps plain pointers, so an animator has to leave it before its memory goes.
// Unregister can run more than once for one animator: when it stops being live, on destruction and
// here.
Animator::~Animator() { AnimatorSystem::Unregister(this); }

void Animator::OnLiveChanged(bool live) {
  if (live)
    AnimatorSystem::Register(this);
  else
    AnimatorSystem::Unregister(this);
}

void Animator::OnHierarchyActiveChanged(bool active) {
  // An object switched off and on again starts its animator over (a panel
  // shown a second time plays its opening again); booleans keep their values.
  if (!active) Restart();
}

void Animator::OnDestroyInternal() { AnimatorSystem::Unregister(this); }

std::string Animator::Describe() const {
  return "Animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "'";
}

void Animator::SetController(const AnimatorController* controller) {
  _controller = controller;
  // Both arrays have one slot per parameter of either type, so a parameter's index works in each;
  // ParameterOrWarn's type check keeps callers out of the slot that does not apply.
  _triggers.assign(controller ? controller->parameters().size() : 0, 0);
  _bools.assign(_triggers.size(), 0);
  if (controller)
    for (size_t i = 0; i < _bools.size(); ++i) _bools[i] = controller->parameters()[i].defaultValue ? 1 : 0;
  _bindings.clear();
  _state = -1;
  _time = 0.0f;
  ++_entries;
}

// With the state at -1, the next Advance enters the default state. Pending triggers are dropped so
// that one set before the restart cannot fire a transition after it. Bindings may stay, because
// Enter rebuilds them.
void Animator::Restart() {
  std::fill(_triggers.begin(), _triggers.end(), 0);
  _state = -1;
  _time = 0.0f;
  ++_entries;
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterOrWarn(std::string_view name, AnimatorParameter::Type type) const {
  // Gives the parameter's index, or -1 for a missing controller, an unknown name or a name of the
  // other type. _reported holds each problem already logged, so a call repeated every frame warns
  // once per animator.
  if (!_controller) {
    if (_reported.insert("no controller").second)
      Debug::LogWarning(Describe() + " has no controller; \"" + std::string(name) + "\" is ignored");
    return -1;
  }
  const int index = _controller->FindParameter(name);
  if (index >= 0 && _controller->parameters()[index].type == type) return index;
  if (_reported.insert("parameter " + std::string(name)).second)
    Debug::LogWarning(Describe() + " (" + _controller->path() + ") has no " +
                      (type == AnimatorParameter::Type::Trigger ? "trigger" : "bool") + " named \"" +
                      std::string(name) + "\"");
  return -1;
}

void Animator::SetTrigger(const std::string& name) {
  const int i = ParameterOrWarn(name, AnimatorParameter::Type::Trigger);
  // The trigger stays set until a transition that lists it is taken, or until it is reset, so
  // setting it twice before then counts once.
  if (i >= 0) _triggers[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  const int i = ParameterOrWarn(name, AnimatorParameter::Type::Trigger);
  if (i >= 0) _triggers[i] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = ParameterOrWarn(name, AnimatorParameter::Type::Bool);
  if (i >= 0) _bools[i] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = ParameterOrWarn(name, AnimatorParameter::Type::Bool);
  return i >= 0 && _bools[i] != 0;
}

// ---------------------------------------------------------------- states

std::string Animator::currentStateName() const {
  if (!_controller || _state < 0) return {};
  return _controller->states()[_state].name;
}

float Animator::normalizedTime() const {
  if (!_controller || _state < 0) return 0.0f;
  const int clip = _controller->states()[_state].clip;
  // The time is not wrapped for looping clips, so the result passes 1: 5 seconds into a clip of
  // length 2 gives 2.5.
  const float length = clip >= 0 ? _controller->clips()[clip].length : 0.0f;
  // A state with nothing to play has played all of it.
  return length > 0.0f ? _time / length : 1.0f;
}

void Animator::Play(const std::string& state) { PlayAt(state, 0.0f); }

// Switches at once, without looking at transitions, and restarts the state if it is already
// current. An unknown name leaves the current state running. The new pose is written by the next
// Advance.
void Animator::PlayAt(const std::string& state, float normalizedTime) {
  const int index = _controller ? _controller->FindState(state) : -1;
  if (index < 0) {
    Debug::LogWarning(Describe() + (_controller ? " (" + _controller->path() + ") has no state named \"" + state + "\""
                                                : " has no controller to play \"" + state + "\""));
    return;
  }
  Enter(index, std::max(0.0f, normalizedTime));
}

void Animator::Enter(int state, float normalizedTime) {
  _state = state;
  const int clip = _controller->states()[state].clip;
  const float length = clip >= 0 ? _controller->clips()[clip].length : 0.0f;
  _time = normalizedTime * length;
  // FireEvents leaves out its lower bound, so starting at 0 would miss an event at time 0, and -1
  // lets it through. A start at 0.5 of a 2-second clip sets this to 1, which skips events up to
  // and including 1.
  _firedTo = _time > 0.0f ? _time : -1.0f;  // events at the very start fire
  _holding = false;
  ++_entries;
  BindCurves();
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameter& p = _controller->parameters()[c.parameter];
    // A trigger condition only asks whether the trigger is set and ignores c.value; a bool must
    // equal c.value. A transition without conditions passes.
    if (p.type == AnimatorParameter::Type::Trigger ? !_triggers[c.parameter] : (_bools[c.parameter] != 0) != c.value)
      return false;
  }
  return true;
}

bool Animator::TakeTransition() {
  auto eligible = [&](const AnimatorTransition& t) {
    // Exit times are fractions of the clip length. A state without a clip reports 1, so an exit
    // time up to 1 is met immediately.
    return ConditionsHold(t) && (!t.hasExitTime || normalizedTime() >= t.exitTime);
  };
  const AnimatorTransition* chosen = nullptr;
  // Transitions from any state come first, then those of the current state,
  // each in file order.
  for (const AnimatorTransition& t : _controller->transitions())
    if (!chosen && t.from < 0 && (t.to != _state || t.canTransitionToSelf) && eligible(t)) chosen = &t;
  for (const AnimatorTransition& t : _controller->transitions())
    if (!chosen && t.from == _state && eligible(t)) chosen = &t;
  if (!chosen) return false;
  // Only the chosen transition's triggers are used up; others stay set and can drive a transition
  // on a later frame.
  for (const AnimatorCondition& c : chosen->conditions)
    if (_controller->parameters()[c.parameter].type == AnimatorParameter::Type::Trigger) _triggers[c.parameter] = 0;
  Enter(chosen->to, 0.0f);
  return true;
}

// ---------------------------------------------------------------- clips

void Animator::BindCurves() {
  _bindings.clear();
  const int clipIndex = _controller->states()[_state].clip;
  if (clipIndex < 0 || !gameObject()) return;
  const AnimationClip& clip = _controller->clips()[clipIndex];
  // Bindings share the index of their curve. A curve whose target is not found keeps an empty
  // entry, which Sample skips, so entries must not be removed or reordered.
  _bindings.resize(clip.curves.size());
  const TypeRegistry& registry = TypeRegistry::Global();
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const ClipCurve& curve = clip.curves[i];
    GameObject* target = gameObject();
    // An empty path means the animator's own object. Paths are resolved only on entering a state,
    // so a child added later is not picked up until the next Enter.
    if (!curve.path.empty()) {
      Transform* t = transform()->Find(curve.path);
      target = t ? t->gameObject() : nullptr;
    }
    if (!target) {
      if (_reported.insert("path " + curve.path).second)
        Debug::LogWarning(Describe() + ": clip \"" + clip.name + "\" animates \"" + curve.path +
                          "\", which is not below this object; that curve does nothing");
      continue;
    }
    Binding& b = _bindings[i];
    b.target = target;
    if (!IsColorProperty(curve.property)) continue;
    // Colour goes to the first component with a registered "color" field:
    // sprite renderers, images, texts, skeletal figures.
    for (const auto& comp : target->components()) {
      const ClassInfo* info = registry.FindFor(comp.get());
      const FieldInfo* field = info ? info->FindField("color") : nullptr;
      if (field && field->type.kind == ValueKind::Color && !comp->IsDestroyPending()) {
        b.colorTarget = comp.get();
        b.colorField = field;
        break;
      }
    }
    if (!b.colorField && _reported.insert("color " + curve.path).second)
      Debug::LogWarning(Describe() + ": clip \"" + clip.name + "\" animates the colour of '" + target->name() +
                        "', which has no component with a colour; that curve does nothing");
  }
}

void Animator::Sample(const AnimationClip& clip, float time) {
  float v[4];
  for (size_t i = 0; i < clip.curves.size() && i < _bindings.size(); ++i) {
    const ClipCurve& curve = clip.curves[i];
    GameObject* target = _bindings[i].target.get();
    if (!target) continue;
    Evaluate(curve, time, v);
    Transform* tr = target->transform();
    switch (curve.property) {
      case ClipProperty::Position:
      case ClipProperty::PositionX:
      case ClipProperty::PositionY: {
        // Starts from the current position so that axes the curve does not animate keep what other
        // code gave them. A single-axis curve has its value in v[0], whichever axis it drives.
        Vector3 p = tr->localPosition();
        if (curve.property == ClipProperty::PositionY) {
          p.y = v[0];
        } else {
          p.x = v[0];
          if (curve.property == ClipProperty::Position) p.y = v[1];
          if (curve.components == 3) p.z = v[2];
        }
        tr->SetLocalPosition(p);
        break;
      }
      case ClipProperty::Rotation: {
        Vector3 e = tr->localEulerAngles();
        e.z = v[0];
        tr->SetLocalEulerAngles(e);
        break;
      }
      case ClipProperty::Scale:
      case ClipProperty::ScaleX:
      case ClipProperty::ScaleY: {
        Vector3 s = tr->localScale();
        if (curve.property == ClipProperty::ScaleY) {
          s.y = v[0];
        } else {
          s.x = v[0];
          if (curve.property == ClipProperty::Scale) s.y = v[1];
          if (curve.components == 3) s.z = v[2];
        }
        tr->SetLocalScale(s);
        break;
      }
      case ClipProperty::Color:
      case ClipProperty::Alpha: {
        Binding& b = _bindings[i];
        Component* comp = b.colorTarget.get();
        if (!comp || !b.colorField) break;
        Color c(v[0], v[1], v[2], v[3]);
        // An alpha curve carries its value in v[0], so red, green and blue are read back from the
        // component, with white as the fallback.
        if (curve.property == ClipProperty::Alpha) {
          const Value now = b.colorField->get(static_cast<const Object*>(comp));
          c = now.kind == ValueKind::Color ? now.color.WithAlpha(v[0]) : Color::White().WithAlpha(v[0]);
        }
        std::string why;
        b.colorField->set(static_cast<Object*>(comp), Value::MakeColor(c), why);
        break;
      }
      case ClipProperty::Active: {
        // Values blended between 0 and 1 switch at the halfway point, and SetActive is called only
        // on a real change.
        const bool on = v[0] >= 0.5f;
        if (target->activeSelf() != on) target->SetActive(on);
        break;
      }
    }
  }
}

// Collects the events after from, up to and including to, without calling them. Because one
// frame's end is the next frame's start, an event on the boundary fires once.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  _dueEvents.clear();
  if (clip.events.empty()) return;
  const float length = clip.length;
  if (!clip.loop || length <= 0.0f) {
    // An event placed beyond the length of a one-shot clip does not fire, and nothing is left to
    // fire once from has reached the end.
    const float hi = std::min(to, length);
    for (const ClipEvent& e : clip.events)
      if (e.time > from && e.time <= hi) _dueEvents.push_back(&e);
    return;
  }
  // In doubles and clamped before the conversion: a tiny length would overflow it.
  const double firstLoop = from < 0.0f ? 0.0 : std::floor(static_cast<double>(from) / length);
  // Written as a negated comparison so that NaN is rejected too.
  if (!(firstLoop < 1e15)) return;
  const long first = static_cast<long>(firstLoop);
  const long last = static_cast<long>(std::min(std::floor(static_cast<double>(to) / length), firstLoop + 1000.0));
  for (long k = first; k <= last; ++k)
    for (const ClipEvent& e : clip.events) {
      // Event times repeat in each loop. For length 2, from 3.5 and to 4.5, loops 1 and 2 are
      // checked: an event at 1.75 falls due at 3.75, and one at 0.25 at 4.25.
      const float t = static_cast<float>(k) * length + e.time;
      if (t > from && t <= to) _dueEvents.push_back(&e);
    }
}

void Animator::Advance(float deltaTime) {
  if (!_controller || _controller->states().empty() || !gameObject()) return;
  if (_state < 0) Enter(_controller->defaultState(), 0.0f);
  // Runs before the time moves, so a newly entered state already gets this frame's delta. A
  // trigger set by an event further down waits for the next Advance.
  TakeTransition();
  const AnimatorStateData& state = _controller->states()[_state];
  _time += std::max(0.0f, deltaTime) * _speed * state.speed;
  if (state.clip < 0) return;
  const AnimationClip& clip = _controller->clips()[state.clip];
  // _holding is tested before it is set below, so the frame that passes the end still samples. A
  // clip of length 1 reaching 1.05 is clamped to 1 and writes its final pose.
  if (!_holding) Sample(clip, ClipTime(clip, _time));
  // A finished one-shot clip has written its last values; from now on other
  // code (tweens, behaviours) may move the object without being overwritten.
  if (!clip.loop && _time >= clip.length) _holding = true;

  FireEvents(clip, _firedTo, _time);
  // Must be stored before any operation is called: one that enters a state sets its own _firedTo,
  // which a later write would overwrite.
  _firedTo = _time;
  if (_dueEvents.empty()) return;
  // Works on a copy because FireEvents clears and refills _dueEvents.
  const std::vector<const ClipEvent*> due = _dueEvents;
  const uint32_t entries = _entries;
  const TypeRegistry& registry = TypeRegistry::Global();
  for (const ClipEvent* e : due) {
    // Calls go to every component of the object that offers the operation.
    std::vector<Ref<Component>> comps;
    // An operation may add or remove components, so the loop walks a snapshot of references and
    // checks each again just before its call.
    for (const auto& c : gameObject()->components()) comps.emplace_back(c.get());
    bool called = false;
    for (const Ref<Component>& ref : comps) {
      Component* c = ref.get();
      if (!c || c->IsDestroyPending()) continue;
      const ClassInfo* info = registry.FindFor(c);
      const OperationInfo* op = info ? info->FindOperation(e->operation) : nullptr;
      if (!op) continue;
      // Set even if the call then fails, so the warning below is kept for operations that no
      // component offers.
      called = true;
      std::string why;
      if (!op->call(static_cast<Object*>(c), e->argument, why))
        Debug::LogWarning(Describe() + ": clip \"" + clip.name + "\" calls " + info->name + "." + e->operation +
                          ": " + why);
    }
    if (!called && _reported.insert("event " + e->operation).second)
      Debug::LogWarning(Describe() + ": clip \"" + clip.name + "\" calls \"" + e->operation +
                        "\", but no component of this object offers that operation");
    // An event that switched states or switched the object off ends the list.
    if (_entries != entries || !isActiveAndEnabled()) break;
  }
}
