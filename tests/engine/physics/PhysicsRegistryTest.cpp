// Scene data reaches the physics components through the type registry and
// their setters, so loaded values get the same checks as calls from code.
#include "engine/physics/PhysicsTypes.h"
#include "platform/runtime/registry.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using Registry = PhysicsScene;

TEST_F(Registry, ComponentsAreMadeByNameAndTheirFieldsGoThroughSetters) {
  // The lookups by name below depend on this having filled the global registry.
  RegisterPhysicsComponents();
  TypeRegistry& r = TypeRegistry::Global();
  const ClassInfo* box = r.Find("BoxCollider2D");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->makeComponent);
  EXPECT_NE(box->FindField("isTrigger"), nullptr) << "the base's fields come along";
  // The base is registered so that its fields can be inherited, but its factory is empty and data
  // naming it cannot create one.
  EXPECT_EQ(r.Find("Collider2D")->makeComponent, nullptr) << "the base is not made by data";

  GameObject* go = GameObject::Create("Wall");
  // The factory returns a bare component, which belongs to no object until AddComponentRaw
  // attaches it. The cast relies on the name looked up above.
  auto* collider = static_cast<BoxCollider2D*>(go->AddComponentRaw(box->makeComponent()));
  std::string why;
  // The setter drops the sign, so -2 becomes 2. The box then reaches 1 by 1.5 from its centre,
  // which takes in the point (0.9, 1.4).
  ASSERT_TRUE(r.SetField(collider, "size", Value::MakeVector2({-2, 3}), why)) << why;
  EXPECT_EQ(collider->size(), Vector2(2, 3)) << "the setter's rule applies to data";
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 1.4f}), collider) << "and the live shape follows";

  auto* rb = static_cast<Rigidbody2D*>(go->AddComponentRaw(r.Find("Rigidbody2D")->makeComponent()));
  ASSERT_TRUE(r.SetField(rb, "bodyType", Value::MakeString("Kinematic"), why)) << why;
  EXPECT_TRUE(rb->isKinematic());
  // An unknown enum name is refused, and the message has to list names that would work.
  EXPECT_FALSE(r.SetField(rb, "bodyType", Value::MakeString("Floating"), why));
  EXPECT_NE(why.find("Dynamic"), std::string::npos) << why;

  auto* hinge = static_cast<HingeJoint2D*>(go->AddComponentRaw(r.Find("HingeJoint2D")->makeComponent()));
  // The limits come in the wrong way round, and the setter swaps them so that min stays below max.
  Value limits = Value::MakeStruct({{"min", Value::MakeFloat(10)}, {"max", Value::MakeFloat(-10)}});
  Debug::SetQuiet(true);
  ASSERT_TRUE(r.SetField(hinge, "limits", limits, why)) << why;
  Debug::SetQuiet(false);
  EXPECT_EQ(hinge->limits().min, -10.0f);
  EXPECT_EQ(hinge->limits().max, 10.0f);

  const ClassInfo* material = r.Find("PhysicsMaterial2D");
  ASSERT_NE(material, nullptr);
  ASSERT_TRUE(material->makeAsset);
  std::unique_ptr<Asset> ice = material->makeAsset();
  ASSERT_TRUE(r.SetField(ice.get(), "friction", Value::MakeFloat(-1), why)) << why;
  // Negative friction is raised to 0, not made positive as the size was.
  EXPECT_EQ(static_cast<PhysicsMaterial2D*>(ice.get())->friction(), 0.0f);
  collider->SetSharedMaterial(static_cast<PhysicsMaterial2D*>(ice.get()));
  EXPECT_EQ(collider->friction(), 0.0f);
  // The collider lives until the fixture is torn down, longer than the material owned by this
  // function, so the link is cleared here. Without a material, friction falls back to 0.4.
  collider->SetSharedMaterial(nullptr);
  EXPECT_FLOAT_EQ(collider->friction(), 0.4f);
}

}  // namespace
}  // namespace physics_test
