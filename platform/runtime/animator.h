// Animators: data-driven state machines (content/animators/, format in
// docs/animator-format.md). An AnimatorController asset holds parameters
// (triggers and booleans), states that each play a clip, and transitions
// taken on conditions or at an exit time. A clip animates the object and its
// named children (position, z rotation, scale, colour, alpha, active) and
// calls registered operations of the object's behaviours as events.
//
//   animator->SetTrigger("show");    // the panel slides in
//   animator->SetBool("hint", true);
//   animator->SetEnabled(false);     // the lift freezes where it is
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/component.h"
#include "platform/runtime/keycurve.h"
#include "platform/runtime/object.h"
#include "platform/runtime/value.h"

class GameObject;
class AnimatorSystem;
struct FieldInfo;
template <class C>
class ClassBuilder;

struct AnimatorParameter {
  enum class Type { Trigger, Bool };
  std::string name;
  Type type = Type::Trigger;
  bool defaultValue = false;  // Bool only
};

struct AnimatorCondition {
  int parameter = 0;  // index in parameters()
  bool value = true;  // Bool: the value it must equal; Trigger: unused (set)
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 = from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state (1 = one pass of its clip)
  // Any-state transitions only: may it restart the state it would enter?
  bool canTransitionToSelf = false;
};

// What a clip curve animates on its target object.
enum class ClipProperty {
  Position,   // local position, 2 or 3 values
  PositionX,
  PositionY,
  Rotation,   // local rotation about z, degrees
  Scale,      // local scale, 2 or 3 values
  ScaleX,
  ScaleY,
  Color,      // the colour of the target's colour component (4 values)
  Alpha,      // only its alpha
  Active,     // the target object's active flag (stepped: value >= 0.5 is active)
};

struct ClipKey {
  float time = 0.0f;
  float values[4] = {0, 0, 0, 0};
  KeyCurve curve;
};

struct ClipCurve {
  std::string path;  // "" = the animator's object; "Panel/Title" = a descendant
  ClipProperty property = ClipProperty::Position;
  int components = 1;  // values per key the property uses
  std::vector<ClipKey> keys;  // ascending times
};

// Calls `operation` (a registered operation of a component of the
// animator's object, with the optional argument) when the clip passes `time`.
struct ClipEvent {
  float time = 0.0f;
  std::string operation;
  Value argument;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds; the last key or event unless the file gives more
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time
};

struct AnimatorStateData {
  std::string name;
  int clip = -1;  // index in clips(); -1 = a state that animates nothing
  float speed = 1.0f;
};

class AnimatorController final : public Asset {
 public:
  // Reads the JSON format. Broken parts are reported in `warnings` with the
  // file and the JSON path and skipped; null (reason in `error`) only when the
  // text is not JSON or has no state.
  static std::unique_ptr<AnimatorController> Parse(std::string_view json, std::string_view sourceName,
                                                   std::string& error, std::vector<std::string>& warnings);

  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorStateData>& states() const { return _states; }
  const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
  const std::vector<AnimationClip>& clips() const { return _clips; }
  int defaultState() const { return _defaultState; }

  // -1 when missing.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  int FindClip(std::string_view name) const;

 private:
  friend class AnimatorJsonReader;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorStateData> _states;
  std::vector<AnimatorTransition> _transitions;
  std::vector<AnimationClip> _clips;
  int _defaultState = 0;
};

class Animator final : public Component {
 public:
  static void Reflect(ClassBuilder<Animator>& b);

  Animator() = default;
  ~Animator() override;

  // The state machine ("animators/panel.json"). Setting one starts it over in
  // its default state with default parameters.
  const AnimatorController* controller() const { return _controller; }
  void SetController(const AnimatorController* controller);

  // Enters `state` now, at the start of its clip, whatever transitions say.
  // An unknown name logs a warning and changes nothing.
  void Play(const std::string& state);
  void PlayAt(const std::string& state, float normalizedTime);

  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  // False for an unknown name (after a warning).
  bool GetBool(const std::string& name) const;

  // The current state's name; "" before the first frame of a controller.
  std::string currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  // Seconds spent in the current state (times the speeds), and that over the
  // clip's length.
  float stateTime() const { return _time; }
  float normalizedTime() const;

  // Multiplies every state's speed.
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
  // Advance on real time: a pause panel animates while the game is paused.
  bool useUnscaledTime() const { return _useUnscaledTime; }
  void SetUseUnscaledTime(bool on) { _useUnscaledTime = on; }

  // Engine side: takes at most one transition, moves the state on by
  // `deltaTime` seconds, writes the clip's values and calls its events.
  // The animator system calls it once a frame while the animator is enabled
  // and its object active; disabled, it holds its state and time.
  void Advance(float deltaTime);

 protected:
  void OnLiveChanged(bool live) override;
  void OnHierarchyActiveChanged(bool active) override;
  void OnDestroyInternal() override;

 private:
  friend class AnimatorSystem;
  struct Binding {  // a curve's target, found when the state is entered
    Ref<GameObject> target;
    Ref<Component> colorTarget;
    const FieldInfo* colorField = nullptr;
  };

  void Restart();
  void Enter(int state, float normalizedTime);
  bool TakeTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void BindCurves();
  void Sample(const AnimationClip& clip, float time);
  void FireEvents(const AnimationClip& clip, float from, float to);
  int ParameterOrWarn(std::string_view name, AnimatorParameter::Type type) const;
  std::string Describe() const;

  const AnimatorController* _controller = nullptr;
  int _state = -1;
  float _time = 0.0f;
  float _firedTo = -1.0f;  // clip time up to which events were called
  bool _holding = false;   // a finished clip that no longer writes
  uint32_t _entries = 0;   // grows at every state entry, so events stop after a switch
  std::vector<uint8_t> _triggers;
  std::vector<uint8_t> _bools;
  std::vector<Binding> _bindings;
  std::vector<const ClipEvent*> _dueEvents;
  mutable std::set<std::string> _reported;  // warnings already given once
  float _speed = 1.0f;
  bool _useUnscaledTime = false;

  AnimatorSystem* _system = nullptr;
  int _systemIndex = -1;
};

// Registers Animator and the AnimatorController asset loader with the type
// registry (once; later calls do nothing).
void RegisterAnimatorComponents();
