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

float DrawList::pixel() const {
  if (_commands.empty() || _commands.back().space == DrawSpace::Screen) return 1.0f;
  return _worldUnitsPerPixel;
}

void DrawList::Sort() {
  // The sequence is unique, so a plain sort is already stable.
  std::sort(_commands.begin(), _commands.end(), [](const DrawCommand& l, const DrawCommand& r) {
    return std::tie(l.space, l.sortingLayer, l.orderInLayer, l.sequence) <
           std::tie(r.space, r.sortingLayer, r.orderInLayer, r.sequence);
  });
}
