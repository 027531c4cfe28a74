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
#include "engine/render/RasterRecording.h"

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

// The fish-eye's lens over a whole target, centred on it. Each colour channel
// of the pixel whose centre is p is read from the texture (stretched over the
// target) at  c + (p - c) * (1 - pull * exp(-r² / radius²) + shift),  where c
// is the target's centre and r = |p - c| / unit: the middle magnified up to
// 1 / (1 - pull) times, the lens settling to no magnification further out,
// and red, green and blue each scaled about the centre by their own shift.
struct LensWarp {
  float unit = 1;                // pixels per unit of r
  float pull = 0;                // 0 (no lens) .. < 1
  float radius = 1;              // units of r
  float shift[3] = {0, 0, 0};    // red, green, blue
};

// A value interpolated across a triangle or polygon: at pixel (x, y) it is
// at0 + dx * x + dy * y (at pixel centres).
struct RasterPlane {
  double at0 = 0, dx = 0, dy = 0;
};

// Aligned to cache lines: rasterisers drawing bands side by side on several
// threads must not share one.
class alignas(64) Rasterizer {
 public:
  // Where triangles go; nothing is drawn while it is empty.
  void SetTarget(const PixelBuffer& target);
  const PixelBuffer& target() const { return _target; }
  // Only rows y0 <= y < y1 of the target are written (SetTarget: all).
  // Everything else (which triangles are gathered, every value of a pixel)
  // is as for the whole target, so rasterisers drawing the same triangles
  // into disjoint bands of rows, in any order or at once on several threads,
  // leave exactly the bytes a single one would.
  void SetRows(int y0, int y1);
  // How the following triangles combine with what is there (DrawList's
  // meaning), and the texture they sample (null: plain colour). The texture's
  // pixels must stay alive until the next Flush.
  void SetBlend(DrawBlend blend);
  void SetTexture(const PixelBuffer* texture);

  // The whole target, or rows y0 <= y < y1 of it, in one opaque colour.
  void Clear(uint32_t argb);
  void FillRows(int y0, int y1, uint32_t argb);

  // One triangle, any winding. Consecutive triangles that share an edge and
  // together stay convex with one colour (a shape's inside, a run of its
  // feather) are gathered and filled as one polygon: the same pixels, walked
  // once per row instead of once per triangle. Corners of no area cost next
  // to nothing; corners far off the target are clipped first, so huge shapes
  // stay exact. Drawn by the next Flush at the latest.
  void FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  // Draws what is gathered. Every other call here flushes first when needed.
  void Flush();

  // While a recording is set, what this rasteriser would draw (the gathered
  // polygons, FillRows and Clear) is appended to it instead, bounded by the
  // target as usual; it starts with the current texture. Warps are not
  // recorded. Finishing the recording is the caller's.
  void RecordInto(RasterRecording* recording);
  // Draws recorded records at `cursor` (to the end of its chain) into this
  // rasteriser's target and rows, in order, waiting for records still to
  // come: the same bytes as drawing directly. Blend and texture are left as
  // the last record's.
  void Play(RasterRecording::Cursor cursor);
  // One record; false once the chain is finished and read. Between records
  // the rows may change (SetRows), to hand rows on to another rasteriser
  // that goes on from the same cursor with the same texture().
  bool PlayNext(RasterRecording::Cursor& cursor);
  const PixelBuffer* texture() const { return _texture; }

  // For a list gathered in parts by several rasterisers, each part from a
  // fresh start: the first triangle from now on that does not join the
  // polygon being gathered ends this rasteriser's part (the polygon is
  // drawn, that triangle and all after it are ignored, ended() says so), as
  // the next part began with it. If it joins, the part goes on as usual:
  // the next part began wrongly, and this one takes it over.
  void EndAtNextPolygon();
  bool ended() const { return _ended; }

  // Replaces the target's rows with `texture` seen through the lens (opaque
  // result, nearest texel, coordinates clamped to the texture). The lens is
  // symmetric about the centre, so each pixel's texels are worked out for one
  // quarter of the target and mirrored to the others.
  void WarpLens(const PixelBuffer& texture, const LensWarp& lens);

 private:
  static constexpr int kMaxCorners = 64;
  // The polygon being gathered: corners in fixed point, wound positive, and
  // the colour (and texture coordinate) planes of its first triangle.
  struct Gathered {
    int count = 0;
    int64_t x[kMaxCorners], y[kMaxCorners];
    RasterPlane plane[6];                                                    // r, g, b, a, u, v (texels)
    enum class Paint : uint8_t { Flat, Alpha, Shaded } paint = Paint::Flat;  // what varies
    Rgba8 color;  // Flat: the colour; Alpha: the colour but its alpha
  };

  void FillClipped(const RasterVertex* v);
  void Gather(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  bool Merge(const int64_t (&x)[3], const int64_t (&y)[3], const RasterVertex* const (&v)[3]);
  void Start(const int64_t (&x)[3], const int64_t (&y)[3], const RasterVertex* const (&v)[3]);
  // Draws the first n corners of g into the target's rows.
  void Draw(const Gathered& g, int n) const;
  void Record(const Gathered& g, int n);
  void RecordTexture();

  PixelBuffer _target;
  PixelBuffer _texturePixels;
  const PixelBuffer* _texture = nullptr;  // &_texturePixels or null
  DrawBlend _blend = DrawBlend::Alpha;
  Gathered _poly;
  int _rowBegin = 0, _rowEnd = 0;
  RasterRecording* _recording = nullptr;
  bool _endAtNextPolygon = false, _ended = false;
};
