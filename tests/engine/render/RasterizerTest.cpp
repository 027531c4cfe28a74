// The triangle filler: which pixels a triangle covers, that shapes cut into
// many triangles cover each pixel exactly once (however they are gathered),
// the blend modes, textures, and corners far off the target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/Shapes.h"

namespace {

constexpr uint32_t kBlackPixel = 0xFF000000u;

struct Canvas {
  explicit Canvas(int w, int h, uint32_t fill = kBlackPixel) : pixels(size_t(w) * h, fill) {
    buffer = {pixels.data(), w, h, w};
    raster.SetTarget(buffer);
  }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * buffer.width + x]; }
  std::vector<uint32_t> pixels;
  PixelBuffer buffer;
  Rasterizer raster;
};

RasterVertex V(float x, float y, Rgba8 c = {255, 255, 255, 255}, Vector2 uv = {0, 0}) { return {{x, y}, c, uv}; }

// Every triangle of a list's commands, in pixels (screen space), into the canvas.
void DrawAll(Canvas& canvas, const DrawList& list, bool oneByOne) {
  for (const DrawCommand& cmd : list.commands()) {
    canvas.raster.SetBlend(cmd.blend);
    for (uint32_t t = 0; t < cmd.indexCount; t += 3) {
      const int* k = &list.indices()[cmd.firstIndex + t];
      const DrawVertex& a = list.vertices()[cmd.firstVertex + k[0]];
      const DrawVertex& b = list.vertices()[cmd.firstVertex + k[1]];
      const DrawVertex& c = list.vertices()[cmd.firstVertex + k[2]];
      canvas.raster.FillTriangle({a.position, a.color, a.uv}, {b.position, b.color, b.uv}, {c.position, c.color, c.uv});
      if (oneByOne) canvas.raster.Flush();  // nothing gathered: triangle by triangle
    }
  }
  canvas.raster.Flush();
}

}  // namespace

TEST(Rasterizer, CoversThePixelsWhoseCentresAreInside) {
  Canvas c(8, 8);
  // Right triangle with legs on x = 1 and y = 1 and its hypotenuse through
  // pixel centres: those on the slanted edge belong to one side only.
  c.raster.FillTriangle(V(1, 1), V(7, 1), V(1, 7));
  c.raster.Flush();
  int covered = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool centreInside = x + 0.5f > 1 && y + 0.5f > 1 && (x + 0.5f) + (y + 0.5f) < 8;
      const bool onEdge = std::fabs((x + 0.5f) + (y + 0.5f) - 8) < 1e-4f;
      if (!onEdge) {
        EXPECT_EQ(c.at(x, y) != kBlackPixel, centreInside) << x << "," << y;
      }
      covered += c.at(x, y) != kBlackPixel;
    }
  EXPECT_GE(covered, 15);  // 15 strictly inside, plus whatever edge centres it owns
}

// Shapes cut into triangles, drawn translucent over black: where pieces meet
// nothing is blended twice, and gathering pieces into polygons covers the
// same pixels as drawing them one by one.
TEST(Rasterizer, PiecesMeetWithoutGapsOrDoubleBlending) {
  DrawList list;
  list.Begin(DrawSpace::Screen, 0, 0);
  const Color half(1, 1, 1, 0.5f);
  Shapes::FillCircle(list, {40.3f, 30.7f}, 21.4f, half);
  const Vector2 star[] = {{90, 8},  {97, 24}, {115, 25}, {101, 36}, {106, 54},
                          {90, 44}, {74, 54}, {79, 36},  {65, 25},  {83, 24}};
  Shapes::FillPolygon(list, star, half);
  Shapes::FillRoundedBox(list, {150.5f, 30}, {40.2f, 33.3f}, 9, Paint(half, Color(1, 0, 0, 0.5f)));
  list.SetTransform(Affine2::Translation({40, 80}) * Affine2::Rotation(0.4f));
  Shapes::FillBox(list, {0, 0}, {50, 18}, half);

  Canvas gathered(190, 110), single(190, 110);
  DrawAll(gathered, list, false);
  DrawAll(single, list, true);
  // Gathered polygons take their colours from their first triangle: the
  // same pixels, colours within a step.
  for (size_t i = 0; i < single.pixels.size(); ++i) {
    const uint32_t g = gathered.pixels[i], o = single.pixels[i];
    ASSERT_EQ(g == kBlackPixel, o == kBlackPixel) << i;
    for (int shift = 0; shift < 32; shift += 8)
      ASSERT_LE(std::abs(int((g >> shift) & 0xFF) - int((o >> shift) & 0xFF)), 1) << i;
  }

  // Inside the circle and the star every pixel is the same half grey: a
  // pixel drawn twice would be brighter, one missed black.
  for (int y = 20; y < 42; ++y)
    for (int x = 30; x < 52; ++x) EXPECT_EQ(gathered.at(x, y), 0xFF808080u) << x << "," << y;
  for (int y = 26; y < 36; ++y)
    for (int x = 84; x < 97; ++x) EXPECT_EQ(gathered.at(x, y), 0xFF808080u) << x << "," << y;
}

TEST(Rasterizer, BlendModes) {
  struct Case {
    DrawBlend blend;
    Rgba8 src;
    uint32_t dst, expected;
  } cases[] = {
      {DrawBlend::Alpha, {255, 0, 0, 255}, 0xFF0000FFu, 0xFFFF0000u},
      {DrawBlend::Alpha, {255, 0, 0, 128}, 0xFF0000FFu, 0xFF80007Fu},
      {DrawBlend::Alpha, {255, 0, 0, 0}, 0xFF0000FFu, 0xFF0000FFu},
      {DrawBlend::Additive, {200, 100, 0, 255}, 0xFF808080u, 0xFFFFE480u},  // saturates
      {DrawBlend::Additive, {200, 100, 0, 128}, 0xFF101010u, 0xFF744210u},
      {DrawBlend::Replace, {10, 20, 30, 40}, 0xFFFFFFFFu, 0x280A141Eu},
  };
  for (const Case& k : cases) {
    Canvas c(4, 4, k.dst);
    c.raster.SetBlend(k.blend);
    c.raster.FillTriangle(V(0, 0, k.src), V(4, 0, k.src), V(0, 4, k.src));
    c.raster.Flush();
    EXPECT_EQ(c.at(1, 1), k.expected) << int(k.blend) << " " << int(k.src.a);
    EXPECT_EQ(c.at(3, 3), k.dst);  // outside
  }
}

TEST(Rasterizer, TexturesAreSampledAtTheNearestTexelAndTinted) {
  // 2 × 2 texture: red, green / blue, half-clear white.
  std::vector<uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
  PixelBuffer tex{texels.data(), 2, 2, 2};
  Canvas c(8, 8);
  c.raster.SetTexture(&tex);
  const Rgba8 white{255, 255, 255, 255};
  c.raster.FillTriangle(V(0, 0, white, {0, 0}), V(8, 0, white, {1, 0}), V(8, 8, white, {1, 1}));
  c.raster.FillTriangle(V(0, 0, white, {0, 0}), V(8, 8, white, {1, 1}), V(0, 8, white, {0, 1}));
  c.raster.Flush();
  EXPECT_EQ(c.at(1, 1), 0xFFFF0000u);
  EXPECT_EQ(c.at(6, 1), 0xFF00FF00u);
  EXPECT_EQ(c.at(1, 6), 0xFF0000FFu);
  EXPECT_EQ(c.at(6, 6), 0xFF808080u);  // half white over black
  // A colour multiplies the texels: red stays, green goes black.
  const Rgba8 red{255, 0, 0, 255};
  c.raster.FillTriangle(V(0, 0, red, {0, 0}), V(4, 0, red, {1, 0}), V(0, 4, red, {0, 1}));
  c.raster.SetTexture(nullptr);
  EXPECT_EQ(c.at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(c.at(2, 0), 0xFF000000u);
}

TEST(Rasterizer, CornersFarOffTheTargetAreClippedExactly) {
  Canvas c(64, 48);
  // One triangle reaching millions of pixels out, covering the target
  // left of the line x = 32 (its right edge is vertical there).
  c.raster.FillTriangle(V(32, -4e6f), V(32, 4e6f), V(-4e6f, 0));
  c.raster.Flush();
  for (int y = 0; y < 48; y += 7)
    for (int x = 0; x < 64; x += 5) EXPECT_EQ(c.at(x, y) != kBlackPixel, x < 32) << x << "," << y;
  // Corners that are not numbers draw nothing rather than garbage.
  Canvas d(8, 8);
  d.raster.FillTriangle(V(NAN, 1), V(5, 1), V(1, 5));
  d.raster.Flush();
  for (uint32_t p : d.pixels) EXPECT_EQ(p, kBlackPixel);
  // Nor do corners at infinity: clipping them leaves no number (in fixed
  // point that overflowed; the sanitizer build caught it).
  d.raster.FillTriangle(V(-INFINITY, 1), V(5, 1), V(5, 5));
  d.raster.FillTriangle(V(1, 1), V(5, INFINITY), V(5, 1));
  d.raster.Flush();
  for (uint32_t p : d.pixels) EXPECT_EQ(p, kBlackPixel);
}

// Triangles drawn into bands of rows (any order, each band by a rasteriser
// of its own) leave the bytes of one pass over the whole target, gathering,
// blends, shading and textures included.
TEST(Rasterizer, BandsOfRowsGiveTheSameBytesAsTheWholeTarget) {
  constexpr int kW = 97, kH = 61;
  std::vector<uint32_t> texels(16 * 8);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0x80000000u | uint32_t(i * 0x030507u);
  const PixelBuffer texture{texels.data(), 16, 8, 16};
  srand(12345);
  auto r = [](float lo, float hi) { return lo + (hi - lo) * float(rand()) / float(RAND_MAX); };
  auto c8 = [] { return uint8_t(rand() % 256); };
  struct Tri {
    RasterVertex v[3];
    DrawBlend blend;
    bool textured;
  };
  std::vector<Tri> tris;
  DrawList list;
  list.Begin(DrawSpace::Screen, 0, 0);
  for (int i = 0; i < 60; ++i) {
    const Color fill(r(0, 1), r(0, 1), r(0, 1), i % 3 ? 1.0f : r(0.2f, 1));
    list.SetTransform(Affine2::Translation({r(-5, kW + 5), r(-5, kH + 5)}) * Affine2::Rotation(r(0, 3)));
    if (i % 2)
      Shapes::FillCircle(list, {0, 0}, r(1, 14), fill);
    else
      Shapes::FillRoundedBox(list, {0, 0}, {r(3, 30), r(3, 20)}, 2, Paint(fill, Color(1, 0, 0, 0.5f)));
  }
  for (const DrawCommand& cmd : list.commands())
    for (uint32_t t = 0; t < cmd.indexCount; t += 3) {
      const int* k = &list.indices()[cmd.firstIndex + t];
      Tri tri{};
      for (int j = 0; j < 3; ++j) {
        const DrawVertex& d = list.vertices()[cmd.firstVertex + k[j]];
        tri.v[j] = {d.position, d.color, d.uv};
      }
      tri.blend = cmd.blend;
      tris.push_back(tri);
    }
  for (int i = 0; i < 300; ++i) {
    Tri tri{};
    for (auto& v : tri.v) v = V(r(-20, kW + 20), r(-20, kH + 20), {c8(), c8(), c8(), c8()}, {r(0, 1), r(0, 1)});
    tri.blend = DrawBlend(i % 3);
    tri.textured = i % 4 == 0;
    tris.push_back(tri);
  }
  auto draw = [&](Canvas& canvas, int y0, int y1) {
    canvas.raster.SetRows(y0, y1);
    for (const Tri& t : tris) {
      canvas.raster.SetBlend(t.blend);
      canvas.raster.SetTexture(t.textured ? &texture : nullptr);
      canvas.raster.FillTriangle(t.v[0], t.v[1], t.v[2]);
    }
    canvas.raster.Flush();
  };
  Canvas whole(kW, kH, 0xFF203040u);
  draw(whole, 0, kH);
  // Uneven bands, the last first.
  Canvas banded(kW, kH, 0xFF203040u);
  const int cuts[] = {0, 1, 13, 14, 40, kH};
  for (int b = 4; b >= 0; --b) {
    Canvas band(kW, kH, 0);
    band.pixels = banded.pixels;
    band.buffer.pixels = band.pixels.data();
    band.raster.SetTarget(band.buffer);
    draw(band, cuts[b], cuts[b + 1]);
    // Only the band's rows change.
    for (int y = 0; y < kH; ++y) {
      if (y >= cuts[b] && y < cuts[b + 1]) continue;
      for (int x = 0; x < kW; ++x) ASSERT_EQ(band.at(x, y), banded.at(x, y)) << x << "," << y;
    }
    banded.pixels = band.pixels;
  }
  EXPECT_TRUE(banded.pixels == whole.pixels);
  EXPECT_NE(whole.pixels, std::vector<uint32_t>(size_t(kW) * kH, 0xFF203040u));
}

// The lens computes a quarter of the target and mirrors it to the rest, so
// mistakes show as pixels reading a neighbour of their texel, most of all on
// odd sizes (a middle row and column of their own) and in bands that hold
// one of a pair of mirrored rows but not the other.
TEST(Rasterizer, ALensThatMagnifiesNothingReadsEveryPixelsOwnTexel) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{2, 3}, Size{37, 23}, Size{64, 64}, Size{321, 180}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    std::vector<uint32_t> texels(size_t(size.w) * size.h);
    srand(777);
    for (uint32_t& t : texels) t = uint32_t(rand()) * 2654435761u;
    const PixelBuffer texture{texels.data(), size.w, size.h, size.w};
    LensWarp none;
    none.unit = 0.5f * float(size.h);
    Canvas whole(size.w, size.h, 0);
    whole.raster.WarpLens(texture, none);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x)
        ASSERT_EQ(whole.at(x, y), texels[size_t(y) * size.w + x] | 0xFF000000u) << x << "," << y;
    // Three uneven bands, the lower ones holding rows whose mirror is elsewhere.
    Canvas banded(size.w, size.h, 0);
    const int cuts[] = {0, size.h / 3, size.h / 2 + 1, size.h};
    for (int b = 2; b >= 0; --b) {
      banded.raster.SetRows(cuts[b], std::max(cuts[b], cuts[b + 1]));
      banded.raster.WarpLens(texture, none);
    }
    EXPECT_TRUE(banded.pixels == whole.pixels);
  }
}

TEST(Rasterizer, TheLensStretchesASmallerTextureAndMagnifiesTheMiddle) {
  // A 4 x 3 texture over a 40 x 30 target: blocks of 10 x 10 pixels.
  std::vector<uint32_t> texels(12);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(0x101010u * (i + 1));
  const PixelBuffer texture{texels.data(), 4, 3, 4};
  Canvas canvas(40, 30, 0);
  LensWarp none;
  none.unit = 15;
  canvas.raster.WarpLens(texture, none);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.at(x, y), texels[size_t(y / 10) * 4 + x / 10] | 0xFF000000u);

  // Magnified four times at the very middle, settling within half a
  // half-height: a dot of 4 x 4 pixels in the middle grows, the corners stay.
  std::vector<uint32_t> grid(size_t(40) * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) grid[size_t(y) * 40 + x] = (x >= 18 && x < 22 && y >= 13 && y < 17) ? 0xFFFFFFu : 0;
  const PixelBuffer dot{grid.data(), 40, 30, 40};
  LensWarp lens;
  lens.unit = 15;
  lens.pull = 0.75f;
  lens.radius = 0.5f;
  Canvas magnified(40, 30, 0);
  magnified.raster.WarpLens(dot, lens);
  int white = 0;
  for (uint32_t p : magnified.pixels) white += p == 0xFFFFFFFFu;
  EXPECT_GE(white, 16 * 3);  // about twice as wide and high
  EXPECT_EQ(magnified.at(0, 0), 0xFF000000u);
  EXPECT_EQ(magnified.at(20, 15), 0xFFFFFFFFu);
  // Symmetric about both middle lines, as the dot is.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(magnified.at(x, y), magnified.at(39 - x, 29 - y)) << x << "," << y;
}
