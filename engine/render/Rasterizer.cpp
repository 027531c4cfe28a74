#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Corners are held in fixed point with this many bits below the pixel.
constexpr int kSubBits = 8;
constexpr int64_t kOne = int64_t(1) << kSubBits;
constexpr int64_t kHalf = kOne / 2;
// Corners further than this many pixels off the target are clipped in float
// first: it keeps every product of the edge setup well inside 64 bits.
constexpr float kFar = 16384.0f;
// The frame the clipper cuts to, pixels around the target: far enough out
// that the cut never shows, near enough to keep the numbers small.
constexpr float kGuard = 64.0f;
// How far (colour steps of 255, texels) a corner may be off the plane of the
// polygon it joins. Corners are only placed to 1/256 of a pixel, so a feather
// one pixel wide is itself only that exact.
constexpr double kColourSlack = 1.5;
constexpr double kTexelSlack = 1.0 / 16.0;
// Row stepping of interpolated values: 16 fractional bits.
constexpr double kFix = 65536.0;

// Round half away from zero, without the library call lrint becomes on
// plain x86-64.
int64_t Round(double v) { return v >= 0 ? int64_t(v + 0.5) : -int64_t(-v + 0.5); }
int64_t Fixed(float v) { return Round(double(v) * double(kOne)); }

constexpr int kMaxEdges = 64;  // Rasterizer::kMaxCorners

// Rows are kOne subpixels apart: floor and ceiling of a division by it.
int64_t FloorSub(int64_t n) { return n >> kSubBits; }
int64_t CeilSub(int64_t n) { return -((-n) >> kSubBits); }

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

// ---- pixel arithmetic (0xAARRGGBB, straight alpha)

// src over dst, alpha 0..255; both lanes of a word at once.
inline uint32_t Over(uint32_t dst, uint32_t rgb, uint32_t a) {
  const uint32_t ia = 255 - a;
  uint32_t rb = (rgb & 0xFF00FFu) * a + (dst & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = (((rgb >> 8) & 0xFFu) | 0xFF0000u) * a + ((dst >> 8) & 0xFF00FFu) * ia + 0x800080u;
  ag = ((ag + ((ag >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  return rb | (ag << 8);
}

inline uint32_t Mul255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// dst + src * alpha, each channel saturating; dst alpha kept.
inline uint32_t Add(uint32_t dst, uint32_t rgb, uint32_t a) {
  uint32_t r = std::min<uint32_t>(255, ((dst >> 16) & 0xFF) + Mul255((rgb >> 16) & 0xFF, a));
  uint32_t g = std::min<uint32_t>(255, ((dst >> 8) & 0xFF) + Mul255((rgb >> 8) & 0xFF, a));
  uint32_t b = std::min<uint32_t>(255, (dst & 0xFF) + Mul255(rgb & 0xFF, a));
  return (dst & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// Over and Add are exact at 0 and 255; the one test kept is for opaque
// runs (gradients, textures), which then skip the arithmetic.
template <DrawBlend B>
inline void Put(uint32_t& dst, uint32_t rgb, uint32_t a) {
  if constexpr (B == DrawBlend::Replace)
    dst = (a << 24) | rgb;
  else if constexpr (B == DrawBlend::Alpha)
    dst = a == 255 ? 0xFF000000u | rgb : Over(dst, rgb, a);
  else
    dst = Add(dst, rgb, a);
}

inline void FillWords(uint32_t* p, int n, uint32_t word) {
  // A loop beats the string fill on the short runs most rows are.
  if (n < 16) {
    for (int i = 0; i < n; ++i) p[i] = word;
  } else {
    std::fill_n(p, n, word);
  }
}

uint32_t Pack(Rgba8 c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// ---- walking a convex polygon row by row

// One side of the polygon: the first (lower) or last (upper) pixel of each
// row it allows, stepped exactly from row to row.
struct EdgeWalk {
  int64_t x = 0;  // the bound on this row
  int64_t rest = 0, den = 1, stepQ = 0, stepR = 0;
  bool lower = true;

  // Edge a→b of a polygon whose inside is where the edge function
  // (b - a) × (p - a) is positive, at pixel row y. Not horizontal.
  void Setup(int64_t ax, int64_t ay, int64_t bx, int64_t by, int y) {
    const int64_t A = ay - by, B = bx - ax;
    const int64_t C = -(A * ax + B * ay);
    // Pixels exactly on the edge go to one of the two sides sharing it.
    const int64_t bias = (A > 0 || (A == 0 && B > 0)) ? 0 : -1;
    const int64_t py = int64_t(y) * kOne + kHalf;
    const int64_t R = B * py + C + bias;  // inside: A * px + R >= 0
    // With px = x * kOne + kHalf the bound is x >= N / D (A > 0) or
    // x <= N / D (A < 0), and N changes by S from row to row. Quotients come
    // from one reciprocal and are then corrected exactly: integer division
    // costs several times as much, and every edge needs two.
    lower = A > 0;
    den = (lower ? A : -A) * kOne;
    const int64_t N = lower ? -R - kHalf * A : R + kHalf * A;
    const int64_t S = (lower ? -B : B) * kOne;
    const double inv = 1.0 / double(den);
    int64_t q = static_cast<int64_t>(double(N) * inv);
    if (lower) {
      while (q * den < N) ++q;  // ceiling
      while ((q - 1) * den >= N) --q;
      rest = q * den - N;
    } else {
      while (q * den > N) --q;  // floor
      while ((q + 1) * den <= N) ++q;
      rest = N - q * den;
    }
    x = q;
    int64_t sq = static_cast<int64_t>(double(S) * inv);
    while (sq * den > S) --sq;  // floor
    while ((sq + 1) * den <= S) ++sq;
    stepQ = sq;
    stepR = S - sq * den;
  }

  // Branch-free: whether the remainder carries is close to random along a
  // slanted edge.
  void Next() {
    if (lower) {
      rest -= stepR;
      const int64_t carry = rest < 0;
      x += stepQ + carry;
      rest += den & -carry;
    } else {
      rest += stepR;
      const int64_t carry = rest >= den;
      x += stepQ + carry;
      rest -= den & -carry;
    }
  }
};

// The edges of one side, top to bottom, and the one the walk is on.
struct Chain {
  struct Edge {
    int a, b;
    int64_t top, bottom;
  };
  Edge e[kMaxEdges];
  int n = 0;
  int at = -1;
  int leave = 0;     // first row past the current edge
  int junction = 0;  // a row whose centre is the current edge's end, or -1
  EdgeWalk walk;

  void Insert(const Edge& edge) {
    int i = n++;
    while (i > 0 && e[i - 1].top > edge.top) {
      e[i] = e[i - 1];
      --i;
    }
    e[i] = edge;
  }
  // Moves on to the edge holding row y once past the current one.
  void Reach(const int64_t* X, const int64_t* Y, int y) {
    if (at >= 0 && y < leave) return;
    const int64_t py = int64_t(y) * kOne + kHalf;
    while (at + 1 < n && (at < 0 || e[at].bottom < py)) ++at;
    const Edge& c = e[at];
    walk.Setup(X[c.a], Y[c.a], X[c.b], Y[c.b], y);
    leave = static_cast<int>(FloorSub(c.bottom - kHalf)) + 1;
    junction = at + 1 < n && ((c.bottom - kHalf) & (kOne - 1)) == 0 ? leave - 1 : -1;
  }
  // Where a corner falls exactly on a row's centre, the next edge bounds
  // that row too.
  template <class Better>
  int64_t Bound(const int64_t* X, const int64_t* Y, int y, Better better) const {
    if (y != junction) return walk.x;
    int64_t x = walk.x;
    const int64_t py = int64_t(y) * kOne + kHalf;
    for (int k = at + 1; k < n && e[k].top <= py; ++k) {
      EdgeWalk w;
      w.Setup(X[e[k].a], Y[e[k].a], X[e[k].b], Y[e[k].b], y);
      x = better(x, w.x);
    }
    return x;
  }
};

// Calls span(y, x0, x1) for every row rowBegin <= y < rowEnd of a convex
// polygon inside a target `width` wide, with the covered pixels x0 <= x <= x1.
// Bounds are exact on every row wherever the walk starts, so rows drawn in
// bands give the same pixels as rows drawn in one go. The corners (fixed
// point) wind positive: (b - a) × (c - a) > 0 at every corner, none straight.
template <class Span>
void WalkConvex(const int64_t* X, const int64_t* Y, int n, int width, int rowBegin, int rowEnd, Span&& span) {
  int64_t minY = Y[0], maxY = Y[0];
  for (int i = 1; i < n; ++i) minY = std::min(minY, Y[i]), maxY = std::max(maxY, Y[i]);
  // Rows whose centre lies within the corners' height.
  int64_t first = CeilSub(minY - kHalf), last = FloorSub(maxY - kHalf);
  if (first > last || last < rowBegin || first >= rowEnd) return;

  Chain left, right;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    if (Y[i] > Y[j]) {
      left.Insert({i, j, Y[j], Y[i]});
    } else if (Y[i] < Y[j]) {
      right.Insert({i, j, Y[i], Y[j]});
    } else if (((Y[i] - kHalf) & (kOne - 1)) == 0 && X[j] < X[i]) {
      // A horizontal edge (top or bottom) through row centres: that row
      // belongs to the polygon on its other side.
      if (Y[i] == minY) first = std::max(first, CeilSub(minY - kHalf) + 1);
      if (Y[i] == maxY) last = std::min(last, FloorSub(maxY - kHalf) - 1);
    }
  }
  if (left.n == 0 || right.n == 0) return;
  first = std::max<int64_t>(first, rowBegin);
  last = std::min<int64_t>(last, rowEnd - 1);
  if (first > last) return;

  const int y0 = static_cast<int>(first), y1 = static_cast<int>(last);
  auto maxOf = [](int64_t a, int64_t b) { return std::max(a, b); };
  auto minOf = [](int64_t a, int64_t b) { return std::min(a, b); };
  for (int y = y0; y <= y1; ++y) {
    left.Reach(X, Y, y);
    right.Reach(X, Y, y);
    const int64_t lo = std::max<int64_t>(left.Bound(X, Y, y, maxOf), 0);
    const int64_t hi = std::min<int64_t>(right.Bound(X, Y, y, minOf), width - 1);
    if (lo <= hi) span(y, static_cast<int>(lo), static_cast<int>(hi));
    left.walk.Next();
    right.walk.Next();
  }
}

// Positions wound positive; false for no area.
bool Orient(int64_t (&X)[3], int64_t (&Y)[3], int (&order)[3]) {
  order[0] = 0, order[1] = 1, order[2] = 2;
  const int64_t a = Cross(X[1] - X[0], Y[1] - Y[0], X[2] - X[0], Y[2] - Y[0]);
  if (a == 0) return false;
  if (a < 0) {
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    std::swap(order[1], order[2]);
  }
  return true;
}

// The plane through three corners (fixed point) of values f0, f1, f2.
RasterPlane PlaneOf(const int64_t (&X)[3], const int64_t (&Y)[3], double f0, double f1, double f2) {
  const double x10 = double(X[1] - X[0]), x20 = double(X[2] - X[0]);
  const double y10 = double(Y[1] - Y[0]), y20 = double(Y[2] - Y[0]);
  const double area2 = x10 * y20 - y10 * x20;
  // Per subpixel, then per pixel.
  const double gx = ((f1 - f0) * y20 - (f2 - f0) * y10) / area2;
  const double gy = ((f2 - f0) * x10 - (f1 - f0) * x20) / area2;
  RasterPlane pl;
  pl.dx = gx * double(kOne);
  pl.dy = gy * double(kOne);
  pl.at0 = f0 + gx * double(kHalf - X[0]) + gy * double(kHalf - Y[0]);
  return pl;
}

// The plane's value at a fixed-point position.
double ValueAt(const RasterPlane& p, int64_t x, int64_t y) {
  return p.at0 + p.dx * double(x - kHalf) / double(kOne) + p.dy * double(y - kHalf) / double(kOne);
}

// Fixed-point value at the start of a row's run, and its step per pixel.
// (Values are colours and texel positions, at most a hair below zero.)
inline int32_t StartOf(const RasterPlane& p, int x, int y) {
  return static_cast<int32_t>((p.at0 + p.dx * x + p.dy * y) * kFix + 0.5);
}
inline int32_t StepOf(const RasterPlane& p) { return static_cast<int32_t>(Round(p.dx * kFix)); }
inline uint32_t Channel(int32_t fixed) { return static_cast<uint32_t>(std::clamp(fixed, 0, 255 << 16)) >> 16; }

// ---- the kinds of run

template <DrawBlend B, class Walker>
void FlatRuns(const PixelBuffer& t, Walker&& walk, uint32_t rgb, uint32_t a) {
  if (B != DrawBlend::Replace && a == 0) return;
  // The loops here and below take their values by copy: captured by
  // reference, a store to a pixel might (to the compiler) change them, and
  // they would be read again for every pixel.
  if (B == DrawBlend::Replace || (B == DrawBlend::Alpha && a == 255)) {
    const uint32_t word = (B == DrawBlend::Replace ? a << 24 : 0xFF000000u) | rgb;
    walk([=](int y, int x0, int x1) { FillWords(t.row(y) + x0, x1 - x0 + 1, word); });
    return;
  }
  walk([=](int y, int x0, int x1) {
    uint32_t* p = t.row(y);
    for (int x = x0; x <= x1; ++x) Put<B>(p[x], rgb, a);
  });
}

// One colour, alpha across: the feather of an edge.
template <DrawBlend B, class Walker>
void AlphaRuns(const PixelBuffer& t, Walker&& walk, uint32_t rgb, const RasterPlane& alpha) {
  const int32_t da = StepOf(alpha);
  walk([=](int y, int x0, int x1) {
    int32_t a = StartOf(alpha, x0, y);
    uint32_t* p = t.row(y);
    for (int x = x0; x <= x1; ++x, a += da) Put<B>(p[x], rgb, Channel(a));
  });
}

template <DrawBlend B, class Walker>
void ShadedRuns(const PixelBuffer& t, Walker&& walk, const RasterPlane* c) {
  int32_t d[4];
  for (int k = 0; k < 4; ++k) d[k] = StepOf(c[k]);
  // A gradient straight up the screen has one colour per row.
  const bool rows = d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0;
  walk([=](int y, int x0, int x1) {
    int32_t v[4];
    for (int k = 0; k < 4; ++k) v[k] = StartOf(c[k], x0, y);
    uint32_t* p = t.row(y);
    if (rows) {
      const uint32_t rgb = (Channel(v[0]) << 16) | (Channel(v[1]) << 8) | Channel(v[2]), a = Channel(v[3]);
      if (B == DrawBlend::Alpha && a == 255)
        FillWords(p + x0, x1 - x0 + 1, 0xFF000000u | rgb);
      else
        for (int x = x0; x <= x1; ++x) Put<B>(p[x], rgb, a);
      return;
    }
    for (int x = x0; x <= x1; ++x) {
      const uint32_t rgb = (Channel(v[0]) << 16) | (Channel(v[1]) << 8) | Channel(v[2]);
      Put<B>(p[x], rgb, Channel(v[3]));
      for (int k = 0; k < 4; ++k) v[k] += d[k];
    }
  });
}

// Texture times colour; the colour is `flat` unless planes are given.
template <DrawBlend B, class Walker>
void TexturedRuns(const PixelBuffer& t, Walker&& walk, const PixelBuffer& tex, const RasterPlane* uv,
                  const RasterPlane* c, Rgba8 flat) {
  const bool white = !c && flat == Rgba8{255, 255, 255, 255};
  const int32_t maxU = tex.width - 1, maxV = tex.height - 1;
  const int32_t du = StepOf(uv[0]), dv = StepOf(uv[1]);
  int32_t cd[4] = {0, 0, 0, 0};
  if (c)
    for (int k = 0; k < 4; ++k) cd[k] = StepOf(c[k]);
  walk([=](int y, int x0, int x1) {
    int32_t u = StartOf(uv[0], x0, y), v = StartOf(uv[1], x0, y);
    int32_t cv[4] = {0, 0, 0, 0};
    if (c)
      for (int k = 0; k < 4; ++k) cv[k] = StartOf(c[k], x0, y);
    uint32_t* p = t.row(y);
    for (int x = x0; x <= x1; ++x) {
      // Floor of the texel coordinate (an arithmetic shift), clamped to the edge.
      const int32_t tx = std::clamp(u >> 16, 0, maxU), ty = std::clamp(v >> 16, 0, maxV);
      const uint32_t texel = tex.row(ty)[tx];
      // Clear texels (around glyphs) leave the pixel as it is: Over and Add
      // are exact at alpha 0.
      if (B == DrawBlend::Replace || texel >= 0x01000000u) {
        uint32_t r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF, a = texel >> 24;
        if (!white) {
          const Rgba8 k = c ? Rgba8{uint8_t(Channel(cv[0])), uint8_t(Channel(cv[1])), uint8_t(Channel(cv[2])),
                                    uint8_t(Channel(cv[3]))}
                            : flat;
          r = Mul255(r, k.r);
          g = Mul255(g, k.g);
          b = Mul255(b, k.b);
          a = Mul255(a, k.a);
        }
        Put<B>(p[x], (r << 16) | (g << 8) | b, a);
      }
      u += du;
      v += dv;
      if (c)
        for (int k = 0; k < 4; ++k) cv[k] += cd[k];
    }
  });
}

RasterVertex LerpVertex(const RasterVertex& a, const RasterVertex& b, float t) {
  auto l8 = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(Round(float(x) + (float(y) - float(x)) * t)); };
  return {a.position + (b.position - a.position) * t,
          {l8(a.color.r, b.color.r), l8(a.color.g, b.color.g), l8(a.color.b, b.color.b), l8(a.color.a, b.color.a)},
          a.uv + (b.uv - a.uv) * t};
}

// Cuts a polygon to the half-plane where coordinate `axis` is on the kept
// side of `limit`.
int ClipPolygon(const RasterVertex* in, int n, RasterVertex* out, int axis, float limit, bool keepBelow) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RasterVertex& a = in[i];
    const RasterVertex& b = in[(i + 1) % n];
    const float va = axis == 0 ? a.position.x : a.position.y;
    const float vb = axis == 0 ? b.position.x : b.position.y;
    const bool ina = keepBelow ? va <= limit : va >= limit;
    const bool inb = keepBelow ? vb <= limit : vb >= limit;
    if (ina) out[m++] = a;
    if (ina != inb) out[m++] = LerpVertex(a, b, (limit - va) / (vb - va));
  }
  return m;
}

// ---- recordings

enum class RecordKind : uint8_t { Polygon, Texture, Fill };

// A gathered polygon: this, its corners (x then y, 32 bits: clipped corners
// stay far inside), then the planes its paint reads.
struct PolygonRecord {
  RecordKind kind = RecordKind::Polygon;
  uint8_t count = 0;
  uint8_t paint = 0;
  DrawBlend blend = DrawBlend::Alpha;
  Rgba8 color;
  int32_t firstRow = 0, lastRow = 0;  // rows it can touch
  uint8_t planes = 0;                 // bit k: plane k follows
};

struct TextureRecord {
  RecordKind kind = RecordKind::Texture;
  bool textured = false;
  PixelBuffer texture;
};

struct FillRecord {
  RecordKind kind = RecordKind::Fill;
  int32_t y0 = 0, y1 = 0;
  uint32_t argb = 0;
};

constexpr size_t Padded(size_t bytes) { return (bytes + 7) & ~size_t(7); }

template <class T>
void AppendRecord(RasterRecording& r, const T& value) {
  std::byte bytes[Padded(sizeof(T))] = {};
  std::memcpy(bytes, &value, sizeof(T));
  r.Append(bytes, sizeof bytes);
}

}  // namespace

void Rasterizer::SetTarget(const PixelBuffer& target) {
  Flush();
  _target = target;
  _endAtNextPolygon = _ended = false;
  SetRows(0, target.height);
}

void Rasterizer::SetRows(int y0, int y1) {
  Flush();
  _rowBegin = std::clamp(y0, 0, std::max(_target.height, 0));
  _rowEnd = std::clamp(y1, _rowBegin, std::max(_target.height, 0));
}

void Rasterizer::SetBlend(DrawBlend blend) {
  if (blend == _blend) return;
  Flush();
  _blend = blend;
}

void Rasterizer::SetTexture(const PixelBuffer* texture) {
  if (texture && texture->empty()) texture = nullptr;
  if (!texture && !_texture) return;
  if (texture && _texture && texture->pixels == _texturePixels.pixels && texture->width == _texturePixels.width &&
      texture->height == _texturePixels.height && texture->pitch == _texturePixels.pitch)
    return;
  Flush();
  if (texture) _texturePixels = *texture;
  _texture = texture ? &_texturePixels : nullptr;
  if (_recording) RecordTexture();
}

void Rasterizer::Clear(uint32_t argb) { FillRows(0, _target.height, argb); }

void Rasterizer::FillRows(int y0, int y1, uint32_t argb) {
  Flush();
  if (_target.empty()) return;
  if (_recording) {
    FillRecord r;
    r.y0 = y0;
    r.y1 = y1;
    r.argb = argb;
    AppendRecord(*_recording, r);
    return;
  }
  y0 = std::max(y0, _rowBegin);
  y1 = std::min(y1, _rowEnd);
  for (int y = y0; y < y1; ++y) std::fill_n(_target.row(y), _target.width, argb);
}

void Rasterizer::FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (_target.empty() || _ended) return;
  const float w = float(_target.width), h = float(_target.height);
  const float minX = std::min({a.position.x, b.position.x, c.position.x});
  const float maxX = std::max({a.position.x, b.position.x, c.position.x});
  const float minY = std::min({a.position.y, b.position.y, c.position.y});
  const float maxY = std::max({a.position.y, b.position.y, c.position.y});
  // Also refuses NaN corners: every comparison with NaN is false.
  if (!(maxX >= 0 && minX <= w && maxY >= 0 && minY <= h)) return;
  if (minX < -kFar || maxX > w + kFar || minY < -kFar || maxY > h + kFar) {
    // A corner at infinity has no place to cut at.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    const RasterVertex v[3] = {a, b, c};
    FillClipped(v);
    return;
  }
  Gather(a, b, c);
}

void Rasterizer::FillClipped(const RasterVertex* v) {
  // Three corners cut by four lines give at most seven.
  RasterVertex p[8], q[8];
  std::copy(v, v + 3, p);
  const float w = float(_target.width), h = float(_target.height);
  int n = ClipPolygon(p, 3, q, 0, -kGuard, false);
  n = ClipPolygon(q, n, p, 0, w + kGuard, true);
  n = ClipPolygon(p, n, q, 1, -kGuard, false);
  n = ClipPolygon(q, n, p, 1, h + kGuard, true);
  // Corners near the float range cut to no number (infinity times zero):
  // what is left then lies nowhere, and fixed point cannot hold it.
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(p[i].position.x - 0.5f * w) <= 0.5f * w + 2 * kGuard &&
          std::fabs(p[i].position.y - 0.5f * h) <= 0.5f * h + 2 * kGuard))
      return;
  for (int i = 1; i + 1 < n; ++i) Gather(p[0], p[i], p[i + 1]);
}

void Rasterizer::Gather(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (_ended) return;
  int64_t x[3] = {Fixed(a.position.x), Fixed(b.position.x), Fixed(c.position.x)};
  int64_t y[3] = {Fixed(a.position.y), Fixed(b.position.y), Fixed(c.position.y)};
  int order[3];
  if (!Orient(x, y, order)) return;
  const RasterVertex* in[3] = {&a, &b, &c};
  const RasterVertex* const v[3] = {in[order[0]], in[order[1]], in[order[2]]};
  const bool joined = _poly.count > 0 && Merge(x, y, v);
  if (_endAtNextPolygon) {
    _endAtNextPolygon = false;
    if (!joined) {
      Flush();
      _ended = true;
      return;
    }
  }
  if (joined) return;
  Flush();
  Start(x, y, v);
}

void Rasterizer::EndAtNextPolygon() {
  _endAtNextPolygon = true;
  _ended = false;
}

void Rasterizer::Start(const int64_t (&x)[3], const int64_t (&y)[3], const RasterVertex* const (&v)[3]) {
  Gathered& g = _poly;
  g.count = 3;
  for (int i = 0; i < 3; ++i) g.x[i] = x[i], g.y[i] = y[i];
  const Rgba8 c0 = v[0]->color, c1 = v[1]->color, c2 = v[2]->color;
  g.color = c0;
  if (c0 == c1 && c1 == c2)
    g.paint = Gathered::Paint::Flat;
  else if (Pack(c0) == Pack(c1) && Pack(c1) == Pack(c2))
    g.paint = Gathered::Paint::Alpha;
  else
    g.paint = Gathered::Paint::Shaded;
  if (g.paint == Gathered::Paint::Shaded || (g.paint == Gathered::Paint::Alpha && _texture)) {
    g.paint = Gathered::Paint::Shaded;
    g.plane[0] = PlaneOf(x, y, c0.r, c1.r, c2.r);
    g.plane[1] = PlaneOf(x, y, c0.g, c1.g, c2.g);
    g.plane[2] = PlaneOf(x, y, c0.b, c1.b, c2.b);
  }
  if (g.paint != Gathered::Paint::Flat) g.plane[3] = PlaneOf(x, y, c0.a, c1.a, c2.a);
  if (_texture) {
    const double tw = _texture->width, th = _texture->height;
    g.plane[4] = PlaneOf(x, y, v[0]->uv.x * tw, v[1]->uv.x * tw, v[2]->uv.x * tw);
    g.plane[5] = PlaneOf(x, y, v[0]->uv.y * th, v[1]->uv.y * th, v[2]->uv.y * th);
  }
}

// Joins the triangle to the gathered polygon when it shares one of its edges
// and the union stays convex with the same planes; the union then covers
// exactly the pixels the two would have.
bool Rasterizer::Merge(const int64_t (&x)[3], const int64_t (&y)[3], const RasterVertex* const (&v)[3]) {
  Gathered& g = _poly;
  const int n = g.count;
  // A shared edge runs the other way round in the neighbour.
  int at = -1, apex = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    const int j = i + 1 == n ? 0 : i + 1;
    for (int k = 0; k < 3; ++k) {
      const int k1 = k == 2 ? 0 : k + 1;
      if (g.x[i] == x[k1] && g.y[i] == y[k1] && g.x[j] == x[k] && g.y[j] == y[k]) {
        at = i;
        apex = k == 0 ? 2 : k - 1;
        break;
      }
    }
  }
  if (at < 0 || n == kMaxCorners) return false;

  // The apex goes between corners `at` and `at + 1`: both must keep turning
  // the same way (a straight one is dropped).
  const int64_t rx = x[apex], ry = y[apex];
  const int prev = at == 0 ? n - 1 : at - 1, i1 = at + 1 == n ? 0 : at + 1, next = i1 + 1 == n ? 0 : i1 + 1;
  const int64_t turnAt = Cross(g.x[at] - g.x[prev], g.y[at] - g.y[prev], rx - g.x[at], ry - g.y[at]);
  const int64_t turnNext = Cross(g.x[i1] - rx, g.y[i1] - ry, g.x[next] - g.x[i1], g.y[next] - g.y[i1]);
  if (turnAt < 0 || turnNext < 0) return false;

  const Rgba8 c = v[apex]->color;
  switch (g.paint) {
    case Gathered::Paint::Flat:
      if (!(c == g.color && v[0]->color == g.color && v[1]->color == g.color && v[2]->color == g.color)) return false;
      break;
    case Gathered::Paint::Alpha:
      if (Pack(c) != Pack(g.color) || std::fabs(ValueAt(g.plane[3], rx, ry) - c.a) > kColourSlack) return false;
      break;
    case Gathered::Paint::Shaded: {
      const double ch[4] = {double(c.r), double(c.g), double(c.b), double(c.a)};
      for (int k = 0; k < 4; ++k)
        if (std::fabs(ValueAt(g.plane[k], rx, ry) - ch[k]) > kColourSlack) return false;
      break;
    }
  }
  if (_texture) {
    if (std::fabs(ValueAt(g.plane[4], rx, ry) - v[apex]->uv.x * _texture->width) > kTexelSlack ||
        std::fabs(ValueAt(g.plane[5], rx, ry) - v[apex]->uv.y * _texture->height) > kTexelSlack)
      return false;
  }

  // Insert after `at`, then drop corners the apex made straight.
  for (int k = n; k > at + 1; --k) g.x[k] = g.x[k - 1], g.y[k] = g.y[k - 1];
  g.x[at + 1] = rx;
  g.y[at + 1] = ry;
  g.count = n + 1;
  auto drop = [&g](int k) {
    for (int m = k; m + 1 < g.count; ++m) g.x[m] = g.x[m + 1], g.y[m] = g.y[m + 1];
    --g.count;
  };
  const int after = at + 2 == g.count ? 0 : at + 2;
  int corner = at;
  if (turnNext == 0) {
    drop(after);
    if (after < corner) --corner;
  }
  if (turnAt == 0) drop(corner);
  return true;
}

void Rasterizer::Flush() {
  Gathered& g = _poly;
  if (g.count == 0) return;
  const int n = g.count;
  g.count = 0;
  if (_target.empty()) return;
  if (_recording)
    Record(g, n);
  else
    Draw(g, n);
}

void Rasterizer::Draw(const Gathered& g, int n) const {
  const PixelBuffer& t = _target;
  auto walk = [&](auto&& span) { WalkConvex(g.x, g.y, n, t.width, _rowBegin, _rowEnd, span); };
  auto run = [&]<DrawBlend B>() {
    if (_texture) {
      TexturedRuns<B>(t, walk, *_texture, g.plane + 4, g.paint == Gathered::Paint::Flat ? nullptr : g.plane, g.color);
      return;
    }
    switch (g.paint) {
      case Gathered::Paint::Flat:
        FlatRuns<B>(t, walk, Pack(g.color), g.color.a);
        break;
      case Gathered::Paint::Alpha:
        AlphaRuns<B>(t, walk, Pack(g.color), g.plane[3]);
        break;
      case Gathered::Paint::Shaded:
        ShadedRuns<B>(t, walk, g.plane);
        break;
    }
  };
  switch (_blend) {
    case DrawBlend::Alpha:
      run.template operator()<DrawBlend::Alpha>();
      break;
    case DrawBlend::Additive:
      run.template operator()<DrawBlend::Additive>();
      break;
    case DrawBlend::Replace:
      run.template operator()<DrawBlend::Replace>();
      break;
  }
}

void Rasterizer::Record(const Gathered& g, int n) {
  PolygonRecord head;
  head.count = static_cast<uint8_t>(n);
  head.paint = static_cast<uint8_t>(g.paint);
  head.blend = _blend;
  head.color = g.color;
  int64_t minY = g.y[0], maxY = g.y[0];
  for (int i = 1; i < n; ++i) minY = std::min(minY, g.y[i]), maxY = std::max(maxY, g.y[i]);
  head.firstRow = static_cast<int32_t>(std::clamp<int64_t>(CeilSub(minY - kHalf), INT32_MIN, INT32_MAX));
  head.lastRow = static_cast<int32_t>(std::clamp<int64_t>(FloorSub(maxY - kHalf), INT32_MIN, INT32_MAX));
  switch (g.paint) {
    case Gathered::Paint::Flat:
      break;
    case Gathered::Paint::Alpha:
      head.planes = 1 << 3;
      break;
    case Gathered::Paint::Shaded:
      head.planes = 0xF;
      break;
  }
  if (_texture) head.planes |= 0x30;
  int planes = 0;
  for (int k = 0; k < 6; ++k) planes += (head.planes >> k) & 1;
  const size_t cornerBytes = sizeof(int32_t) * 2 * size_t(n);
  constexpr size_t kLargest =
      Padded(sizeof(PolygonRecord)) + sizeof(int32_t) * 2 * kMaxCorners + sizeof(RasterPlane) * 6;
  static_assert(kLargest <= RasterRecording::kMaxRecord);
  alignas(8) std::byte record[kLargest];
  const size_t bytes = Padded(sizeof head) + Padded(cornerBytes) + sizeof(RasterPlane) * planes;
  std::byte* at = record;
  std::memcpy(at, &head, sizeof head);
  at += Padded(sizeof head);
  int32_t* corners = reinterpret_cast<int32_t*>(at);
  for (int i = 0; i < n; ++i) corners[i] = static_cast<int32_t>(g.x[i]), corners[n + i] = static_cast<int32_t>(g.y[i]);
  at += Padded(cornerBytes);
  for (int k = 0; k < 6; ++k)
    if (head.planes & (1 << k)) {
      std::memcpy(at, &g.plane[k], sizeof(RasterPlane));
      at += sizeof(RasterPlane);
    }
  _recording->Append(record, bytes);
}

void Rasterizer::RecordTexture() {
  TextureRecord r;
  r.textured = _texture != nullptr;
  if (_texture) r.texture = *_texture;
  AppendRecord(*_recording, r);
}

void Rasterizer::RecordInto(RasterRecording* recording) {
  Flush();
  _recording = recording;
  // Readers come to it from another recording, with its texture.
  if (_recording) RecordTexture();
}

void Rasterizer::Play(RasterRecording::Cursor cursor) {
  while (PlayNext(cursor)) {
  }
}

bool Rasterizer::PlayNext(RasterRecording::Cursor& cursor) {
  Flush();
  const std::byte* at = RasterRecording::Next(cursor);
  if (!at) return false;
  RecordKind kind;
  std::memcpy(&kind, at, sizeof kind);
  switch (kind) {
    case RecordKind::Polygon: {
      PolygonRecord head;
      std::memcpy(&head, at, sizeof head);
      if (head.lastRow < _rowBegin || head.firstRow >= _rowEnd || _target.empty()) break;
      Gathered& g = _poly;
      const int n = head.count;
      at += Padded(sizeof head);
      const int32_t* corners = reinterpret_cast<const int32_t*>(at);
      for (int i = 0; i < n; ++i) g.x[i] = corners[i], g.y[i] = corners[n + i];
      at += Padded(sizeof(int32_t) * 2 * size_t(n));
      for (int k = 0; k < 6; ++k)
        if (head.planes & (1 << k)) {
          std::memcpy(&g.plane[k], at, sizeof(RasterPlane));
          at += sizeof(RasterPlane);
        }
      g.paint = static_cast<Gathered::Paint>(head.paint);
      g.color = head.color;
      _blend = head.blend;
      Draw(g, n);
      break;
    }
    case RecordKind::Texture: {
      TextureRecord r;
      std::memcpy(&r, at, sizeof r);
      _texturePixels = r.texture;
      _texture = r.textured ? &_texturePixels : nullptr;
      break;
    }
    case RecordKind::Fill: {
      FillRecord r;
      std::memcpy(&r, at, sizeof r);
      FillRows(r.y0, r.y1, r.argb);
      break;
    }
  }
  return true;
}

namespace {

// e^-t for t >= 0, within a few parts in 10^7: 2^-u split into a power of two
// and a short series on the rest. Written so that a loop of it vectorises.
inline float RasterExpNeg(float t) {
  const float u = std::min(t * 1.44269504f, 125.0f);  // below that, 2^-u is 0 to a float
  const int i = static_cast<int>(u + 0.5f);  // nearest, u >= 0
  const float g = (float(i) - u) * 0.693147181f;  // |g| <= ln 2 / 2
  const float p = 1.0f + g * (1.0f + g * (0.5f + g * (1.0f / 6 + g * (1.0f / 24 + g * (1.0f / 120 + g * (1.0f / 720))))));
  return p * std::bit_cast<float>(static_cast<uint32_t>(127 - i) << 23);
}

// The texels of one channel for a run of pixels of a row of the top left
// quarter, as offsets into the texture: row * pitch + column and
// row * pitch - column. With them the mirror images need no arithmetic of
// their own: the pixel mirrored across the middle column reads
// (row * pitch - column) + last column, the one mirrored across the middle
// row (last row * pitch) - (row * pitch - column), and so on.
struct LensTexels {
  static constexpr int kRun = 1024;
  alignas(64) int32_t plus[kRun];
  alignas(64) int32_t minus[kRun];
};

// The texels of pixels x0 .. x0 + n - 1 of a row dyPixels from the middle.
void LensRun(const float* scale, int x0, int n, float cx, float dyPixels, float cy, float sx, float sy, float maxU,
             float maxV, int pitch, float shift, LensTexels& out) {
  for (int i = 0; i < n; ++i) {
    const float m = scale[i] + shift;
    float u = (cx + (float(x0 + i) + 0.5f - cx) * m) * sx;
    float v = (cy + dyPixels * m) * sy;
    // Compared so that a stray NaN lands on texel 0; truncation is the floor here.
    u = u > 0.0f ? u : 0.0f;
    v = v > 0.0f ? v : 0.0f;
    u = u < maxU ? u : maxU;
    v = v < maxV ? v : maxV;
    const int32_t column = static_cast<int32_t>(u), row = static_cast<int32_t>(v) * pitch;
    out.plus[i] = row + column;
    out.minus[i] = row - column;
  }
}

// The lens writes every pixel of the target once and reads none of them:
// written around the cache, they leave it to the texture, whose lines the
// three channels read again rows apart (a third less time at the peak).
// Such stores are ordered only by LensStoresDone.
#if defined(__SSE2__)
inline void LensStore(uint32_t* at, uint32_t argb) { _mm_stream_si32(reinterpret_cast<int*>(at), int(argb)); }
inline void LensStoresDone() { _mm_sfence(); }
#else
inline void LensStore(uint32_t* at, uint32_t argb) { *at = argb; }
inline void LensStoresDone() {}
#endif

// Pixels x0 .. x0 + n - 1 of a row and their mirror images across the middle
// column. `left` and `right` point at the texture, moved so that the texel
// of pixel i is left[L[i]] and its image's right[R[i]] (Bottom: left[-L[i]],
// right[-R[i]]). The image is written first: in the middle column of an odd
// width the pixel is its own image, and it keeps its own texel.
// The texel rows `ahead` (row offsets) nearer the middle are asked for on the
// way, once a cache line: the next rows read them.
template <bool Split, bool Bottom>
void LensPut(uint32_t* p, int x0, int n, int width, const uint32_t* left, const uint32_t* right,
             const int32_t* const (&L)[3], const int32_t* const (&R)[3], ptrdiff_t ahead) {
  uint32_t* image = p + width - 1 - x0;
  p += x0;
  constexpr int s = Bottom ? -1 : 1;
  // Addresses as numbers: the rows ahead may lie past the texture, which a
  // prefetch does not mind but pointer arithmetic would.
  auto prefetch = [](const uint32_t* from, ptrdiff_t texels) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(from) +
                                                     static_cast<uintptr_t>(texels * ptrdiff_t(sizeof(uint32_t)))));
  };
  for (int i = 0; i < n; ++i) {
    if ((i & 15) == 0) {
      prefetch(left, s * (L[1][i] + ahead));
      prefetch(right, s * (R[1][i] + ahead));
    }
    if constexpr (Split) {
      LensStore(image - i, 0xFF000000u | (right[s * R[0][i]] & 0xFF0000u) | (right[s * R[1][i]] & 0xFF00u) |
                               (right[s * R[2][i]] & 0xFFu));
      LensStore(p + i,
                0xFF000000u | (left[s * L[0][i]] & 0xFF0000u) | (left[s * L[1][i]] & 0xFF00u) | (left[s * L[2][i]] & 0xFFu));
    } else {
      LensStore(image - i, 0xFF000000u | right[s * R[1][i]]);
      LensStore(p + i, 0xFF000000u | left[s * L[1][i]]);
    }
  }
}

}  // namespace

void Rasterizer::WarpLens(const PixelBuffer& tex, const LensWarp& lens) {
  Flush();
  if (_target.empty() || tex.empty()) return;
  const PixelBuffer& t = _target;
  const int W = t.width, H = t.height;
  const float cx = 0.5f * float(W), cy = 0.5f * float(H);
  const float sx = float(tex.width) / float(W), sy = float(tex.height) / float(H);
  const float maxU = float(tex.width - 1), maxV = float(tex.height - 1);
  const float invUnit = lens.unit > 0 ? 1.0f / lens.unit : 0.0f;
  const float invR2 = 1.0f / std::max(lens.radius * lens.radius, 1e-12f);
  const bool split = lens.shift[0] != lens.shift[1] || lens.shift[2] != lens.shift[1];
  const uint32_t* base = tex.pixels;
  const int32_t lastColumn = tex.width - 1;
  const ptrdiff_t lastRow = ptrdiff_t(tex.height - 1) * tex.pitch;
  const int columns = (W + 1) / 2;  // the left half and the middle column
  // Rows further on read texel rows nearer the middle: eight rows ahead
  // arrive in time (the lens at its peak in 0.9 of the time).
  const ptrdiff_t ahead = 8 * ptrdiff_t(tex.pitch);

  float scale[LensTexels::kRun];
  LensTexels ch[3];
  for (int y = _rowBegin; y < _rowEnd; ++y) {
    const int mirror = H - 1 - y;
    // A bottom row whose top twin is in these rows was drawn with it.
    if (mirror < y && mirror >= _rowBegin) continue;
    const int top = std::min(y, mirror);
    uint32_t* rows[2] = {t.row(top), mirror != y && mirror >= _rowBegin && mirror < _rowEnd ? t.row(H - 1 - top) : nullptr};
    if (top != y) rows[0] = nullptr, rows[1] = t.row(y);
    const float dyPixels = float(top) + 0.5f - cy;
    const float dy = dyPixels * invUnit, dy2 = dy * dy;
    for (int x0 = 0; x0 < columns; x0 += LensTexels::kRun) {
      const int n = std::min(LensTexels::kRun, columns - x0);
      for (int i = 0; i < n; ++i) {
        const float dx = (float(x0 + i) + 0.5f - cx) * invUnit;
        scale[i] = 1.0f - lens.pull * RasterExpNeg((dx * dx + dy2) * invR2);
      }
      for (int k = split ? 0 : 1; k < (split ? 3 : 2); ++k)
        LensRun(scale, x0, n, cx, dyPixels, cy, sx, sy, maxU, maxV, tex.pitch, lens.shift[k], ch[k]);
      const int32_t* const plus[3] = {ch[0].plus, ch[1].plus, ch[2].plus};
      const int32_t* const minus[3] = {ch[0].minus, ch[1].minus, ch[2].minus};
      if (rows[0]) {
        if (split) LensPut<true, false>(rows[0], x0, n, W, base, base + lastColumn, plus, minus, ahead);
        else LensPut<false, false>(rows[0], x0, n, W, base, base + lastColumn, plus, minus, ahead);
      }
      if (rows[1]) {
        const uint32_t* last = base + lastRow;
        if (split) LensPut<true, true>(rows[1], x0, n, W, last, last + lastColumn, minus, plus, ahead);
        else LensPut<false, true>(rows[1], x0, n, W, last, last + lastColumn, minus, plus, ahead);
      }
    }
  }
  LensStoresDone();  // before anyone (another thread too) reads the pixels
}
