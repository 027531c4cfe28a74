// The type registry: fields and operations of live objects through Values.
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// Works on live objects in a bare World, with no content folder or scene file. Fields and
// operations are reached by name through the global TypeRegistry, as data would reach them, and
// the results are read straight from the C++ members.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types are registered first, since the field and operation lookups in these tests depend
    // on them. The scene is reset before Create, which takes no scene argument.
    UseSceneTestTypes();
    world.ResetActiveScene("Test");
    go = GameObject::Create("Runner");
    mover = go->AddComponent<Mover>();
  }
  // Starts from an empty reason on each call, so text from an earlier failure cannot leak into a
  // later check. whyOut is written on success as well as on failure.
  bool Set(Object* obj, const std::string& field, const Value& v, std::string* whyOut = nullptr) {
    std::string why;
    bool ok = TypeRegistry::Global().SetField(obj, field, v, why);
    if (whyOut) *whyOut = why;
    return ok;
  }
  World world;
  GameObject* go = nullptr;
  Mover* mover = nullptr;
};

TEST(Registry, FindsClassesByNameTypeAndAlias) {
  UseSceneTestTypes();
  const TypeRegistry& r = TypeRegistry::Global();
  const ClassInfo* counter = r.Find("Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(r.Find<Counter>(), counter);
  // An alias leads to the very same ClassInfo, not to a copy, so data using the old name gets the
  // current class.
  EXPECT_EQ(r.Find("OldCounter"), counter);
  EXPECT_EQ(r.Find("Nope"), nullptr);
  EXPECT_TRUE(counter->makeComponent);
  EXPECT_FALSE(r.Find("Transform")->makeComponent) << "data never creates a transform";
  EXPECT_FALSE(r.Find("NotesAsset")->makeAsset) << "an abstract registration has no factory";
  EXPECT_EQ(r.FindEnum("MoveMode")->values.size(), 2u);
}

TEST(Registry, RegisteringANameTwiceIsRefused) {
  // A local registry keeps the deliberate clash out of the global one that other tests share.
  TypeRegistry local;
  ASSERT_NE(local.RegisterComponent<Counter>("Counter"), nullptr);
  LogCapture log;
  // Asserts in a debug build; in release it is logged and the first one stays.
  EXPECT_DEBUG_DEATH(local.RegisterComponent<Gauge>("Counter"), "");
#ifdef NDEBUG
  // In a debug build the death test runs its statement in a child process, so nothing is logged
  // here and these checks would fail. With NDEBUG the statement runs in this process and its
  // effects can be examined.
  EXPECT_TRUE(log.Has("'Counter' is registered twice"));
  EXPECT_EQ(local.Find("Counter")->type, std::type_index(typeid(Counter)));
  // The refused class is not reachable by its C++ type either, so a failed registration leaves
  // nothing half entered.
  EXPECT_EQ(local.Find<Gauge>(), nullptr);
#endif
}

TEST(Registry, RegisterModuleRunsOnce) {
  TypeRegistry local;
  EXPECT_TRUE(local.RegisterModule("tests", RegisterSceneTestTypes));
  // The module name is the key. Running the function again would register its class names twice,
  // which asserts in a debug build.
  EXPECT_FALSE(local.RegisterModule("tests", RegisterSceneTestTypes));
  EXPECT_NE(local.Find("Mover"), nullptr);
}

TEST_F(RegistryTest, FieldsReadAndWriteEveryKindOfMember) {
  GameObject* other = GameObject::Create("Other");
  Mover* otherMover = other->AddComponent<Mover>();
  TestConfig config;
  EXPECT_TRUE(Set(mover, "speed", Value::MakeInt(4)));  // an integer is a fine number
  EXPECT_TRUE(Set(mover, "count", Value::MakeFloat(3.0)));  // and a whole number a fine integer
  EXPECT_TRUE(Set(mover, "label", Value::MakeString("跑者")));
  EXPECT_TRUE(Set(mover, "mode", Value::MakeString("Swing")));
  EXPECT_TRUE(Set(mover, "target", Value::MakeObject(other)));  // an object means its transform here
  EXPECT_TRUE(Set(mover, "buddy", Value::MakeObject(other)));   // and its Mover here
  EXPECT_TRUE(Set(mover, "tint", Value::MakeColor(Color(1, 0, 0, 1))));
  EXPECT_TRUE(Set(mover, "offset", Value::MakeVector2({2, 3})));
  // The second item is a 2D vector in a list of 3D ones; it is widened to (4, 5, 0).
  EXPECT_TRUE(Set(mover, "waypoints", Value::MakeList({Value::MakeVector3({1, 2, 3}), Value::MakeVector2({4, 5})})));
  // The step leaves out "at", which is allowed: a struct value may name just some of its members.
  EXPECT_TRUE(Set(mover, "steps", Value::MakeList({Value::MakeStruct({{"wait", Value::MakeFloat(0.5)}})})));
  EXPECT_TRUE(Set(mover, "config", Value::MakeAsset(&config)));

  EXPECT_FLOAT_EQ(mover->speed, 4);
  EXPECT_EQ(mover->count, 3);
  EXPECT_EQ(mover->label, "跑者");
  EXPECT_EQ(mover->mode, MoveMode::Swing);
  EXPECT_EQ(mover->target.get(), other->transform());
  EXPECT_EQ(mover->buddy.get(), otherMover);
  EXPECT_EQ(mover->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(mover->offset, Vector2(2, 3));
  ASSERT_EQ(mover->waypoints.size(), 2u);
  EXPECT_EQ(mover->waypoints[1], Vector3(4, 5, 0));
  ASSERT_EQ(mover->steps.size(), 1u);
  EXPECT_FLOAT_EQ(mover->steps[0].wait, 0.5f);
  EXPECT_EQ(mover->config, &config);

  // Reading gives back what was set, enums as numbers.
  const TypeRegistry& r = TypeRegistry::Global();
  EXPECT_EQ(r.GetField(mover, "mode"), Value::MakeInt(1));
  // The field was set with the GameObject but reads back as its Transform, because the conversion
  // happens on writing and the original form is not kept.
  EXPECT_EQ(r.GetField(mover, "target"), Value::MakeObject(other->transform()));
  // 0.5 is exact in binary, so the float member compares equal as a double without a tolerance.
  EXPECT_EQ(r.GetField(mover, "steps").items[0].Member("wait")->number, 0.5);
  // Reading an unknown field gives an empty Value instead of an error.
  EXPECT_TRUE(r.GetField(mover, "nothing").isNone());
}

struct BadValue {
  const char* field;
  Value value;
  const char* reason;
};

TEST_F(RegistryTest, ValuesThatDoNotFitAreRefusedWithAReasonAndChangeNothing) {
  // Belongs to no object; it just supplies the default field values to compare against at the end.
  Mover before;
  // The list starts non-empty so that clearing it, or applying part of a new one, would show.
  mover->waypoints = {{9, 9, 9}};
  GameObject* bare = GameObject::Create("Bare");
  // Some rows sit close to values accepted elsewhere: 2.5 is refused for count where 3.0 is fine,
  // and three numbers as a vector do not pass for a colour. In the waypoints row the first item is
  // valid, so the refusal must come from item [1].
  const BadValue cases[] = {
      {"speed", Value::MakeString("fast"), "expected a number, got a string"},
      {"count", Value::MakeFloat(2.5), "expected an integer, got a number"},
      {"count", Value::MakeInt(int64_t(1) << 40), "out of range"},
      {"label", Value::MakeBool(true), "expected a string, got a boolean"},
      {"mode", Value::MakeString("Sideways"), "'Sideways' is not one of Spin, Swing"},
      {"mode", Value::MakeInt(7), "7 is not one of Spin, Swing"},
      {"buddy", Value::MakeObject(bare), "'Bare' has no Mover"},
      {"tint", Value::MakeVector3({1, 1, 1}), "expected a colour"},
      {"waypoints", Value::MakeList({Value::MakeVector3({1, 1, 1}), Value::MakeString("x")}), "[1]: expected a 3D vector"},
      {"steps", Value::MakeList({Value::MakeStruct({{"pause", Value::MakeFloat(1)}})}), "no field 'pause' in MoveStep"},
      {"config", Value::MakeObject(bare), "expected a TestConfig asset, got an object reference"},
  };
  for (const BadValue& c : cases) {
    std::string why;
    EXPECT_FALSE(Set(mover, c.field, c.value, &why)) << c.field;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.field << ": " << why;
  }
  EXPECT_FLOAT_EQ(mover->speed, before.speed);
  EXPECT_EQ(mover->count, before.count);
  EXPECT_EQ(mover->mode, before.mode);
  EXPECT_FALSE(mover->buddy);
  ASSERT_EQ(mover->waypoints.size(), 1u) << "a list with one bad item is not half-applied";
  EXPECT_EQ(mover->waypoints[0], Vector3(9, 9, 9));
}

TEST_F(RegistryTest, PropertiesGoThroughTheSetter) {
  Gauge* gauge = go->AddComponent<Gauge>();
  EXPECT_TRUE(Set(gauge, "level", Value::MakeFloat(5)));
  // Writing 5 gives 1 because the setter limits the level. A write straight to the member would
  // have left 5.
  EXPECT_FLOAT_EQ(gauge->level(), 1.0f);
  EXPECT_EQ(TypeRegistry::Global().GetField(gauge, "level"), Value::MakeFloat(1.0));
}

TEST_F(RegistryTest, SubclassesTakeTheirBaseFieldsAndOperations) {
  // The object already has a plain Mover. The values are checked on the FastMover itself, so a
  // lookup that found the other component would fail.
  FastMover* fast = go->AddComponent<FastMover>();
  const ClassInfo* info = TypeRegistry::Global().Find("FastMover");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->fields.front().name, "speed") << "base fields come first";
  EXPECT_TRUE(Set(fast, "speed", Value::MakeFloat(8)));
  EXPECT_TRUE(Set(fast, "boost", Value::MakeFloat(3)));
  std::string why;
  // Jump is an operation of Mover; count becoming 1 shows that the inherited entry ran on this
  // instance.
  EXPECT_TRUE(TypeRegistry::Global().Call(fast, "Jump", {}, why));
  EXPECT_FLOAT_EQ(fast->speed, 8);
  EXPECT_FLOAT_EQ(fast->boost, 3);
  EXPECT_EQ(fast->count, 1);
  EXPECT_EQ(info->bases, std::vector<std::string>{"Mover"});
}

TEST_F(RegistryTest, OperationsTakeTheirArgumentKinds) {
  const TypeRegistry& r = TypeRegistry::Global();
  std::string why;
  GameObject* other = GameObject::Create("Other");
  // Arguments are converted like field values: an integer serves for a float and a name for an
  // enum.
  EXPECT_TRUE(r.Call(mover, "SetSpeed", Value::MakeInt(6), why));
  EXPECT_TRUE(r.Call(mover, "Say", Value::MakeString("你好"), why));
  EXPECT_TRUE(r.Call(mover, "SetMode", Value::MakeString("Swing"), why));
  EXPECT_TRUE(r.Call(mover, "Follow", Value::MakeObject(other), why));
  EXPECT_FLOAT_EQ(mover->speed, 6);
  EXPECT_EQ(mover->said, "你好");
  EXPECT_EQ(mover->mode, MoveMode::Swing);
  EXPECT_EQ(mover->followed.get(), other);

  EXPECT_FALSE(r.Call(mover, "SetSpeed", Value::MakeString("fast"), why));
  EXPECT_NE(why.find("expected a number"), std::string::npos) << why;
  EXPECT_FALSE(r.Call(mover, "Fly", {}, why));
  EXPECT_EQ(why, "no operation 'Fly'");
  const OperationInfo* jump = r.Find("Mover")->FindOperation("Jump");
  // check needs no target object, so an argument can be tested without running the operation.
  EXPECT_FALSE(jump->check(Value::MakeInt(1), why));
  EXPECT_EQ(why, "takes no argument");
  EXPECT_EQ(r.Find("Mover")->FindOperation("SetMode")->argument.Describe(), "one of Spin, Swing");
}

TEST_F(RegistryTest, GameObjectAndTransformAreDescribed) {
  const TypeRegistry& r = TypeRegistry::Global();
  EXPECT_TRUE(Set(go, "name", Value::MakeString("Hero")));
  EXPECT_TRUE(Set(go, "layer", Value::MakeInt(8)));
  EXPECT_TRUE(Set(go->transform(), "localPosition", Value::MakeVector3({1, 2, 3})));
  EXPECT_TRUE(Set(go->transform(), "localEulerAngles", Value::MakeVector3({0, 0, 90})));
  std::string why;
  EXPECT_TRUE(r.Call(go, "SetActive", Value::MakeBool(false), why));
  EXPECT_EQ(go->name(), "Hero");
  EXPECT_EQ(go->layer(), 8);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
  // The angle passes through a quaternion and back, so it returns as roughly 90, not exactly.
  EXPECT_NEAR(r.GetField(go->transform(), "localEulerAngles").vector.z, 90.0f, 1e-3f);
}

// Left out of the registry on purpose, to reach the fallback in TypeName.
class Unregistered : public Behaviour {};

TEST_F(RegistryTest, TypeNameIsTheRegisteredName) {
  EXPECT_EQ(mover->TypeName(), "Mover");
  EXPECT_EQ(go->transform()->TypeName(), "Transform");
  // With no registered name, TypeName falls back to the readable C++ name, including its
  // namespace.
  EXPECT_EQ(go->AddComponent<Unregistered>()->TypeName(), "(anonymous namespace)::Unregistered");
}

TEST_F(RegistryTest, EventListCallsPersistentCallsThenListeners) {
  GameObject* target = GameObject::Create("Target");
  Counter* counter = target->AddComponent<Counter>();
  std::vector<std::string> order;
  EventList e;
  e.AddPersistentCall(counter, "Add", Value::MakeInt(5));
  e.AddPersistentCall(counter, "Hit");
  e.AddPersistentCall(target, "SetActive", Value::MakeBool(false));
  // Add brings hits to 5 and Hit to 6 before this runs. Had listeners gone first, the text would
  // say 0.
  e.AddListener([&] { order.push_back("listener saw " + std::to_string(counter->hits)); });
  e.Invoke();
  EXPECT_EQ(counter->hits, 6);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(order, std::vector<std::string>{"listener saw 6"});

  e.RemoveAllListeners();
  EXPECT_EQ(e.listenerCount(), 0);
  // RemoveAllListeners clears the run-time listeners and leaves the persistent calls alone.
  EXPECT_EQ(e.persistentCallCount(), 3);

  // A destroyed target makes its calls do nothing.
  Object::Destroy(target);
  // No tick runs here, so the pending destruction is carried out by hand. target and counter must
  // not be used after this point.
  world.FlushDestroys();
  LogCapture log;
  e.Invoke();
  EXPECT_TRUE(log.lines().empty()) << log.All();
}

TEST_F(RegistryTest, EventValuesCheckTheTargetOperation) {
  GameObject* target = GameObject::Create("Target");
  Counter* counter = target->AddComponent<Counter>();
  auto call = [](Object* t, const char* method, Value arg = {}) {
    Value c = Value::MakeStruct({{"target", Value::MakeObject(t)}, {"method", Value::MakeString(method)}});
    // The "arg" member is left out when there is no argument, which is how a call without one is
    // written in data.
    if (!arg.isNone()) c.SetMember("arg", arg);
    return c;
  };
  std::string why;
  EXPECT_TRUE(Set(mover, "onHit", Value::MakeEvent({call(counter, "Add", Value::MakeInt(2))})));
  EXPECT_FALSE(Set(mover, "onHit", Value::MakeEvent({call(counter, "Explode")}), &why));
  EXPECT_EQ(why, "[0]: 'Counter' has no operation 'Explode'");
  EXPECT_FALSE(Set(mover, "onHit", Value::MakeEvent({call(counter, "Add", Value::MakeString("two"))}), &why));
  EXPECT_NE(why.find("[0]: Add: expected an integer"), std::string::npos) << why;
  // Both refused values left the earlier list in place, so the one call is still Add with 2, and
  // invoking it gives 2 hits.
  ASSERT_EQ(mover->onHit.persistentCallCount(), 1);
  mover->onHit.Invoke();
  EXPECT_EQ(counter->hits, 2);
}

}  // namespace
