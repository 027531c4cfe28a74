// DrawList: the frame's draw commands. Every drawable (sprites, lines, particles,
// skeletons, UI, text) appends coloured triangles here; the RenderSystem sorts
// the commands and the Display draws them with its rasteriser.
//
// How to add a shape (inside a renderer's BuildDrawCommands, or an overlay
// provider given to RenderSystem::AddOverlayProvider):
//
//   list.Begin(DrawSpace::World, SortingLayers::IndexOf("Default"), orderInLayer);
//   list.SetTransform(Affine2::FromMatrix(transform()->localToWorldMatrix()));
//   Shapes::FillCircle(list, {0, 0}, 0.5f, Paint(Color::RGB8(255, 200, 0)));
//   Shapes::Polyline(list, points, 0.1f, Paint(Color::Black()), LineCap::Round);
//
// Shapes take points in local units, map them through the list's transform and
// feather the edge in the command's space, so anti-aliasing stays one pixel wide.
// To emit raw triangles (glyph quads...), AddVertex positions are already in
// the command's space (world units, or screen pixels with y down from the top
// left); indices are relative to the command's first vertex:
//
//   list.Begin(DrawSpace::Screen, SortingLayers::IndexOf("UI"), 0, glyphTexture);
//   uint32_t i = list.AddVertex({x, y}, Rgba8::From(color), {u, v});  ... x4
//   list.AddTriangle(i, i + 1, i + 2); list.AddTriangle(i, i + 2, i + 3);
//
// Order on screen: all world commands (transformed by the camera), then all screen
// commands; within a space by sorting layer, then order in layer, then the order
// of Begin calls. Nothing here depends on time or on uninitialised memory, so the
// same calls give the same pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Affine2.h"
#include "platform/runtime/math.h"

// 8-bit straight-alpha colour, the layout of SDL_Color.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  static Rgba8 From(const Color& c) {
    auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  bool operator==(const Rgba8&) const = default;
};

struct DrawVertex {
  Vector2 position;  // in the command's space
  Rgba8 color;
  Vector2 uv;  // 0..1 over the command's texture; ignored without one
};

enum class DrawSpace : uint8_t {
  World,   // world units, y up; the camera maps them to pixels
  Screen,  // pixels of the drawable, origin top left, y down
};

enum class DrawBlend : uint8_t {
  Alpha,     // src over dst
  Additive,  // dst + src * alpha (sparks, glows)
  Replace,   // src, alpha ignored (effects that cover the whole screen)
};

struct DrawCommand {
  DrawSpace space = DrawSpace::World;
  DrawBlend blend = DrawBlend::Alpha;
  int sortingLayer = 0;
  int orderInLayer = 0;
  uint32_t sequence = 0;  // Begin order; keeps equal keys stable
  uint32_t texture = 0;   // a texture id of the Display, 0 = untextured
  uint32_t firstVertex = 0, vertexCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;
};

class DrawList {
 public:
  // Drops every command; keeps the memory for the next frame.
  void Clear();

  // World units covered by one pixel (the camera's scale); screen space is
  // always 1. Set by the RenderSystem before renderers build.
  void SetWorldUnitsPerPixel(float units) { _worldUnitsPerPixel = units > 0 ? units : 1.0f; }
  float worldUnitsPerPixel() const { return _worldUnitsPerPixel; }

  // Starts a command; vertices and triangles added until the next Begin belong
  // to it. Resets the transform to the identity and the tint to white.
  void Begin(DrawSpace space, int sortingLayer, int orderInLayer, uint32_t texture = 0,
             DrawBlend blend = DrawBlend::Alpha);

  // Local-to-space map used by the shape builders (not by AddVertex).
  void SetTransform(const Affine2& t) { _transform = t; }
  const Affine2& transform() const { return _transform; }

  // The current command's units per pixel (world units or 1).
  float pixel() const;
  // Colour multiplier the shape builders apply (a renderer's tint, a fade).
  void SetTint(const Color& tint) { _tint = tint; }
  const Color& tint() const { return _tint; }

  // Appends a vertex to the current command; returns its index relative to
  // the command's first vertex. Begin must have been called.
  uint32_t AddVertex(Vector2 position, Rgba8 color, Vector2 uv = {0, 0}) {
    _vertices.push_back({position, color, uv});
    return _commands.back().vertexCount++;
  }
  void AddTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
    _indices.push_back(static_cast<int>(i0));
    _indices.push_back(static_cast<int>(i1));
    _indices.push_back(static_cast<int>(i2));
    _commands.back().indexCount += 3;
  }
  // Appends vertices and triangles whose indices count from the first of
  // `vertices` (triangles built before, as DrawCache keeps them).
  void AddTriangles(std::span<const DrawVertex> vertices, std::span<const int> indices);
  // Index the next AddVertex will return.
  uint32_t nextVertex() const { return _commands.back().vertexCount; }
  bool hasCommand() const { return !_commands.empty(); }

  // Orders the commands for drawing (stable; see the top of this file).
  void Sort();

  const std::vector<DrawCommand>& commands() const { return _commands; }
  const std::vector<DrawVertex>& vertices() const { return _vertices; }
  const std::vector<int>& indices() const { return _indices; }
  size_t triangleCount() const { return _indices.size() / 3; }

 private:
  std::vector<DrawCommand> _commands;
  std::vector<DrawVertex> _vertices;
  std::vector<int> _indices;
  uint32_t _sequence = 0;
  Affine2 _transform;
  Color _tint = Color::White();
  float _worldUnitsPerPixel = 1.0f;
};
