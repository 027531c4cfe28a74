/*
 * Checks that render components can be created by type name and filled field by field through the
 * type registry, the way scene data does it. Make and Set wrap the registry's calls with test
 * checks; the first test goes on to draw the result, and the second shows that refused values
 * leave the component as it was.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/RenderTypes.h"
#include "platform/runtime/registry.h"

namespace {
// Builds a component by registered name and sets fields the way scene data does.
Component* Make(GameObject* go, const char* type) {
  // EXPECT is used because ASSERT can't return from a function with a result; a null return leaves
  // the decision to the caller.
  const ClassInfo* info = TypeRegistry::Global().Find(type);
  EXPECT_NE(info, nullptr) << type;
  if (!info || !info->makeComponent) return nullptr;
  return go->AddComponentRaw(info->makeComponent());
}
// The registry's reason goes into the failure text.
void Set(Object* o, const char* field, const Value& v) {
  std::string why;
  EXPECT_TRUE(TypeRegistry::Global().SetField(o, field, v, why)) << field << ": " << why;
}
}  // namespace

TEST_F(RenderFixture, ComponentsAreBuiltAndFilledFromData) {
  RegisterRenderComponents();
  RegisterRenderComponents();  // twice is harmless
  GameObject* go = GameObject::Create("FromData");
  // The object stays inactive while its components are added and filled, and goes live only when
  // complete.
  go->SetActive(false);
  auto* sprite = dynamic_cast<SpriteRenderer*>(Make(go, "SpriteRenderer"));
  ASSERT_NE(sprite, nullptr);
  Set(sprite, "shape", Value::MakeString("Circle"));
  Set(sprite, "size", Value::MakeVector2({2, 2}));
  Set(sprite, "fillColor", Value::MakeColor(Color::RGB8(0, 255, 0)));
  Set(sprite, "sortingLayer", Value::MakeString("Foreground"));
  Set(sprite, "orderInLayer", Value::MakeInt(3));
  EXPECT_EQ(sprite->shape(), SpriteShape::Circle);
  EXPECT_EQ(sprite->sortingLayer(), "Foreground");
  EXPECT_EQ(TypeRegistry::Global().GetField(sprite, "orderInLayer").integer, 3);

  auto* ps = dynamic_cast<ParticleSystem*>(Make(go, "ParticleSystem"));
  ASSERT_NE(ps, nullptr);
  // A list of structs must arrive as typed bursts.
  Set(ps, "bursts",
      Value::MakeList({Value::MakeStruct({{"time", Value::MakeFloat(0.5)}, {"count", Value::MakeInt(12)}})}));
  Set(ps, "look", Value::MakeString("Streak"));
  ASSERT_EQ(ps->bursts().size(), 1u);
  EXPECT_EQ(ps->bursts()[0].count, 12);
  EXPECT_EQ(ps->look(), ParticleLook::Streak);

  for (const char* t : {"LineRenderer", "Camera", "CameraFollow"}) EXPECT_NE(Make(go, t), nullptr) << t;
  EXPECT_EQ(TypeRegistry::Global().Find("Renderer")->makeComponent, nullptr);  // abstract

  go->SetActive(true);
  Frame();
  // Green here means that the values set by name reached the drawing.
  EXPECT_EQ(RgbAt({0, 0}), 0x00ff00u);
}

// An unknown enum name and a value of the wrong type are both refused, keeping the defaults.
TEST(RenderTypes, BadValuesAreRefusedWithAReason) {
  RegisterRenderComponents();
  World world;
  world.ResetActiveScene("Bad");
  GameObject* go = GameObject::Create("Sprite");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  std::string why;
  EXPECT_FALSE(TypeRegistry::Global().SetField(sprite, "shape", Value::MakeString("Hexagon"), why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(sprite->shape(), SpriteShape::Box);
  EXPECT_FALSE(TypeRegistry::Global().SetField(sprite, "size", Value::MakeString("big"), why));
  EXPECT_EQ(sprite->size(), Vector2(1, 1));
}
