#include "engine/render/Display.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/log.h"

namespace {

// The frame format everywhere: SDL's blitters are fastest on it and
// IMG_SavePNG writes it with its alpha.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_BlendMode ToSdl(DrawBlend blend) {
  switch (blend) {
    case DrawBlend::Additive: return SDL_BLENDMODE_ADD;
    case DrawBlend::Replace: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

bool SameRgb(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// One colour whose alpha falls across about a pixel: the anti-aliasing edge
// of a shape, not a fade along a line (which changes over many pixels).
bool IsFeatherRamp(const Rgba8 (&c)[3], Vector2 p0, Vector2 p1, Vector2 p2) {
  if (!SameRgb(c[0], c[1]) || !SameRgb(c[1], c[2])) return false;
  if (c[0].a == c[1].a && c[1].a == c[2].a) return false;
  float a0 = c[0].a, a1 = c[1].a - a0, a2 = c[2].a - a0;
  Vector2 e1 = p1 - p0, e2 = p2 - p0;
  float area2 = e1.x * e2.y - e1.y * e2.x;
  float gx = (a1 * e2.y - a2 * e1.y) / area2;
  float gy = (a2 * e1.x - a1 * e2.x) / area2;
  float range = float(std::max({c[0].a, c[1].a, c[2].a}) - std::min({c[0].a, c[1].a, c[2].a}));
  return gx * gx + gy * gy >= 0.16f * range * range;  // at least 40 % of the range per pixel
}

bool HasDisplayServer() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

std::unique_ptr<Display> Display::Create(const Options& options) {
  std::unique_ptr<Display> d(new Display());
  if (options.headless || !HasDisplayServer() || !d->OpenWindow(options)) {
    if (!options.headless) Debug::Log("no display: running headless");
    d->OpenHeadless(options.width, options.height);
  }
  return d;
}

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
  std::unique_ptr<Display> d(new Display());
  d->OpenHeadless(width, height);
  return d;
}

bool Display::OpenWindow(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  _videoInitialised = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
  if (_window) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, rflags);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_window || !_renderer) {
    Debug::LogWarning(std::string("Display: cannot open a window: ") + SDL_GetError());
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoInitialised = false;
    return false;
  }
  _fullscreen = options.fullscreen;
  // A phone game is watched, not typed at: keep the screen awake while running.
  SDL_DisableScreenSaver();
  return true;
}

void Display::OpenHeadless(int width, int height) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kFrameFormat);
  if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_surface || !_renderer) Debug::LogError(std::string("Display: cannot make the off-screen surface: ") + SDL_GetError());
}

Display::~Display() {
  for (SDL_Texture* t : _textures)
    if (t) SDL_DestroyTexture(t);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_captured) SDL_FreeSurface(_captured);
  if (_window) {
    SDL_DestroyWindow(_window);
    SDL_EnableScreenSaver();
  }
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Display::width() const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  else if (_surface) w = _surface->w;
  return std::max(1, w);
}

int Display::height() const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  else if (_surface) h = _surface->h;
  return std::max(1, h);
}

// ---- window events ---------------------------------------------------------

bool Display::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      bool toggle = k.sym == SDLK_F11 || ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT));
      if (toggle && !event.key.repeat) {
        if (_window) ToggleFullscreen();
        return true;
      }
      return false;
    }
    case SDL_WINDOWEVENT:
      if (_window && event.window.windowID != SDL_GetWindowID(_window)) return false;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(false, _minimized); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(true, _minimized); break;
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(_focused, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(_focused, false); break;
        default: break;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(_focused, true); return false;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(_focused, false); return false;
    default: return false;
  }
}

void Display::SetPaused(bool focused, bool minimized) {
  bool was = paused();
  _focused = focused;
  _minimized = minimized;
  if (paused() != was && _onPause) _onPause(paused());
}

void Display::SetFullscreen(bool on) {
  if (!_window) return;
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("Display: cannot change full screen: ") + SDL_GetError());
    return;
  }
  _fullscreen = on;
}

// ---- textures --------------------------------------------------------------

static uint32_t Store(std::vector<SDL_Texture*>& textures, SDL_Texture* t) {
  for (size_t i = 0; i < textures.size(); ++i)
    if (!textures[i]) {
      textures[i] = t;
      return static_cast<uint32_t>(i + 1);
    }
  textures.push_back(t);
  return static_cast<uint32_t>(textures.size());
}

uint32_t Display::CreateTexture(SDL_Surface* surface) {
  if (!_renderer || !surface) return 0;
  SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, surface);
  if (!t) {
    Debug::LogWarning(std::string("Display: cannot make a texture: ") + SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return Store(_textures, t);
}

uint32_t Display::CreateTargetTexture(int width, int height) {
  if (!_renderer) return 0;
  SDL_Texture* t = SDL_CreateTexture(_renderer, kFrameFormat, SDL_TEXTUREACCESS_TARGET, std::max(1, width),
                                     std::max(1, height));
  if (!t) {
    Debug::LogWarning(std::string("Display: cannot make a render target: ") + SDL_GetError());
    return 0;
  }
  return Store(_textures, t);
}

void Display::DestroyTexture(uint32_t id) {
  if (id == 0 || id > _textures.size() || !_textures[id - 1]) return;
  if (_target == id) SetTarget(0);
  SDL_DestroyTexture(_textures[id - 1]);
  _textures[id - 1] = nullptr;
}

SDL_Texture* Display::texture(uint32_t id) const {
  return id == 0 || id > _textures.size() ? nullptr : _textures[id - 1];
}

void Display::SetTarget(uint32_t textureId) {
  if (!_renderer) return;
  SDL_Texture* t = texture(textureId);
  SDL_SetRenderTarget(_renderer, t);
  _target = t ? textureId : 0;
}

// ---- drawing ---------------------------------------------------------------

void Display::Clear(const Color& color) {
  if (!_renderer) return;
  Rgba8 c = Rgba8::From(color);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
  SDL_RenderClear(_renderer);
}

void Display::FillVerticalGradient(const Color& top, const Color& bottom) {
  if (!_renderer) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  if (SDL_Texture* t = SDL_GetRenderTarget(_renderer)) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  // Rows of one colour filled as rectangles: far cheaper for the software
  // renderer than a full-screen triangle with interpolated colours.
  int row = 0;
  while (row < h) {
    float t = h > 1 ? float(row) / float(h - 1) : 0.0f;
    Rgba8 c = Rgba8::From(Mathf::LerpColor(top, bottom, t));
    int end = row + 1;
    while (end < h) {
      float te = h > 1 ? float(end) / float(h - 1) : 0.0f;
      Rgba8 ce = Rgba8::From(Mathf::LerpColor(top, bottom, te));
      if (!(ce == c)) break;
      ++end;
    }
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_Rect r{0, row, w, end - row};
    SDL_RenderFillRect(_renderer, &r);
    row = end;
  }
}

void Display::FlushBatch(uint32_t textureId, SDL_BlendMode blend) {
  auto& bv = _batchVertices;
  if (!bv.empty()) {
    SDL_Texture* t = texture(textureId);
    if (t) SDL_SetTextureBlendMode(t, blend);
    else SDL_SetRenderDrawBlendMode(_renderer, blend);
    SDL_RenderGeometry(_renderer, t, bv.data(), static_cast<int>(bv.size()), nullptr, 0);
  }
  bv.clear();
}

void Display::FlushEdge() {
  if (_edge.size() >= 2) {
    SDL_SetRenderDrawBlendMode(_renderer, _edgeBlend);
    SDL_SetRenderDrawColor(_renderer, _edgeColor.r, _edgeColor.g, _edgeColor.b, _edgeColor.a);
    SDL_RenderDrawLinesF(_renderer, _edge.data(), static_cast<int>(_edge.size()));
  }
  _edge.clear();
}

namespace {
Vector2 Snap(Vector2 p) { return {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)}; }
}  // namespace

void Display::Draw(const DrawList& list, const RenderView& view) {
  if (!_renderer) return;
  const auto& verts = list.vertices();
  const auto& inds = list.indices();
  auto& px = _pixelPositions;
  px.resize(verts.size());
  for (const DrawCommand& cmd : list.commands())
    for (uint32_t i = cmd.firstVertex; i < cmd.firstVertex + cmd.vertexCount; ++i)
      px[i] = cmd.space == DrawSpace::World ? view.WorldToPixel(verts[i].position) : verts[i].position;

  // Two kinds of output, kept in the list's order: triangle batches, and the
  // feather ramps turned into one-pixel lines (see DrawRamp).
  _batchVertices.clear();
  _edge.clear();
  uint32_t batchTexture = 0;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.indexCount == 0) continue;
    if (cmd.space == DrawSpace::World && !view.camera) continue;
    if (cmd.texture != 0 && !texture(cmd.texture)) continue;  // released since it was queued
    const SDL_BlendMode cmdBlend = ToSdl(cmd.blend);
    const bool canBeOpaque = cmd.texture == 0 && cmd.blend == DrawBlend::Alpha;
    for (uint32_t t = 0; t < cmd.indexCount; t += 3) {
      const int* tri = &inds[cmd.firstIndex + t];
      uint32_t k[3] = {cmd.firstVertex + tri[0], cmd.firstVertex + tri[1], cmd.firstVertex + tri[2]};
      Rgba8 c[3] = {verts[k[0]].color, verts[k[1]].color, verts[k[2]].color};

      if (cmd.texture == 0 && IsFeatherRamp(c, px[k[0]], px[k[1]], px[k[2]])) {
        if (!_batchVertices.empty()) FlushBatch(batchTexture, batchBlend);
        AddRampEdge(c, px[k[0]], px[k[1]], px[k[2]], cmdBlend);
        continue;
      }

      // Whole pixels: SDL's software rasteriser drops the fraction of each
      // corner anyway, and its fill of one-colour rectangles also drops it
      // from the width, so fractional corners leave one-pixel seams between
      // pieces that meet. Snapping costs the software picture nothing and
      // gives the window the same picture.
      Vector2 p[3] = {Snap(px[k[0]]), Snap(px[k[1]]), Snap(px[k[2]])};
      // A triangle of no area comes out as a line of pixels, and only one
      // winding gets the shared-edge rule right: skip slivers and hand every
      // triangle over the same way round.
      Vector2 e1 = p[1] - p[0], e2 = p[2] - p[0];
      float cross = e1.x * e2.y - e1.y * e2.x;
      if (std::fabs(cross) < 1e-4f) continue;
      if (cross > 0) {
        std::swap(k[1], k[2]);
        std::swap(c[1], c[2]);
        std::swap(p[1], p[2]);
      }
      // Opaque at all three corners: drawn without blending, which the
      // software renderer writes directly instead of through a scratch surface.
      SDL_BlendMode blend = cmdBlend;
      if (canBeOpaque && c[0].a == 255 && c[1].a == 255 && c[2].a == 255) blend = SDL_BLENDMODE_NONE;
      if (!_edge.empty()) FlushEdge();
      if (blend != batchBlend || cmd.texture != batchTexture) {
        FlushBatch(batchTexture, batchBlend);
        batchBlend = blend;
        batchTexture = cmd.texture;
      }
      // Unindexed on purpose: two indexed triangles sharing an edge that form
      // an axis-aligned rectangle of one colour are swapped for a rectangle
      // fill, which only stays exact on whole pixels.
      for (int i = 0; i < 3; ++i) {
        const Vector2 uv = verts[k[i]].uv;
        _batchVertices.push_back(SDL_Vertex{{p[i].x, p[i].y}, {c[i].r, c[i].g, c[i].b, c[i].a}, {uv.x, uv.y}});
      }
    }
  }
  FlushEdge();
  FlushBatch(batchTexture, batchBlend);
}

// A feather ramp quad comes as two triangles: one with two corners on the
// solid side and one with two on the clear side. The first is drawn as a
// one-pixel line along the middle of the ramp at the middle alpha; the second
// adds nothing. On whole pixels a one-pixel ramp is sampled at its middle
// anyway, and a blended line costs SDL's software renderer a tiny fraction of
// a blended triangle (which it draws through a scratch surface). Lines along
// an outline arrive in order and are joined into one polyline, so no pixel
// is blended twice where pieces meet.
void Display::AddRampEdge(const Rgba8 (&c)[3], Vector2 p0, Vector2 p1, Vector2 p2, SDL_BlendMode blend) {
  const Vector2 p[3] = {p0, p1, p2};
  uint8_t hi = std::max({c[0].a, c[1].a, c[2].a}), lo = std::min({c[0].a, c[1].a, c[2].a});
  int solid[2], n = 0, clear = -1;
  for (int i = 0; i < 3; ++i) {
    if (c[i].a == hi && n < 2) solid[n++] = i;
    else clear = i;
  }
  if (n != 2 || clear < 0) return;  // the clear-side half of the quad
  // The solid corner next to the clear one is its partner across the ramp.
  int near = glm::distance(p[solid[0]], p[clear]) < glm::distance(p[solid[1]], p[clear]) ? 0 : 1;
  Vector2 across = (p[clear] - p[solid[near]]) * 0.5f;
  // The pixel just outside a whole-pixel edge is the one the middle of the
  // ramp falls in: take its index (floor), as the line drawer expects.
  Vector2 a = glm::floor(p[solid[1 - near]] + across), b = glm::floor(p[solid[near]] + across);
  Rgba8 color = c[0];
  color.a = static_cast<uint8_t>((hi + lo + 1) / 2);
  bool joins = !_edge.empty() && _edgeBlend == blend && _edgeColor == color && _edge.back().x == a.x &&
               _edge.back().y == a.y;
  if (!joins) {
    FlushEdge();
    _edgeBlend = blend;
    _edgeColor = color;
    _edge.push_back({a.x, a.y});
  }
  if (!(a == b)) _edge.push_back({b.x, b.y});
}

void Display::DrawGeometry(uint32_t textureId, DrawBlend blend, const std::vector<SDL_Vertex>& vertices,
                           const std::vector<int>& indices) {
  if (!_renderer || indices.empty()) return;
  // Whole pixels, unindexed and wound one way, for the reasons given in Draw.
  _batchVertices.clear();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int k[3] = {indices[t], indices[t + 1], indices[t + 2]};
    bool valid = true;
    for (int i : k) valid = valid && i >= 0 && static_cast<size_t>(i) < vertices.size();
    if (!valid) continue;
    SDL_Vertex v[3] = {vertices[k[0]], vertices[k[1]], vertices[k[2]]};
    for (SDL_Vertex& x : v) x.position = {std::floor(x.position.x + 0.5f), std::floor(x.position.y + 0.5f)};
    float cross = (v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                  (v[1].position.y - v[0].position.y) * (v[2].position.x - v[0].position.x);
    if (std::fabs(cross) < 1e-4f) continue;
    if (cross > 0) std::swap(v[1], v[2]);
    _batchVertices.insert(_batchVertices.end(), v, v + 3);
  }
  FlushBatch(textureId, ToSdl(blend));
}

bool Display::CaptureFrame() {
  if (!_renderer) return false;
  if (headless()) {
    SDL_RenderFlush(_renderer);
    _hasFrame = true;
    return true;
  }
  int w = width(), h = height();
  if (!_captured || _captured->w != w || _captured->h != h) {
    if (_captured) SDL_FreeSurface(_captured);
    _captured = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
    if (!_captured) return false;
  }
  if (SDL_RenderReadPixels(_renderer, nullptr, kFrameFormat, _captured->pixels, _captured->pitch) != 0) {
    Debug::LogWarning(std::string("Display: cannot read the frame back: ") + SDL_GetError());
    return false;
  }
  _hasFrame = true;
  return true;
}

void Display::Present() {
  if (!_renderer) return;
  if (_keepLastFrame && !headless()) CaptureFrame();
  if (headless()) {
    SDL_RenderFlush(_renderer);
    _hasFrame = true;
  }
  SDL_RenderPresent(_renderer);
}

SDL_Surface* Display::lastFrame() {
  if (!_hasFrame) return nullptr;
  return headless() ? _surface : _captured;
}

std::optional<uint32_t> Display::ReadPixel(int x, int y) {
  SDL_Surface* s = lastFrame();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  return v;
}

bool Display::SaveScreenshot(const std::string& path) {
  SDL_Surface* s = lastFrame();
  if (!s) {
    Debug::LogWarning("Display: no frame drawn yet, screenshot '" + path + "' not written");
    return false;
  }
  if (IMG_SavePNG(s, path.c_str()) != 0) {
    Debug::LogWarning("Display: cannot write screenshot '" + path + "': " + IMG_GetError());
    return false;
  }
  return true;
}
