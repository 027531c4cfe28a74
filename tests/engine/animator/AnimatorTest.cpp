// Animators: key curves, reading controller files, transitions on triggers,
// booleans and exit times, clips writing properties of the object and its
// children, events calling operations, and the disabled (frozen) animator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "platform/runtime.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/registry.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// A panel behaviour: the hide clip's event deactivates it, as game panels do.
class TestPanel : public Behaviour {
 public:
  // These names are what the controller JSON refers to: "color" is written by curves, "OnHide" and
  // "Count" are called by clip events. Renaming one here without changing the JSON breaks the
  // link.
  static void Reflect(ClassBuilder<TestPanel>& b) {
    b.Property("color", &TestPanel::color, &TestPanel::SetColor)
        .Operation("OnHide", &TestPanel::OnHide)
        .Operation("Count", &TestPanel::Count);
  }
  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  // Deactivates the object that carries the animator itself, while that animator is still
  // delivering the event.
  void OnHide() { gameObject()->SetActive(false); }
  void Count(int n) { counted += n; }
  // Sum of the event arguments. The clips pass 1, 10 and 100, so the digits show how often each
  // event fired: 211 means the start event once, the end event once and the looping event twice.
  int counted = 0;

 private:
  Color _color = Color::White();
};

void RegisterTestTypes(TypeRegistry& r) { r.RegisterComponent<TestPanel>("AnimatorTestPanel"); }

// "any" transitions make "show" and "hide" reachable from wherever the animator is, while "lift"
// and "grow" have no transition leading to them and are entered with Play. "idle" and "rest" have
// no clip, so nothing is animated there. Several tests depend on the exact times, values and
// arguments below, so a change here has to be followed through their expected numbers.
const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [
    { "name": "show", "type": "trigger" }, { "name": "hide", "type": "trigger" },
    { "name": "hint", "type": "bool" }, { "name": "open", "type": "bool", "default": true }
  ],
  "defaultState": "idle",
  "states": [ { "name": "idle" }, { "name": "show", "clip": "show" }, { "name": "hide", "clip": "hide" },
              { "name": "hint", "clip": "pulse" }, { "name": "rest" }, { "name": "lift", "clip": "lift", "speed": 2 },
              { "name": "grow", "clip": "grow" } ],
  "transitions": [
    { "from": "any", "to": "show", "conditions": [ { "trigger": "show" } ] },
    { "from": "any", "to": "hide", "conditions": [ { "trigger": "hide" } ] },
    { "from": "idle", "to": "hint", "conditions": [ { "bool": "hint", "equals": true } ] },
    { "from": "hint", "to": "idle", "conditions": [ { "bool": "hint", "equals": false } ] },
    { "from": "show", "to": "rest", "hasExitTime": true, "exitTime": 1 }
  ],
  "clips": {
    "show": { "curves": [
      { "property": "scale", "keys": [ { "time": 0, "value": [0, 0], "curve": "InQuad" }, { "time": 1, "value": [2, 2] } ] },
      { "path": "Frame/Title", "property": "position.y", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 10 } ] },
      { "path": "Frame/Title", "property": "color", "keys": [ { "time": 0, "value": "#FF0000" }, { "time": 1, "value": "#0000FF" } ] },
      { "path": "Frame", "property": "active", "keys": [ { "time": 0, "value": false }, { "time": 0.5, "value": true } ] } ],
      "events": [ { "time": 0, "function": "Count", "argument": 1 }, { "time": 1, "function": "Count", "argument": 10 } ] },
    "hide": { "curves": [ { "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] } ],
              "events": [ { "time": 0.5, "function": "OnHide" } ] },
    "pulse": { "loop": true, "length": 0.5, "curves": [ { "property": "rotation", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 } ] } ],
               "events": [ { "time": 0.25, "function": "Count", "argument": 100 } ] },
    "grow": { "curves": [ { "property": "scale.x", "keys": [ { "time": 0, "value": 0 }, { "time": 0.25, "value": 1 } ] } ] },
    "lift": { "loop": true, "curves": [ { "property": "position", "keys": [ { "time": 0, "value": [0, 0] }, { "time": 2, "value": [0, 4] } ] } ] }
  }
})";

// Parses a controller that is meant to be flawless: a single warning fails the test. It uses
// EXPECT because the ASSERT macros return without a value and so cannot stand in a function that
// returns one; the result may therefore be null after a failure.
std::unique_ptr<AnimatorController> ParseController(const char* json) {
  std::string error;
  std::vector<std::string> warnings;
  auto c = AnimatorController::Parse(json, "test.json", error, warnings);
  EXPECT_TRUE(c) << error;
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
  return c;
}

// Builds a fresh world for each test with the tree Menu / Frame / Title, which matches the "Frame"
// and "Frame/Title" paths of the clips. Both Menu and Title carry a TestPanel, so a test can tell
// whether a curve or an event reached the right object.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : animators(world) {
    TypeRegistry::Global().RegisterModule("animator-test", RegisterTestTypes);
    RegisterAnimatorComponents();
    Debug::SetQuiet(true);
    // Collects everything above Info level so tests can look for it. The sink is added after the
    // members are built, so problems in parsing the shared controller do not arrive here;
    // ParseController reports those itself.
    sink = Debug::AddSink([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Info) warnings.emplace_back(text);
    });
    world.ResetActiveScene("Test");
    go = GameObject::Create("Menu");
    panel = go->AddComponent<TestPanel>();
    frame = GameObject::Create("Frame", go->transform());
    title = GameObject::Create("Title", frame->transform());
    titlePanel = title->AddComponent<TestPanel>();
    animator = go->AddComponent<Animator>();
    // The animator gets a plain pointer; the fixture keeps ownership through `controller`.
    animator->SetController(controller.get());
  }
  ~AnimatorTest() override {
    // The sink writes to `warnings` through `this`, so it has to go before the members are
    // destroyed. The world outlives `warnings`, and a message logged during its teardown would
    // otherwise reach a dead vector.
    Debug::RemoveSink(sink);
    Debug::SetQuiet(false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  bool Warned(std::string_view part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  // Declared before the world so that it is destroyed after it: members die in reverse order, and
  // the animator points at this controller for as long as the world holds it.
  std::unique_ptr<AnimatorController> controller = ParseController(kController);
  World world;
  // Constructed from `world`, so it must stay declared after it.
  AnimatorSystem animators;
  GameObject *go = nullptr, *frame = nullptr, *title = nullptr;
  TestPanel *panel = nullptr, *titlePanel = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> warnings;
  int sink = 0;
};

}  // namespace

TEST(KeyCurve, MapsProgressByKind) {
  // Names match whatever their case ("outquad"). "stepped" holds the start value until progress
  // reaches 1. The quadratic cases come from t squared: InQuad gives 0.5 * 0.5 = 0.25, and OutQuad
  // mirrors it as 1 - 0.25 = 0.75.
  struct Case {
    const char* name;
    float t;
    float expected;
  };
  const Case cases[] = {
      {"linear", 0.3f, 0.3f},  {"stepped", 0.99f, 0.0f}, {"stepped", 1.0f, 1.0f},
      {"InQuad", 0.5f, 0.25f}, {"outquad", 0.5f, 0.75f}, {"InOutSine", 0.5f, 0.5f},
      {"OutBack", 0.0f, 0.0f}, {"OutBack", 1.0f, 1.0f},  {"InExpo", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    KeyCurve curve;
    ASSERT_TRUE(KeyCurve::FromName(c.name, curve)) << c.name;
    EXPECT_NEAR(curve.Apply(c.t), c.expected, 1e-4f) << c.name << " at " << c.t;
  }
  KeyCurve curve;
  EXPECT_FALSE(KeyCurve::FromName("Wobbly", curve));
  KeyCurve back;
  ASSERT_TRUE(KeyCurve::FromName("OutBack", back));
  EXPECT_GT(back.Apply(0.7f), 1.0f);  // overshoots
  EXPECT_EQ(back.Name(), "OutBack");
}

TEST(KeyCurve, BezierFollowsItsControlPoints) {
  // Control points on the diagonal give a straight line.
  const KeyCurve straight = KeyCurve::Bezier(1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3);
  const KeyCurve easeIn = KeyCurve::Bezier(0.42f, 0.0f, 1.0f, 1.0f);
  // Starting from 0 makes the first pass also check that the curve has left zero by t = 0.1.
  float previous = 0.0f;
  // Ten float additions of 0.1 come out slightly above 1, so the loop makes nine passes and stops
  // near 0.9. The end point, where the ease meets the straight line and "less than t" no longer
  // holds, is checked after the loop.
  for (float t = 0.1f; t < 1.0f; t += 0.1f) {
    EXPECT_NEAR(straight.Apply(t), t, 1e-4f);
    EXPECT_LT(easeIn.Apply(t), t);  // slow start
    EXPECT_GT(easeIn.Apply(t), previous);  // still rising
    previous = easeIn.Apply(t);
  }
  EXPECT_NEAR(easeIn.Apply(1.0f), 1.0f, 1e-4f);
}

TEST(AnimatorController, BrokenPartsAreReportedWithTheirPath) {
  // One fault per entry: a parameter of an unsupported type, a state with an unknown clip, a
  // transition to an unknown state, a bool condition on a trigger, and a transition with neither
  // condition nor exit time. The fourth transition is valid. The curves have an unknown property,
  // a single number for the two-part scale, and an unknown curve name.
  const char* json = R"({
    "parameters": [ { "name": "go", "type": "trigger" }, { "name": "x", "type": "float" } ],
    "states": [ { "name": "a", "clip": "missing" }, { "name": "b", "clip": "c" } ],
    "transitions": [ { "from": "a", "to": "nowhere", "conditions": [ { "trigger": "go" } ] },
                     { "from": "a", "to": "b", "conditions": [ { "bool": "go" } ] },
                     { "from": "a", "to": "b" },
                     { "from": "a", "to": "b", "conditions": [ { "trigger": "go" } ] } ],
    "clips": { "c": { "curves": [ { "property": "wobble", "keys": [] },
                                  { "property": "scale", "keys": [ { "time": 0, "value": 3 } ] },
                                  { "property": "position.x", "keys": [ { "time": 0, "value": 1, "curve": "Zig" } ] } ] } }
  })";
  std::string error;
  std::vector<std::string> warnings;
  auto c = AnimatorController::Parse(json, "bad.json", error, warnings);
  ASSERT_TRUE(c) << error;
  const char* expected[] = {
      "bad.json: parameters[1].type", "bad.json: states[0].clip", "bad.json: transitions[0]",
      "bad.json: transitions[1].conditions[0]", "bad.json: transitions[2]", "bad.json: clips.c.curves[0].property",
      "bad.json: clips.c.curves[1].keys[0].value", "bad.json: clips.c.curves[2].keys[0].curve",
  };
  for (const char* e : expected) {
    bool found = false;
    // rfind with position 0 can match just at the start, which makes this a "starts with" test;
    // the rest of the wording is free to change.
    for (const auto& w : warnings) found = found || w.rfind(e, 0) == 0;
    EXPECT_TRUE(found) << "no warning starting with " << e;
  }
  EXPECT_EQ(c->transitions().size(), 1u);  // only the sound one is kept
  // All three curves draw a warning, yet one survives, so a warning does not always mean that the
  // part is dropped.
  EXPECT_EQ(c->clips()[0].curves.size(), 1u);

  // An empty state list or unreadable text is fatal, unlike the faults above: the result is null
  // and the reason goes to `error` instead of `warnings`.
  EXPECT_EQ(AnimatorController::Parse("{ \"states\": [] }", "bad.json", error, warnings), nullptr);
  EXPECT_NE(error.find("bad.json"), std::string::npos);
  EXPECT_EQ(AnimatorController::Parse("{ oops", "bad.json", error, warnings), nullptr);
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTriggersFromAnyState) {
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "idle");
  animator->SetTrigger("show");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "show");
  // The trigger was used up: no second entry next frame.
  const float time = animator->stateTime();
  Frames(1);
  // Entering "show" again would restart its time, so an advance of exactly one frame proves that
  // the trigger did not fire twice.
  EXPECT_NEAR(animator->stateTime(), time + kFrame, 1e-5f);
  animator->SetTrigger("hide");
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "hide");
}

TEST_F(AnimatorTest, TriggersWaitUntilUsedOrReset) {
  // While "hint" stays true the state's own way out is closed, so a leftover "show" trigger would
  // be the one thing that could move the animator.
  animator->SetBool("hint", true);
  Frames(1);
  ASSERT_EQ(animator->currentStateName(), "hint");
  // A trigger reset before the animator looks at it is never seen.
  animator->SetTrigger("show");
  animator->ResetTrigger("show");
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "hint");
}

TEST_F(AnimatorTest, BoolConditionsAndExitTime) {
  EXPECT_TRUE(animator->GetBool("open"));  // its default
  animator->SetBool("hint", true);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "hint");
  Frames(5);
  EXPECT_EQ(animator->currentStateName(), "hint");  // a bool holds, it is not used up
  animator->SetBool("hint", false);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "idle");

  animator->Play("show");
  // 59 frames are 0.983 s, just short of the exit time. Three more make 1.033 s, enough to cover
  // rounding and the frame in which the transition is taken.
  Frames(59);
  EXPECT_EQ(animator->currentStateName(), "show");
  Frames(3);  // one pass of the one-second clip, then the exit-time transition
  EXPECT_EQ(animator->currentStateName(), "rest");
}

TEST_F(AnimatorTest, ClipWritesTheObjectAndItsChildren) {
  animator->Play("show");
  Frames(30);  // half-way through the one-second clip
  const Vector3 s = go->transform()->localScale();
  // The tolerance is tighter than one frame: at frame 31 the scale would already be 2 * 0.267 =
  // 0.534 instead of 0.5. The first tick after Play must therefore advance the clip by a full
  // step.
  EXPECT_NEAR(s.x, 2.0f * 0.25f, 1e-2f);  // InQuad at 0.5
  EXPECT_NEAR(s.y, 2.0f * 0.25f, 1e-2f);
  EXPECT_FLOAT_EQ(s.z, 1.0f);  // not keyed
  EXPECT_NEAR(title->transform()->localPosition().y, 5.0f, 0.1f);
  EXPECT_NEAR(titlePanel->color().r, 0.5f, 0.02f);
  EXPECT_NEAR(titlePanel->color().b, 0.5f, 0.02f);
  // 70 frames in all, so the animator has moved on to "rest", which has no clip. The last key
  // values must stay on the objects after the state that wrote them is left.
  Frames(40);
  EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(titlePanel->color(), Color(0, 0, 1, 1));
}

TEST_F(AnimatorTest, FinishedOneShotClipLeavesTheObjectToOthers) {
  animator->Play("grow");
  // The clip ends at 0.25 s, which is frame 15, so it is over by now. "grow" has no transition
  // out, and the animator stays in the finished state.
  Frames(20);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
  go->transform()->SetLocalScale({5, 1, 1});  // a tween or a behaviour takes over
  Frames(2);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 5.0f);
  EXPECT_EQ(animator->currentStateName(), "grow");
}

TEST_F(AnimatorTest, ActiveCurveSwitchesAChild) {
  animator->Play("show");
  Frames(1);
  EXPECT_FALSE(frame->activeSelf());
  // 31 frames in total, one past the key at 0.5 s that switches the child on again.
  Frames(30);
  EXPECT_TRUE(frame->activeSelf());
}

TEST_F(AnimatorTest, EventsCallOperationsWithTheirArguments) {
  animator->Play("show");
  Frames(1);
  EXPECT_EQ(panel->counted, 1);  // the event at time 0
  // 63 frames are 1.05 s, past the event at time 1, which adds 10 to the 1 already counted. That
  // event sits on the clip's very end and must be delivered even though the exit-time transition
  // leaves the state there.
  Frames(62);
  EXPECT_EQ(panel->counted, 11);
  EXPECT_EQ(titlePanel->counted, 0);  // only the animator's own object is called

  // A looping clip calls its event once per loop.
  animator->SetBool("hint", true);
  // The transition to "hint" starts from "idle", so the animator is put back there first. The
  // event is then due at 0.25 s and 0.75 s of the second in "hint", and 11 + 2 * 100 = 211.
  animator->Play("idle");
  Frames(61);  // a second in "hint": two loops of 0.5 s
  EXPECT_EQ(panel->counted, 211);
}

TEST_F(AnimatorTest, HideClipEndsByCallingTheOperationThatDeactivatesThePanel) {
  animator->SetTrigger("hide");
  Frames(15);
  EXPECT_TRUE(go->activeSelf());
  // TestPanel has no "alpha" property, so the curve has to act on the alpha of its colour. Halfway
  // through the 0.5 s fade it is 0.5, and the tolerance of 0.05 allows one frame of 0.033.
  EXPECT_NEAR(panel->color().a, 0.5f, 0.05f);  // alpha only
  EXPECT_FLOAT_EQ(panel->color().r, 1.0f);
  Frames(20);
  EXPECT_FALSE(go->activeSelf());
  // Shown again, the animator starts over in its default state.
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozenInPlace) {
  animator->Play("lift");
  // The position curve rises 4 units in 2 s, so one second of clip time gives y = 2.
  Frames(30);  // speed 2: one second of the clip
  const float y = go->transform()->localPosition().y;
  EXPECT_NEAR(y, 2.0f, 0.05f);
  animator->SetEnabled(false);
  Frames(30);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().y, y);
  EXPECT_EQ(animator->currentStateName(), "lift");
  animator->SetEnabled(true);
  // 15 frames at speed 2 add 0.5 s, giving y = 3. Had the disabled frames counted, the clip would
  // stand at 2.5 s, wrap to 0.5 s and give y = 1.
  Frames(15);
  EXPECT_NEAR(go->transform()->localPosition().y, 3.0f, 0.05f);  // goes on from where it stopped
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
  Frames(1);
  animator->SetTrigger("jump");
  animator->Play("fly");
  EXPECT_FALSE(animator->GetBool("show"));  // a trigger, not a bool
  // Gives a wrongly accepted trigger or Play request the chance to take effect before the state is
  // checked.
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_TRUE(Warned("no trigger named \"jump\""));
  EXPECT_TRUE(Warned("no state named \"fly\""));
  EXPECT_TRUE(Warned("no bool named \"show\""));
}

TEST_F(AnimatorTest, MissingChildOrOperationIsReportedOnce) {
  // The missing child and operation cannot be seen from the JSON alone: ParseController accepts it
  // without a warning, and the problem shows up while the clip runs. No default state is named,
  // yet "a" has to run for the warnings to appear.
  const char* json = R"({
    "parameters": [],
    "states": [ { "name": "a", "clip": "c" } ],
    "clips": { "c": { "loop": true, "length": 0.1,
      "curves": [ { "path": "Nobody", "property": "rotation", "keys": [ { "time": 0, "value": 5 } ] } ],
      "events": [ { "time": 0.05, "function": "Vanish" } ] } }
  })";
  auto other = ParseController(json);
  animator->SetController(other.get());
  // Half a second is five loops of 0.1 s, so the event falls due about five times and the curve is
  // applied over many frames, while one warning is expected for each.
  Frames(30);
  int pathWarnings = 0, opWarnings = 0;
  for (const auto& w : warnings) {
    pathWarnings += w.find("\"Nobody\"") != std::string::npos;
    opWarnings += w.find("\"Vanish\"") != std::string::npos;
  }
  EXPECT_EQ(pathWarnings, 1);
  EXPECT_EQ(opWarnings, 1);
  animator->SetController(controller.get());  // `other` dies with this test
}

TEST_F(AnimatorTest, SampleControllerLoadsAsAnAsset) {
  // Must exist before the load below, which names the file relative to this content folder.
  AssetDatabase db(ZK_SOURCE_CONTENT_DIR);
  const auto* sample = Assets::Load<AnimatorController>("animators/panel.json");
  ASSERT_NE(sample, nullptr);
  // The streamed message is evaluated just when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  std::string why;
  // Sets the controller by field name through the type registry instead of calling SetController,
  // so the registered asset field is tested too.
  ASSERT_TRUE(TypeRegistry::Global().SetField(animator, "controller", Value::MakeAsset(sample), why)) << why;
  GameObject::Create("Panel", go->transform())->AddComponent<TestPanel>();
  animator->SetTrigger("show");
  Frames(30);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-3f);
  animator->SetTrigger("hide");
  Frames(20);
  EXPECT_FALSE(go->activeSelf());  // its hide clip ends by calling OnHide
  animator->SetController(controller.get());  // the database goes before the world
}
