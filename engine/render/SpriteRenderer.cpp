/*
 * Draws a sprite as one vector shape or a loaded vector image, optionally repeated in a row along
 * local x. BuildDrawCommands resolves the image, builds the transform, culls tile by tile, then
 * either reuses the triangles held in the DrawCache or builds the visible tiles and stores them.
 * The cache key must hold every input of those triangles, so a new property that changes the
 * picture has to be added there too. HalfExtent and DrawShape work in one tile's local space;
 * flips, tiling and the object's placement come in through the transform.
 */
#include "platform/runtime/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/Shapes.h"
#include "engine/render/VectorSpriteDrawing.h"
#include "platform/runtime/asset.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/VectorSprite.h"
#include "platform/runtime/transform.h"

void SpriteRenderer::Reflect(ClassBuilder<SpriteRenderer>& b) {
  using S = SpriteRenderer;
  b.Base<Renderer>()
      .Property("shape", &S::shape, &S::SetShape)
      .Property("size", &S::size, &S::SetSize)
      .Property("cornerRadius", &S::cornerRadius, &S::SetCornerRadius)
      .Property("points", &S::points, &S::SetPoints)
      .Property("fillColor", &S::fillColor, &S::SetFillColor)
      .Property("useGradient", &S::useGradient, &S::SetUseGradient)
      .Property("gradientTop", &S::gradientTop, &S::SetGradientTop)
      .Property("gradientBottom", &S::gradientBottom, &S::SetGradientBottom)
      .Property("outlineColor", &S::outlineColor, &S::SetOutlineColor)
      .Property("outlineWidth", &S::outlineWidth, &S::SetOutlineWidth)
      .Property("color", &S::color, &S::SetColor)
      .Property("tiledWidth", &S::tiledWidth, &S::SetTiledWidth)
      .Property("flipX", &S::flipX, &S::SetFlipX)
      .Property("flipY", &S::flipY, &S::SetFlipY)
      .Property("image", &S::image, &S::SetImage);
}

SpriteRenderer::SpriteRenderer() : _drawCache(std::make_unique<DrawCache>()) {}
SpriteRenderer::~SpriteRenderer() = default;

// (-2, 3) is stored as (2, 3), so the half extents, radii and tile step taken from the size don't
// turn negative. Mirroring is the job of flipX and flipY.
void SpriteRenderer::SetSize(Vector2 size) { _size = glm::abs(size); }

namespace {

// Local half extent of one tile of the shape or image, for culling.
Vector2 HalfExtent(const SpriteRenderer& s, const VectorSprite* image) {
  // Matches the Scale(_size) applied when the image is drawn. The outline is left out because only
  // shapes draw one.
  if (image) return image->reach() * s.size();
  Vector2 h = s.size() * 0.5f;
  if (s.shape() == SpriteShape::Polygon) {
    // Polygon points are not scaled by size, so the extent comes from the points themselves: (-3,
    // 1) and (1, 2) give (3, 2), a box symmetric about the origin.
    h = {0, 0};
    for (Vector2 p : s.points()) h = glm::max(h, glm::abs(p));
  }
  return h + Vector2(s.outlineWidth() * 0.5f);
}

void DrawShape(const SpriteRenderer& s, DrawList& list) {
  const Paint paint = s.useGradient() ? Paint(s.gradientTop(), s.gradientBottom()) : Paint(s.fillColor());
  const Vector2 size = s.size();
  const float ow = s.outlineWidth();
  const Color& oc = s.outlineColor();
  switch (s.shape()) {
    case SpriteShape::Box:
      Shapes::FillBox(list, {0, 0}, size, paint);
      if (ow > 0) Shapes::StrokeBox(list, {0, 0}, size, ow, oc);
      break;
    case SpriteShape::RoundedBox:
      Shapes::FillRoundedBox(list, {0, 0}, size, s.cornerRadius(), paint);
      if (ow > 0) Shapes::StrokeRoundedBox(list, {0, 0}, size, s.cornerRadius(), ow, oc);
      break;
    case SpriteShape::Circle:
      Shapes::FillEllipse(list, {0, 0}, size * 0.5f, paint);
      if (ow > 0) Shapes::StrokeEllipse(list, {0, 0}, size * 0.5f, ow, oc);
      break;
    case SpriteShape::Polygon:
      Shapes::FillPolygon(list, s.points(), paint);
      if (ow > 0 && s.points().size() >= 2) Shapes::StrokePolygon(list, s.points(), ow, oc);
      break;
    case SpriteShape::Capsule: {
      // Along the longer side; the shorter one is the diameter.
      bool wide = size.x >= size.y;
      // Size (4, 2) gives r = 1 and reach = 1, so the segment runs from (-1, 0) to (1, 0) and the
      // caps end at x = -2 and 2. Equal sides give reach 0, a circle.
      float r = (wide ? size.y : size.x) * 0.5f;
      float reach = std::max(0.0f, (wide ? size.x : size.y) * 0.5f - r);
      Vector2 a = wide ? Vector2(-reach, 0) : Vector2(0, -reach);
      Vector2 b = -a;
      Shapes::FillCapsule(list, a, b, r, paint);
      if (ow > 0) Shapes::StrokeCapsule(list, a, b, r, ow, oc);
      break;
    }
  }
}

}  // namespace

void SpriteRenderer::BuildDrawCommands(DrawList& list, const RenderView& view) {
  // Comes before the image lookup, so a fully transparent sprite does not trigger a load.
  if (_color.a <= 0.0f) return;
  if (!_image.empty() && !_imageLooked) {
    // Once per name: the asset cache keeps failures too, and has said why.
    _imageLooked = true;
    const std::string file = "sprites/" + _image + ".json";
    _imageAsset = Assets::Load<VectorSprite>(file);
    if (!_imageAsset)
      Debug::LogWarning("SpriteRenderer on '" + gameObject()->name() + "': field 'image': cannot draw '" + file +
                        "'; drawing its shape instead");
  }
  const VectorSprite* image = _image.empty() ? nullptr : _imageAsset;
  if (!image && _shape == SpriteShape::Polygon && _points.size() < 3) {
    if (!_reportedBadPolygon)
      Debug::LogWarning("SpriteRenderer on '" + gameObject()->name() + "': field 'points' has " +
                        std::to_string(_points.size()) + " points, a polygon needs at least 3; nothing drawn");
    _reportedBadPolygon = true;
    return;
  }
  Affine2 xf = Affine2::FromMatrix(transform()->localToWorldMatrix());
  // Multiplied on the right, the flip acts in local space before the object's rotation and
  // position. It also mirrors the tile offsets, which are symmetric about the centre, so the row
  // covers the same stretch.
  if (_flipX || _flipY) xf = xf * Affine2::Scale({_flipX ? -1.0f : 1.0f, _flipY ? -1.0f : 1.0f});

  const float step = _size.x;
  int tiles = 1;
  // A hard limit against a typo of a huge width turning into millions of tiles
  // (applied before the conversion, which a huge ratio would overflow).
  constexpr float kMaxTiles = 4096;
  // Rounds up to whole tiles: width 5 with step 2 is 2.5, so 3 tiles spanning 6 units. The 1e-4
  // keeps float error, say a ratio of 3.00001, from adding a fourth tile.
  if (_tiledWidth > 0 && step > 0) tiles = static_cast<int>(std::clamp(std::ceil(_tiledWidth / step - 1e-4f), 1.0f, kMaxTiles));

  const Vector2 half = HalfExtent(*this, image);
  // Centres the row on the origin: 3 tiles of step 2 sit at -2, 0 and 2, and 2 tiles at -1 and 1.
  auto tileOffset = [&](int i) { return (float(i) - float(tiles - 1) * 0.5f) * step; };
  _visibleTiles.clear();
  for (int i = 0; i < tiles; ++i) {
    const Affine2 tileXf = xf * Affine2::Translation({tileOffset(i), 0});
    // Cull with the tile's world bounding box.
    const Vector2 c = tileXf.Apply({0, 0});
    // Summing the absolute transformed half axes gives the half size of the axis-aligned box under
    // any rotation: half (2, 1) turned by 90 degrees becomes (0, 2) + (1, 0) = (1, 2).
    const Vector2 ex = glm::abs(tileXf.ApplyVector({half.x, 0})) + glm::abs(tileXf.ApplyVector({0, half.y}));
    if (view.Overlaps(c, ex)) _visibleTiles.push_back(i);
  }
  if (_visibleTiles.empty()) return;

  // Everything the triangles depend on; the same again draws last frame's.
  DrawCache& cache = *_drawCache;
  cache.BeginKey();
  cache.Add(xf);
  // The feather width and the segment count of curves depend on the pixel size, so zooming has to
  // rebuild the triangles.
  cache.Add(list.worldUnitsPerPixel());
  cache.Add(_color);
  cache.Add(tiles);
  cache.Add(std::span<const int>(_visibleTiles));
  cache.Add(image);
  if (image) {
    cache.Add(image->revision());
    cache.Add(_size);
  } else {
    cache.Add(_shape);
    cache.Add(_size);
    cache.Add(_cornerRadius);
    cache.Add(std::span<const Vector2>(_points));
    cache.Add(_useGradient);
    // Without a gradient both slots hold the fill colour, so editing an unused gradient colour
    // leaves the cached triangles usable.
    cache.Add(_useGradient ? _gradientTop : _fillColor);
    cache.Add(_useGradient ? _gradientBottom : _fillColor);
    cache.Add(_outlineWidth);
    cache.Add(_outlineColor);
  }
  // Needed before both reuse and rebuilding, as either one fills the command opened here. Layer
  // and order are passed afresh on each call and so stay out of the key.
  list.Begin(DrawSpace::World, sortingLayerIndex(), orderInLayer());
  if (cache.Reuse(list)) return;
  for (int i : _visibleTiles) {
    const Affine2 tileXf = xf * Affine2::Translation({tileOffset(i), 0});
    list.SetTint(_color);
    if (image) {
      // The scale stretches the unit box to the sprite's size first; the tile offset and object
      // transform follow.
      AppendVectorSprite(list, *image, tileXf * Affine2::Scale(_size));
    } else {
      list.SetTransform(tileXf);
      DrawShape(*this, list);
    }
  }
  cache.Store(list);
}
