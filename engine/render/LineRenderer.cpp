/*
 * Draws a line through a list of points as a polyline, keeping the triangles between frames.
 * Setters and reflected properties only change the inputs; BuildDrawCommands turns them into a
 * key, and either reuses what the cache holds for it or tessellates again and stores the result.
 */
#include "platform/runtime/render/LineRenderer.h"

#include "engine/render/DrawCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/Shapes.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

void LineRenderer::Reflect(ClassBuilder<LineRenderer>& b) {
  b.Base<Renderer>()
      .Property("positions", &LineRenderer::positions, &LineRenderer::SetPositions)
      .Property("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::SetUseWorldSpace)
      .Property("width", &LineRenderer::width, &LineRenderer::SetWidth)
      .Property("startColor", &LineRenderer::startColor, &LineRenderer::SetStartColor)
      .Property("endColor", &LineRenderer::endColor, &LineRenderer::SetEndColor)
      .Property("roundCaps", &LineRenderer::roundCaps, &LineRenderer::SetRoundCaps)
      .Property("loop", &LineRenderer::loop, &LineRenderer::SetLoop);
}

LineRenderer::LineRenderer() : _drawCache(std::make_unique<DrawCache>()) {}
// Defined here, where DrawCache is a complete type, because the unique_ptr has to be able to
// delete it.
LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) { _positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

// An index out of range is ignored and does not grow the list, so SetPositionCount has to come
// first.
void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) _positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? _positions[index] : Vector3(0, 0, 0);
}

void LineRenderer::BuildDrawCommands(DrawList& list, const RenderView& view) {
  if (_positions.empty() || _width <= 0) return;
  const Affine2 xf = _useWorldSpace ? Affine2::Identity() : Affine2::FromMatrix(transform()->localToWorldMatrix());
  // Everything the triangles depend on; the same again draws last frame's.
  DrawCache& cache = *_drawCache;
  cache.BeginKey();
  cache.Add(xf);
  cache.Add(list.worldUnitsPerPixel());
  cache.Add(std::span<const Vector3>(_positions));
  cache.Add(_width);
  cache.Add(_startColor);
  cache.Add(_endColor);
  cache.Add(_roundCaps);
  cache.Add(_loop);
  // Layer and order are given before the cache is asked and are not part of the key: changing them
  // alone still reuses the triangles.
  list.Begin(DrawSpace::World, sortingLayerIndex(), orderInLayer());
  if (cache.Reuse(list)) return;
  std::vector<Vector2> pts;
  pts.reserve(_positions.size());
  for (const Vector3& p : _positions) pts.emplace_back(p.x, p.y);
  list.SetTransform(xf);
  Shapes::Polyline(list, pts, _width, _startColor, _endColor, _roundCaps ? LineCap::Round : LineCap::Butt, _loop);
  cache.Store(list);
}
