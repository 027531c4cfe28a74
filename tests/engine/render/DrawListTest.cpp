/*
 * Checks the list that shapes append their triangles to: the order Sort gives its commands, what
 * Clear resets, and that shapes without area add nothing. Begin opens the command that the
 * following shapes fill, so it comes before any drawing. Indices count from their command's own
 * first vertex, which lets commands be reordered while the geometry stays put.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"

TEST(DrawList, SortsWorldBeforeScreenThenLayerOrderAndBeginOrder) {
  DrawList list;
  struct Cmd {
    DrawSpace space;
    int layer, order;
  } cmds[] = {
      {DrawSpace::Screen, 0, 0}, {DrawSpace::World, 2, 0}, {DrawSpace::World, 1, 5},
      {DrawSpace::World, 1, 5},  {DrawSpace::World, 1, -1}, {DrawSpace::Screen, 4, -9},
  };
  for (const Cmd& c : cmds) {
    list.Begin(c.space, c.layer, c.order);
    Shapes::FillBox(list, {0, 0}, {1, 1}, Color::White());
  }
  list.Sort();
  std::vector<uint32_t> seq;
  for (const DrawCommand& c : list.commands()) seq.push_back(c.sequence);
  // Layer 1 leads the world commands: order -1 (sequence 4), then the two equal ones at order 5 as
  // they were begun (2, 3), then layer 2 (1). On screen, layer 0 comes before layer 4 despite the
  // latter's order of -9.
  EXPECT_EQ(seq, (std::vector<uint32_t>{4, 2, 3, 1, 0, 5}));
  // Each command keeps its own geometry.
  for (const DrawCommand& c : list.commands()) {
    EXPECT_GT(c.indexCount, 0u);
    for (uint32_t i = 0; i < c.indexCount; ++i) EXPECT_LT(uint32_t(list.indices()[c.firstIndex + i]), c.vertexCount);
  }
}

TEST(DrawList, ClearForgetsEverything) {
  DrawList list;
  list.Begin(DrawSpace::World, 0, 0);
  list.SetTint(Color(1, 0, 0));
  Shapes::FillCircle(list, {0, 0}, 3, Color::White());
  list.Clear();
  EXPECT_TRUE(list.commands().empty());
  EXPECT_TRUE(list.vertices().empty());
  EXPECT_EQ(list.triangleCount(), 0u);
  list.Begin(DrawSpace::World, 0, 0);
  EXPECT_EQ(list.commands()[0].sequence, 0u);
  EXPECT_EQ(list.tint(), Color::White());
}

// Degenerate input draws nothing rather than garbage.
TEST(Shapes, DegenerateInputDrawsNothing) {
  DrawList list;
  list.Begin(DrawSpace::Screen, 0, 0);
  const Vector2 two[2] = {{0, 0}, {5, 5}};
  const Vector2 line[3] = {{0, 0}, {5, 5}, {10, 10}};
  const Vector2 same[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  Shapes::FillPolygon(list, two, Color::White());
  // Three points, but all on one line, so the area is still zero.
  Shapes::FillPolygon(list, line, Color::White());
  Shapes::FillPolygon(list, same, Color::White());
  Shapes::FillBox(list, {0, 0}, {0, 4}, Color::White());
  Shapes::Polyline(list, two, 0, Color::White());
  Shapes::Line(list, {3, 3}, {3, 3}, 4, Color::White(), LineCap::Butt);
  EXPECT_EQ(list.triangleCount(), 0u);
}
