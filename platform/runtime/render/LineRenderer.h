// LineRenderer: a thick polyline with round joins (ropes, chains, laser beams,
// trails), coloured from start to end.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/render/Renderer.h"

template <class C>
class ClassBuilder;
class DrawCache;

class LineRenderer final : public Renderer {
 public:
  LineRenderer();
  ~LineRenderer() override;
  static void Reflect(ClassBuilder<LineRenderer>& b);

  // Points in world units, or in the object's local units when
  // useWorldSpace is false (then they move, turn and scale with it).
  const std::vector<Vector3>& positions() const { return _positions; }
  void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
  int positionCount() const { return static_cast<int>(_positions.size()); }
  // Grows or shrinks the list; new points are at the origin.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored.
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;

  bool useWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
  // Width in world (or local) units; default 0.1.
  float width() const { return _width; }
  void SetWidth(float width) { _width = width < 0 ? 0 : width; }
  const Color& startColor() const { return _startColor; }
  void SetStartColor(const Color& c) { _startColor = c; }
  const Color& endColor() const { return _endColor; }
  void SetEndColor(const Color& c) { _endColor = c; }
  // Sets both ends.
  void SetColor(const Color& c) { _startColor = _endColor = c; }
  // Round caps at both ends (default), or square-cut ends.
  bool roundCaps() const { return _roundCaps; }
  void SetRoundCaps(bool round) { _roundCaps = round; }
  // Joins the last point back to the first.
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }

  void BuildDrawCommands(DrawList& list, const RenderView& view) override;

 private:
  std::vector<Vector3> _positions;
  bool _useWorldSpace = true;
  float _width = 0.1f;
  Color _startColor = Color::White();
  Color _endColor = Color::White();
  bool _roundCaps = true;
  bool _loop = false;
  std::unique_ptr<DrawCache> _drawCache;  // last frame's triangles
};
