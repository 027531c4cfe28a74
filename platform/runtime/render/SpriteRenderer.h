// SpriteRenderer: a flat vector sprite — a box, rounded box, circle (an ellipse
// when the size is not square), polygon or capsule with fill, vertical gradient
// and outline; or a vector image from content/sprites/. Sizes are local units
// (world units at scale 1), centred on the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/render/Renderer.h"

enum class SpriteShape { Box, RoundedBox, Circle, Polygon, Capsule };

template <class C>
class ClassBuilder;
class DrawCache;
class VectorSprite;

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;
  static void Reflect(ClassBuilder<SpriteRenderer>& b);

  SpriteShape shape() const { return _shape; }
  void SetShape(SpriteShape shape) { _shape = shape; }
  // Width and height of the shape (of one tile when tiled). Negative values
  // are taken as their magnitude. Default 1 × 1.
  Vector2 size() const { return _size; }
  void SetSize(Vector2 size);
  // RoundedBox corner radius, clamped to half the shorter side.
  float cornerRadius() const { return _cornerRadius; }
  void SetCornerRadius(float radius) { _cornerRadius = radius < 0 ? 0 : radius; }
  // Polygon outline in local units, any winding, convex or concave.
  const std::vector<Vector2>& points() const { return _points; }
  void SetPoints(std::vector<Vector2> points) { _points = std::move(points); }

  // Fill colour, or with useGradient a vertical gradient from gradientBottom
  // (lowest point) to gradientTop (highest point).
  const Color& fillColor() const { return _fillColor; }
  void SetFillColor(const Color& c) { _fillColor = c; }
  bool useGradient() const { return _useGradient; }
  void SetUseGradient(bool on) { _useGradient = on; }
  const Color& gradientTop() const { return _gradientTop; }
  void SetGradientTop(const Color& c) { _gradientTop = c; }
  const Color& gradientBottom() const { return _gradientBottom; }
  void SetGradientBottom(const Color& c) { _gradientBottom = c; }
  // Outline centred on the edge; width 0 draws none.
  const Color& outlineColor() const { return _outlineColor; }
  void SetOutlineColor(const Color& c) { _outlineColor = c; }
  float outlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float width) { _outlineWidth = width < 0 ? 0 : width; }

  // Tint multiplying everything drawn, alpha included (fades, flashes).
  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }

  // Above 0: the shape repeats along x every size.x (or the image's width)
  // to cover this many local units, centred on the object (ground strips,
  // fences). A tiledWidth that is not a multiple is covered by one more tile.
  float tiledWidth() const { return _tiledWidth; }
  void SetTiledWidth(float width) { _tiledWidth = width < 0 ? 0 : width; }

  bool flipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool flipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }

  // Name of a vector image under content/sprites/ (without ".json", say
  // "coin" or "trees/pine"); when set it replaces the shape: its unit box is
  // stretched to `size`, tinted by `color`, flipped by flipX / flipY and
  // tiled by tiledWidth. A missing or broken image is reported once (naming
  // the object and the file) and the shape is drawn instead.
  const std::string& image() const { return _image; }
  void SetImage(std::string name) {
    _image = std::move(name);
    _imageLooked = false;
  }

  void BuildDrawCommands(DrawList& list, const RenderView& view) override;

 private:
  SpriteShape _shape = SpriteShape::Box;
  Vector2 _size{1, 1};
  float _cornerRadius = 0.1f;
  std::vector<Vector2> _points;
  Color _fillColor = Color::White();
  bool _useGradient = false;
  Color _gradientTop = Color::White();
  Color _gradientBottom = Color::White();
  Color _outlineColor = Color::Black();
  float _outlineWidth = 0;
  Color _color = Color::White();
  float _tiledWidth = 0;
  bool _flipX = false;
  bool _flipY = false;
  std::string _image;
  const VectorSprite* _imageAsset = nullptr;  // owned by the asset cache
  bool _imageLooked = false;                  // looked up since SetImage
  bool _reportedBadPolygon = false;           // say it once, not every frame
  std::vector<int> _visibleTiles;             // this frame's, reused
  std::unique_ptr<DrawCache> _drawCache;      // last frame's triangles
};
