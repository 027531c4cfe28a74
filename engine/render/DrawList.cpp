/*
 * Gathers triangles into shared vertex and index arrays, with each command holding a range of
 * both, so sorting moves only the commands. Vertices and triangles go to the last command, so
 * adding to it must be finished before Sort changes which one is last.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

void DrawList::Clear() {
  _commands.clear();
  _vertices.clear();
  _indices.clear();
  _sequence = 0;
  _transform = Affine2::Identity();
  _tint = Color::White();
}

void DrawList::Begin(DrawSpace space, int sortingLayer, int orderInLayer, uint32_t texture, DrawBlend blend) {
  DrawCommand cmd;
  cmd.space = space;
  cmd.blend = blend;
  cmd.sortingLayer = sortingLayer;
  cmd.orderInLayer = orderInLayer;
  cmd.sequence = _sequence++;
  cmd.texture = texture;
  cmd.firstVertex = static_cast<uint32_t>(_vertices.size());
  cmd.firstIndex = static_cast<uint32_t>(_indices.size());
  _commands.push_back(cmd);
  _transform = Affine2::Identity();
  _tint = Color::White();
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices, std::span<const int> indices) {
  DrawCommand& cmd = _commands.back();
  // Read before vertexCount grows: with 4 vertices already in the command, an incoming index 2
  // becomes 6.
  const int base = static_cast<int>(cmd.vertexCount);
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  const size_t at = _indices.size();
  _indices.resize(at + indices.size());
  for (size_t k = 0; k < indices.size(); ++k) _indices[at + k] = indices[k] + base;
  cmd.vertexCount += static_cast<uint32_t>(vertices.size());
  cmd.indexCount += static_cast<uint32_t>(indices.size());
}

float DrawList::pixel() const {
  // Emptiness is tested first because back() needs an element.
  if (_commands.empty() || _commands.back().space == DrawSpace::Screen) return 1.0f;
  return _worldUnitsPerPixel;
}

void DrawList::Sort() {
  // The sequence is unique, so a plain sort is already stable.
  std::sort(_commands.begin(), _commands.end(), [](const DrawCommand& l, const DrawCommand& r) {
    // World is 0 and Screen 1, so a world command in layer 9 still precedes a screen command in
    // layer 0.
    return std::tie(l.space, l.sortingLayer, l.orderInLayer, l.sequence) <
           std::tie(r.space, r.sortingLayer, r.orderInLayer, r.sequence);
  });
}
