// Rasterizer: the game's own triangle filler, writing straight into 32-bit
// ARGB pixels (the frame surface, or a texture drawn into). Every frame, in a
// window or headless, is drawn by it, so both show the same picture and the
// same input always gives the same bytes.
//
// Corners are placed to 1/256 of a pixel; a pixel is covered when its centre
// is inside, and pixels exactly on an edge shared by two triangles belong to
// one of them only, so a translucent shape cut into triangles never blends a
// pixel twice. Colours (and texture coordinates) are interpolated linearly;
// textures are sampled at the nearest texel and multiplied by the colour.
// Straight (not premultiplied) alpha throughout.
#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"

// A block of 0xAARRGGBB pixels owned by someone else. pitch is in pixels.
struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;

  bool empty() const { return !pixels || width <= 0 || height <= 0; }
  uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
};

struct RasterVertex {
  Vector2 position;  // pixels, origin top left, y down
  Rgba8 color;
  Vector2 uv;  // 0..1 over the texture; ignored without one
};

// A corner of the channel-split warp (the fish-eye): red, green and blue are
// each read from the texture at their own coordinates.
struct WarpVertex {
  Vector2 position;  // pixels
  Vector2 uv[3];     // red, green, blue; 0..1 over the texture
};

class Rasterizer {
 public:
  // Where triangles go; nothing is drawn while it is empty.
  void SetTarget(const PixelBuffer& target) { _target = target; }
  const PixelBuffer& target() const { return _target; }
  // How the following triangles combine with what is there (DrawList's
  // meaning), and the texture they sample (null: plain colour).
  void SetBlend(DrawBlend blend) { _blend = blend; }
  void SetTexture(const PixelBuffer* texture) { _texture = texture && !texture->empty() ? texture : nullptr; }

  // The whole target, or rows y0 <= y < y1 of it, in one opaque colour.
  void Clear(uint32_t argb);
  void FillRows(int y0, int y1, uint32_t argb);

  // One triangle, any winding. Corners of no area, or far outside the target,
  // cost next to nothing; corners far off it are clipped first, so huge
  // shapes stay exact.
  void FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

  // Replaces the covered pixels with `texture` read through each channel's
  // coordinates (opaque result).
  void WarpTriangle(const PixelBuffer& texture, const WarpVertex& a, const WarpVertex& b, const WarpVertex& c);

 private:
  void FillClipped(const RasterVertex* v);
  void FillInside(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

  PixelBuffer _target;
  const PixelBuffer* _texture = nullptr;
  DrawBlend _blend = DrawBlend::Alpha;
};
