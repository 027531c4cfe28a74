#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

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

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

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

template <DrawBlend B>
inline void Put(uint32_t& dst, uint32_t rgb, uint32_t a) {
  if constexpr (B == DrawBlend::Replace) {
    dst = (a << 24) | rgb;
  } else if constexpr (B == DrawBlend::Alpha) {
    if (a == 255) dst = 0xFF000000u | rgb;
    else if (a != 0) dst = Over(dst, rgb, a);
  } else {
    if (a != 0) dst = Add(dst, rgb, a);
  }
}

uint32_t Pack(Rgba8 c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// ---- walking a triangle row by row

// One side of the triangle: the first (lower) or last (upper) pixel of each
// row it allows, stepped exactly from row to row, or, for a horizontal edge,
// whether the row is inside at all.
struct EdgeWalk {
  int kind = 0;   // +1 lower bound, -1 upper bound, 0 horizontal
  int64_t x = 0;  // the bound on this row
  int64_t rest = 0, den = 1, stepQ = 0, stepR = 0;
  int64_t row = 0, rowStep = 0;  // horizontal: inside while row >= 0

  // Edge a→b of a triangle whose inside is on the left of every edge (the
  // edge function is positive there), starting at pixel row y.
  void Setup(int64_t ax, int64_t ay, int64_t bx, int64_t by, int y) {
    const int64_t A = ay - by, B = bx - ax;
    const int64_t C = -(A * ax + B * ay);
    // Pixels exactly on the edge go to one of the two triangles sharing it.
    const int64_t bias = (A > 0 || (A == 0 && B > 0)) ? 0 : -1;
    const int64_t py = int64_t(y) * kOne + kHalf;
    const int64_t R = B * py + C + bias;  // inside: A * px + R >= 0
    if (A == 0) {
      kind = 0;
      row = R;
      rowStep = B * kOne;
      return;
    }
    // With px = x * kOne + kHalf the bound is x >= N / D (A > 0) or x <= M / D (A < 0).
    if (A > 0) {
      kind = 1;
      den = A * kOne;
      const int64_t N = -R - kHalf * A;
      x = -FloorDiv(-N, den);  // ceil
      rest = x * den - N;
      const int64_t S = -B * kOne;
      stepQ = FloorDiv(S, den);
      stepR = S - stepQ * den;
    } else {
      kind = -1;
      const int64_t a = -A;
      den = a * kOne;
      const int64_t M = R - kHalf * a;
      x = FloorDiv(M, den);
      rest = M - x * den;
      const int64_t S = B * kOne;
      stepQ = FloorDiv(S, den);
      stepR = S - stepQ * den;
    }
  }

  void Next() {
    if (kind > 0) {
      x += stepQ;
      rest -= stepR;
      if (rest < 0) {
        ++x;
        rest += den;
      }
    } else if (kind < 0) {
      x += stepQ;
      rest += stepR;
      if (rest >= den) {
        ++x;
        rest -= den;
      }
    } else {
      row += rowStep;
    }
  }
};

// Calls span(y, x0, x1) for every row of the triangle inside the target, with
// the covered pixels x0 <= x <= x1. The corners must wind so that the
// triangle's doubled area (X1-X0)(Y2-Y0) - (Y1-Y0)(X2-X0) is positive.
template <class Span>
void Walk(const int64_t (&X)[3], const int64_t (&Y)[3], int width, int height, Span&& span) {
  const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // Rows whose centre lies within the corners' height.
  const int64_t first = std::max<int64_t>(0, -FloorDiv(-(minY - kHalf), kOne));
  const int64_t last = std::min<int64_t>(height - 1, FloorDiv(maxY - kHalf, kOne));
  if (first > last) return;
  const int y0 = static_cast<int>(first), y1 = static_cast<int>(last);
  EdgeWalk e[3];
  for (int i = 0; i < 3; ++i) {
    int j = i == 2 ? 0 : i + 1;
    e[i].Setup(X[i], Y[i], X[j], Y[j], y0);
  }
  for (int y = y0; y <= y1; ++y) {
    int64_t lo = 0, hi = width - 1;
    bool inside = true;
    for (const EdgeWalk& w : e) {
      if (w.kind > 0) lo = std::max(lo, w.x);
      else if (w.kind < 0) hi = std::min(hi, w.x);
      else inside = inside && w.row >= 0;
    }
    if (inside && lo <= hi) span(y, static_cast<int>(lo), static_cast<int>(hi));
    for (EdgeWalk& w : e) w.Next();
  }
}

// A value interpolated across a triangle: at pixel (x, y) it is
// at0 + dx * x + dy * y (pixel centres).
struct Plane {
  double at0 = 0, dx = 0, dy = 0;
};

// Fixed point with 16 fractional bits for stepping along a row.
constexpr double kFix = 65536.0;

struct Setup {
  int64_t X[3], Y[3];
  double area2 = 0;  // doubled area, square subpixels

  // Fixed-point corners wound positive; false for no area. `order` gets the
  // vertex order used.
  bool Make(const Vector2 (&p)[3], int (&order)[3]) {
    for (int i = 0; i < 3; ++i) {
      X[i] = std::lrint(p[i].x * float(kOne));
      Y[i] = std::lrint(p[i].y * float(kOne));
      order[i] = i;
    }
    int64_t a = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (a == 0) return false;
    if (a < 0) {
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
      std::swap(order[1], order[2]);
      a = -a;
    }
    area2 = double(a);
    return true;
  }

  Plane PlaneOf(double f0, double f1, double f2) const {
    const double x10 = double(X[1] - X[0]), x20 = double(X[2] - X[0]);
    const double y10 = double(Y[1] - Y[0]), y20 = double(Y[2] - Y[0]);
    // Per subpixel, then per pixel.
    const double gx = ((f1 - f0) * y20 - (f2 - f0) * y10) / area2;
    const double gy = ((f2 - f0) * x10 - (f1 - f0) * x20) / area2;
    Plane pl;
    pl.dx = gx * double(kOne);
    pl.dy = gy * double(kOne);
    pl.at0 = f0 + gx * double(kHalf - X[0]) + gy * double(kHalf - Y[0]);
    return pl;
  }
};

inline int32_t Start(const Plane& p, int x, int y) {
  return static_cast<int32_t>(std::lrint((p.at0 + p.dx * x + p.dy * y) * kFix));
}
inline int32_t Step(const Plane& p) { return static_cast<int32_t>(std::lrint(p.dx * kFix)); }
inline uint32_t Channel(int32_t fixed) { return static_cast<uint32_t>(std::clamp(fixed, 0, 255 << 16)) >> 16; }

template <DrawBlend B>
void FlatSpans(const PixelBuffer& t, const Setup& s, uint32_t rgb, uint32_t a) {
  if (B == DrawBlend::Alpha && a == 0) return;
  if (B == DrawBlend::Additive && a == 0) return;
  const bool solid = B == DrawBlend::Replace || (B == DrawBlend::Alpha && a == 255);
  const uint32_t word = (B == DrawBlend::Replace ? a << 24 : 0xFF000000u) | rgb;
  Walk(s.X, s.Y, t.width, t.height, [&](int y, int x0, int x1) {
    uint32_t* p = t.row(y) + x0;
    const int n = x1 - x0 + 1;
    if (solid) {
      std::fill_n(p, n, word);
    } else {
      for (int i = 0; i < n; ++i) Put<B>(p[i], rgb, a);
    }
  });
}

template <DrawBlend B>
void ShadedSpans(const PixelBuffer& t, const Setup& s, const Plane (&c)[4]) {
  Walk(s.X, s.Y, t.width, t.height, [&](int y, int x0, int x1) {
    int32_t v[4], d[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = Start(c[k], x0, y);
      d[k] = Step(c[k]);
    }
    uint32_t* p = t.row(y);
    for (int x = x0; x <= x1; ++x) {
      const uint32_t rgb = (Channel(v[0]) << 16) | (Channel(v[1]) << 8) | Channel(v[2]);
      Put<B>(p[x], rgb, Channel(v[3]));
      for (int k = 0; k < 4; ++k) v[k] += d[k];
    }
  });
}

// Texture times colour; the colour is flat when `flat`, else from c.
template <DrawBlend B>
void TexturedSpans(const PixelBuffer& t, const Setup& s, const PixelBuffer& tex, const Plane (&uv)[2],
                   const Plane (&c)[4], bool flat, Rgba8 flatColor) {
  const bool white = flat && flatColor == Rgba8{255, 255, 255, 255};
  const int32_t maxU = tex.width - 1, maxV = tex.height - 1;
  Walk(s.X, s.Y, t.width, t.height, [&](int y, int x0, int x1) {
    int32_t u = Start(uv[0], x0, y), v = Start(uv[1], x0, y);
    const int32_t du = Step(uv[0]), dv = Step(uv[1]);
    int32_t cv[4] = {0, 0, 0, 0}, cd[4] = {0, 0, 0, 0};
    if (!flat)
      for (int k = 0; k < 4; ++k) {
        cv[k] = Start(c[k], x0, y);
        cd[k] = Step(c[k]);
      }
    uint32_t* p = t.row(y);
    for (int x = x0; x <= x1; ++x) {
      // Floor of the texel coordinate (an arithmetic shift), clamped to the edge.
      const int32_t tx = std::clamp(u >> 16, 0, maxU), ty = std::clamp(v >> 16, 0, maxV);
      const uint32_t texel = tex.row(ty)[tx];
      uint32_t r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF, a = texel >> 24;
      if (!white) {
        Rgba8 k = flat ? flatColor
                       : Rgba8{uint8_t(Channel(cv[0])), uint8_t(Channel(cv[1])), uint8_t(Channel(cv[2])),
                               uint8_t(Channel(cv[3]))};
        r = Mul255(r, k.r);
        g = Mul255(g, k.g);
        b = Mul255(b, k.b);
        a = Mul255(a, k.a);
      }
      Put<B>(p[x], (r << 16) | (g << 8) | b, a);
      u += du;
      v += dv;
      if (!flat)
        for (int k = 0; k < 4; ++k) cv[k] += cd[k];
    }
  });
}

template <class V>
V LerpVertex(const V& a, const V& b, float t);

template <>
RasterVertex LerpVertex(const RasterVertex& a, const RasterVertex& b, float t) {
  auto l8 = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lrint(float(x) + (float(y) - float(x)) * t)); };
  return {a.position + (b.position - a.position) * t,
          {l8(a.color.r, b.color.r), l8(a.color.g, b.color.g), l8(a.color.b, b.color.b), l8(a.color.a, b.color.a)},
          a.uv + (b.uv - a.uv) * t};
}

// Cuts a polygon to the half-plane where coordinate `axis` is on the `keep`
// side of `limit`.
template <class V>
int ClipPolygon(const V* in, int n, V* out, int axis, float limit, bool keepBelow) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const V& a = in[i];
    const V& b = in[(i + 1) % n];
    const float va = axis == 0 ? a.position.x : a.position.y;
    const float vb = axis == 0 ? b.position.x : b.position.y;
    const bool ina = keepBelow ? va <= limit : va >= limit;
    const bool inb = keepBelow ? vb <= limit : vb >= limit;
    if (ina) out[m++] = a;
    if (ina != inb) out[m++] = LerpVertex(a, b, (limit - va) / (vb - va));
  }
  return m;
}

}  // namespace

void Rasterizer::Clear(uint32_t argb) { FillRows(0, _target.height, argb); }

void Rasterizer::FillRows(int y0, int y1, uint32_t argb) {
  if (_target.empty()) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, _target.height);
  for (int y = y0; y < y1; ++y) std::fill_n(_target.row(y), _target.width, argb);
}

void Rasterizer::FillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (_target.empty()) return;
  const float w = float(_target.width), h = float(_target.height);
  const float minX = std::min({a.position.x, b.position.x, c.position.x});
  const float maxX = std::max({a.position.x, b.position.x, c.position.x});
  const float minY = std::min({a.position.y, b.position.y, c.position.y});
  const float maxY = std::max({a.position.y, b.position.y, c.position.y});
  // Also refuses NaN corners: every comparison with NaN is false.
  if (!(maxX >= 0 && minX <= w && maxY >= 0 && minY <= h)) return;
  if (minX < -kFar || maxX > w + kFar || minY < -kFar || maxY > h + kFar) {
    const RasterVertex v[3] = {a, b, c};
    FillClipped(v);
    return;
  }
  FillInside(a, b, c);
}

void Rasterizer::FillClipped(const RasterVertex* v) {
  // Three corners cut by four lines give at most seven.
  RasterVertex p[8], q[8];
  int n = 3;
  std::copy(v, v + 3, p);
  const float w = float(_target.width), h = float(_target.height);
  n = ClipPolygon(p, n, q, 0, -kGuard, false);
  n = ClipPolygon(q, n, p, 0, w + kGuard, true);
  n = ClipPolygon(p, n, q, 1, -kGuard, false);
  n = ClipPolygon(q, n, p, 1, h + kGuard, true);
  for (int i = 1; i + 1 < n; ++i) FillInside(p[0], p[i], p[i + 1]);
}

void Rasterizer::FillInside(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const RasterVertex* in[3] = {&a, &b, &c};
  const Vector2 pos[3] = {a.position, b.position, c.position};
  Setup s;
  int order[3];
  if (!s.Make(pos, order)) return;
  const RasterVertex& v0 = *in[order[0]];
  const RasterVertex& v1 = *in[order[1]];
  const RasterVertex& v2 = *in[order[2]];
  const bool flat = v0.color == v1.color && v1.color == v2.color;

  Plane col[4];
  if (!flat || _texture) {
    col[0] = s.PlaneOf(v0.color.r, v1.color.r, v2.color.r);
    col[1] = s.PlaneOf(v0.color.g, v1.color.g, v2.color.g);
    col[2] = s.PlaneOf(v0.color.b, v1.color.b, v2.color.b);
    col[3] = s.PlaneOf(v0.color.a, v1.color.a, v2.color.a);
  }
  const PixelBuffer& t = _target;
  if (_texture) {
    const double tw = _texture->width, th = _texture->height;
    const Plane uv[2] = {s.PlaneOf(v0.uv.x * tw, v1.uv.x * tw, v2.uv.x * tw),
                         s.PlaneOf(v0.uv.y * th, v1.uv.y * th, v2.uv.y * th)};
    switch (_blend) {
      case DrawBlend::Alpha: TexturedSpans<DrawBlend::Alpha>(t, s, *_texture, uv, col, flat, v0.color); break;
      case DrawBlend::Additive: TexturedSpans<DrawBlend::Additive>(t, s, *_texture, uv, col, flat, v0.color); break;
      case DrawBlend::Replace: TexturedSpans<DrawBlend::Replace>(t, s, *_texture, uv, col, flat, v0.color); break;
    }
    return;
  }
  if (flat) {
    const uint32_t rgb = Pack(v0.color), alpha = v0.color.a;
    switch (_blend) {
      case DrawBlend::Alpha: FlatSpans<DrawBlend::Alpha>(t, s, rgb, alpha); break;
      case DrawBlend::Additive: FlatSpans<DrawBlend::Additive>(t, s, rgb, alpha); break;
      case DrawBlend::Replace: FlatSpans<DrawBlend::Replace>(t, s, rgb, alpha); break;
    }
    return;
  }
  switch (_blend) {
    case DrawBlend::Alpha: ShadedSpans<DrawBlend::Alpha>(t, s, col); break;
    case DrawBlend::Additive: ShadedSpans<DrawBlend::Additive>(t, s, col); break;
    case DrawBlend::Replace: ShadedSpans<DrawBlend::Replace>(t, s, col); break;
  }
}

void Rasterizer::WarpTriangle(const PixelBuffer& tex, const WarpVertex& a, const WarpVertex& b, const WarpVertex& c) {
  if (_target.empty() || tex.empty()) return;
  const WarpVertex* in[3] = {&a, &b, &c};
  const Vector2 pos[3] = {a.position, b.position, c.position};
  const float w = float(_target.width), h = float(_target.height);
  for (const Vector2& p : pos)
    if (!(p.x >= -kFar && p.x <= w + kFar && p.y >= -kFar && p.y <= h + kFar)) return;  // a grid stays near
  Setup s;
  int order[3];
  if (!s.Make(pos, order)) return;
  const WarpVertex& v0 = *in[order[0]];
  const WarpVertex& v1 = *in[order[1]];
  const WarpVertex& v2 = *in[order[2]];
  const double tw = tex.width, th = tex.height;
  Plane uv[3][2];
  bool same = true;
  for (int k = 0; k < 3; ++k) {
    uv[k][0] = s.PlaneOf(v0.uv[k].x * tw, v1.uv[k].x * tw, v2.uv[k].x * tw);
    uv[k][1] = s.PlaneOf(v0.uv[k].y * th, v1.uv[k].y * th, v2.uv[k].y * th);
    same = same && v0.uv[k] == v0.uv[0] && v1.uv[k] == v1.uv[0] && v2.uv[k] == v2.uv[0];
  }
  const int32_t maxU = tex.width - 1, maxV = tex.height - 1;
  const PixelBuffer& t = _target;
  Walk(s.X, s.Y, t.width, t.height, [&](int y, int x0, int x1) {
    int32_t u[3], v[3], du[3], dv[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = Start(uv[k][0], x0, y);
      v[k] = Start(uv[k][1], x0, y);
      du[k] = Step(uv[k][0]);
      dv[k] = Step(uv[k][1]);
    }
    uint32_t* p = t.row(y);
    auto texel = [&](int k) {
      return tex.row(std::clamp(v[k] >> 16, 0, maxV))[std::clamp(u[k] >> 16, 0, maxU)];
    };
    if (same) {
      for (int x = x0; x <= x1; ++x) {
        p[x] = texel(1) | 0xFF000000u;
        u[1] += du[1];
        v[1] += dv[1];
      }
      return;
    }
    for (int x = x0; x <= x1; ++x) {
      p[x] = 0xFF000000u | (texel(0) & 0xFF0000u) | (texel(1) & 0xFF00u) | (texel(2) & 0xFFu);
      for (int k = 0; k < 3; ++k) {
        u[k] += du[k];
        v[k] += dv[k];
      }
    }
  });
}
