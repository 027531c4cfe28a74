/*
 * Draws frames in software into ARGB surfaces and shows them through SDL, or keeps them off screen
 * when there is no window. Clear and FillVerticalGradient just note a background; the next Draw
 * paints it, or DrawBackground does before the target changes, a lens is drawn or the frame is
 * finished. BindTarget picks the surface to draw on, a target texture or the frame, and remakes
 * the frame when the window's drawable changes size. Larger targets are split by rows among a pool
 * of threads. Present or CaptureFrame completes a frame, which ReadPixel and SaveScreenshot can
 * then read.
 */
#include "engine/render/Display.h"


#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>


#include "engine/render/Cores.h"
#include "engine/render/PngWriter.h"
#include "platform/runtime/log.h"

namespace {

// The frame format everywhere: what the rasteriser writes, what the streaming
// texture takes without conversion, and what EncodePng writes with its alpha.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

// Wraps the surface without copying, so the result is valid only while the surface lives. SDL's
// pitch is in bytes and the buffer's in pixels, hence the division by 4. A null surface gives an
// empty buffer.
PixelBuffer Pixels(SDL_Surface* s) {
  if (!s) return {};
  return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

// Packs a colour as 0xAARRGGBB and replaces its alpha with 255: (255, 128, 0) becomes 0xFFFF8000.
uint32_t Opaque(Rgba8 c) { return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// Looks for an X11 or Wayland session in the environment; a variable that is set but empty counts
// as absent.
bool HasDisplayServer() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Bands under a few rows would spend more on waking threads than they save.
constexpr int kMinBandRows = 32;
// One per core the process may run on (threads waiting for each other on
// one core cost more than they share out), and a few at most: the frame is
// bound by memory traffic, which more threads do not add to.
int DefaultDrawThreads() { return std::min(UsableCores(), 4); }

}  // namespace

// Threads kept for the whole life of the display (starting one per frame
// would cost more than a band takes). Run hands job(k) to thread k - 1 for
// k = 1 .. n - 1 and runs job(0) itself.
class Display::Workers {
 public:
  explicit Workers(int threads) {
    for (int k = 1; k <= threads; ++k) _threads.emplace_back([this, k] { Loop(k); });
  }
  ~Workers() {
    {
      // The flag is set under the lock so that a thread between testing its condition and going to
      // sleep cannot miss the wake-up.
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int size() const { return static_cast<int>(_threads.size()); }

  // Blocks until the job is over, so it may borrow the caller's function object. n may be at most
  // size() + 1, and a job must not call Run itself, as there is one job slot.
  void Run(int n, const std::function<void(int)>& job) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _job = &job;
      _count = n;
      // Counts every worker, also those with k >= n that have nothing to do. Run therefore returns
      // only after each of them has seen this generation, and none can miss one or still hold an
      // old job pointer.
      _pending = size();
      ++_generation;
    }
    _wake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _pending == 0; });
    _job = nullptr;
  }

 private:
  void Loop(int k) {
    uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* job = nullptr;
      int count = 0;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        // Comparing generations lets each thread take a job exactly once, whatever spurious
        // wake-ups occur.
        _wake.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        job = _job;
        count = _count;
      }
      if (k < count) (*job)(k);
      {
        std::lock_guard<std::mutex> lock(_mutex);
        --_pending;
      }
      _done.notify_one();
    }
  }

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  const std::function<void(int)>* _job = nullptr;
  int _count = 0, _pending = 0;
  uint64_t _generation = 0;
  bool _stop = false;
};

Display::Display() { SetDrawThreads(DefaultDrawThreads()); }

void Display::SetDrawThreads(int count) {
  count = std::clamp(count, 1, 16);
  // The test for _workers makes sure that asking for the present count still starts the threads if
  // there are none yet.
  if (count == _drawThreads && (count == 1 || _workers)) return;
  _raster.Flush();
  // The old threads are joined here, before the per-thread arrays they work on are replaced below.
  _workers.reset();
  _drawThreads = count;
  _bands.assign(static_cast<size_t>(count), Rasterizer());
  _gatherers.assign(static_cast<size_t>(count), Rasterizer());
  _recordings = std::make_unique<RasterRecording[]>(static_cast<size_t>(count));
  _partReady = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(count));
  // One worker fewer than the count, because the calling thread does job 0. With a count of 1
  // there is no pool and drawing stays on the caller.
  if (count > 1) _workers = std::make_unique<Workers>(count - 1);
}

// Calls draw once per band, at the same time on several threads, each with its own rasteriser. So
// draw may change nothing shared except the pixels of its rows. The target must be bound
// beforehand.
void Display::ForEachBand(const std::function<void(Rasterizer&)>& draw) {
  _raster.Flush();
  const PixelBuffer& t = _raster.target();
  const int n = std::min(_drawThreads, t.height / kMinBandRows);
  if (n <= 1 || !_workers) {
    draw(_raster);
    _raster.Flush();
    return;
  }
  _workers->Run(n, [&](int k) {
    Rasterizer& r = _bands[static_cast<size_t>(k)];
    r.SetTarget(t);
    // Neighbouring bands share their boundary value, so the rows are covered without gap or
    // overlap: 100 rows in 3 bands give 0-33, 33-66 and 66-100, ends excluded.
    r.SetRows(t.height * k / n, t.height * (k + 1) / n);
    draw(r);
    r.Flush();
    r.SetTexture(nullptr);
    r.SetTarget({});  // keeps nothing of a surface that may go away
  });
}

std::unique_ptr<Display> Display::Create(const Options& options) {
  std::unique_ptr<Display> d(new Display());
  // The tests run left to right, so SDL's video is not touched when headless was asked for or no
  // display server was found. A window that fails to open also ends up here.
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
    // The renderer only shows the finished frame: whatever SDL has will do.
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, rflags);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_window || !_renderer) {
    // The message is built before the clean-up, since further SDL calls may replace the error
    // text.
    Debug::LogWarning(std::string("Display: cannot open a window: ") + SDL_GetError());
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Cleared so that the destructor does not shut the video subsystem down a second time.
    _videoInitialised = false;
    return false;
  }
  _fullscreen = options.fullscreen;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_renderer, &info) == 0) Debug::Log(std::string("Display: shown through SDL's ") + info.name);
  // A phone game is watched, not typed at: keep the screen awake while running.
  SDL_DisableScreenSaver();
  return true;
}

void Display::OpenHeadless(int width, int height) {
  _frame = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kFrameFormat);
  if (!_frame) Debug::LogError(std::string("Display: cannot make the off-screen surface: ") + SDL_GetError());
}

Display::~Display() {
  for (SDL_Surface* t : _textures)
    if (t) SDL_FreeSurface(t);
  if (_frame) SDL_FreeSurface(_frame);
  // SDL needs this order: the texture belongs to the renderer and the renderer to the window, and
  // destroying an owner first would leave the later calls with dead handles.
  if (_screen) SDL_DestroyTexture(_screen);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) {
    SDL_DestroyWindow(_window);
    SDL_EnableScreenSaver();
  }
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Display::width() const {
  int w = 0, h = 0;
  // Asks for the renderer's output in real pixels, which on high-density screens is more than the
  // window size. The result is at least 1 even when there is no surface.
  if (_renderer)
    SDL_GetRendererOutputSize(_renderer, &w, &h);
  else if (_frame)
    w = _frame->w;
  return std::max(1, w);
}

int Display::height() const {
  int w = 0, h = 0;
  if (_renderer)
    SDL_GetRendererOutputSize(_renderer, &w, &h);
  else if (_frame)
    h = _frame->h;
  return std::max(1, h);
}

// ---- window events ---------------------------------------------------------

bool Display::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      // F11 or Alt+Enter, on either Enter key. Key repeats are left out, or holding the keys would
      // flip the mode back and forth. This is the one event reported as handled; the others return
      // false so that the caller can use them too.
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
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Each event here changes one of the two flags and passes the other on as it was, so
          // regaining focus does not undo a minimise.
          SetPaused(false, _minimized);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetPaused(true, _minimized);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(_focused, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(_focused, false);
          break;
        default:
          break;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(_focused, true);
      return false;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(_focused, false);
      return false;
    default:
      return false;
  }
}

void Display::SetPaused(bool focused, bool minimized) {
  // The callback is told only of changes in the combined state, so two events that both lead to a
  // pause call it once. Both flags are stored first, and the callback sees the new state.
  bool was = paused();
  _focused = focused;
  _minimized = minimized;
  if (paused() != was && _onPause) _onPause(paused());
}

void Display::SetFullscreen(bool on) {
  if (!_window) return;
  // _fullscreen follows only when SDL succeeds, so it keeps matching the window after a failure.
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("Display: cannot change full screen: ") + SDL_GetError());
    return;
  }
  _fullscreen = on;
}

// ---- textures --------------------------------------------------------------

static uint32_t Store(std::vector<SDL_Surface*>& textures, SDL_Surface* t) {
  // Ids are the index plus 1, which leaves 0 to mean no texture. Freed slots are reused first:
  // with slots 1 and 3 taken, the next texture gets id 2.
  for (size_t i = 0; i < textures.size(); ++i)
    if (!textures[i]) {
      textures[i] = t;
      return static_cast<uint32_t>(i + 1);
    }
  textures.push_back(t);
  return static_cast<uint32_t>(textures.size());
}

uint32_t Display::CreateTexture(SDL_Surface* surface) {
  if (!surface) return 0;
  // Makes a converted copy that the display owns; the caller's surface is unchanged and still the
  // caller's to free.
  SDL_Surface* t = SDL_ConvertSurfaceFormat(surface, kFrameFormat, 0);
  if (!t) {
    Debug::LogWarning(std::string("Display: cannot make a texture: ") + SDL_GetError());
    return 0;
  }
  return Store(_textures, t);
}

uint32_t Display::CreateTargetTexture(int width, int height) {
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kFrameFormat);
  if (!t) {
    Debug::LogWarning(std::string("Display: cannot make a render target: ") + SDL_GetError());
    return 0;
  }
  return Store(_textures, t);
}

void Display::DestroyTexture(uint32_t id) {
  if (id == 0 || id > _textures.size() || !_textures[id - 1]) return;
  _raster.Flush();  // nothing gathered may still read it
  // Drawing falls back to the frame. This must come before the surface is freed, because SetTarget
  // may still paint a pending background into it.
  if (_target == id) SetTarget(0);
  SDL_FreeSurface(_textures[id - 1]);
  // The slot is emptied rather than erased, so that the ids of the other textures stay valid.
  _textures[id - 1] = nullptr;
}

SDL_Surface* Display::texture(uint32_t id) const {
  return id == 0 || id > _textures.size() ? nullptr : _textures[id - 1];
}

void Display::SetTarget(uint32_t textureId) {
  // A pending background was meant for the old target and has to land there before _target
  // changes. An id without a texture selects the frame.
  DrawBackground();
  _target = texture(textureId) ? textureId : 0;
}

// Points _raster at the current target and returns whether there is something to draw on. Callers
// must stop on false.
bool Display::BindTarget() {
  if (_target != 0) {
    _raster.SetTarget(Pixels(texture(_target)));
    return true;
  }
  if (_window) {
    // The frame follows the drawable (resizes, full screen, pixel density).
    const int w = width(), h = height();
    if (!_frame || _frame->w != w || _frame->h != h) {
      if (_frame) SDL_FreeSurface(_frame);
      _frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat);
      // The new surface holds no finished picture yet, so lastFrame gives null until the next
      // CaptureFrame or Present.
      _hasFrame = false;
      if (!_frame) Debug::LogWarning(std::string("Display: cannot make the frame: ") + SDL_GetError());
    }
  }
  _raster.SetTarget(Pixels(_frame));
  return _frame != nullptr;
}

// ---- drawing ---------------------------------------------------------------

void Display::Clear(const Color& color) {
  if (!BindTarget()) return;
  // Only remembered here, so that Draw can paint it in the same threaded pass as the triangles. A
  // later call before any drawing replaces it.
  _background = Background{false, color, color};
}

void Display::FillVerticalGradient(const Color& top, const Color& bottom) {
  if (!BindTarget()) return;
  _background = Background{true, top, bottom};
}

void Display::FillBackground(Rasterizer& raster, const Background& b) {
  // The height of the whole target, even when the rasteriser is limited to a band, so the gradient
  // runs on unbroken from band to band.
  const int h = raster.target().height;
  if (!b.gradient) {
    raster.Clear(Opaque(Rgba8::From(b.top)));
    return;
  }
  // Runs of rows of one colour.
  auto at = [&](int y) {
    // Row 0 has the top colour and row h - 1 the bottom one; with 5 rows, row 2 is at 0.5. A
    // single row takes the top colour, which avoids a division by zero.
    return Rgba8::From(Mathf::LerpColor(b.top, b.bottom, h > 1 ? float(y) / float(h - 1) : 0.0f));
  };
  int row = 0;
  while (row < h) {
    const Rgba8 c = at(row);
    int end = row + 1;
    while (end < h && at(end) == c) ++end;
    raster.FillRows(row, end, Opaque(c));
    row = end;
  }
}

void Display::DrawBackground() {
  if (!_background || !BindTarget()) return;
  const Background b = *_background;
  // Taken out before painting, so each background is painted once.
  _background.reset();
  ForEachBand([&](Rasterizer& r) { FillBackground(r, b); });
}

// Draws the list in order over the pending background. Small targets are done on the calling
// thread; otherwise the threads first turn the list into linked recordings and then draw those by
// rows.
void Display::Draw(const DrawList& list, const RenderView& view) {
  if (!BindTarget()) return;
  const PixelBuffer t = _raster.target();
  const std::optional<Background> background = _background;
  _background.reset();
  const auto& commands = list.commands();
  _pixelPositions.resize(list.vertices().size());
  // Threads are used from 64 rows on, where there are two bands of at least 32 rows; 63 / 32 is 1
  // and stays single.
  const int threads = _workers && t.height / kMinBandRows >= 2 ? _drawThreads : 1;
  if (threads == 1) {
    ToPixels(list, view, 0, commands.size());
    if (background) FillBackground(_raster, *background);
    DrawCommands(_raster, list, view, 0, commands.size());
    _raster.Flush();
    _raster.SetTexture(nullptr);
    return;
  }

  // Each thread gathers a part of the list (about as many triangles each)
  // into a recording of its own, from a fresh start, then draws a band of
  // rows of them all, in order, and takes rows from whoever has most left.
  // A part is right where the triangle it begins with would have started a
  // polygon anyway: the thread before checks that by going on into it, and
  // takes the part over (and the next check) when it is not.
  size_t triangles = 0;
  for (const DrawCommand& cmd : commands) triangles += cmd.indexCount / 3;
  std::vector<size_t>& parts = _partStarts;
  parts.assign(1, 0);
  size_t sum = 0;
  // Cuts after the command where the running sum reaches the next share. Four commands of 10
  // triangles on 4 threads give the starts 0, 1, 2, 3 and the end 4. Two such commands give 0, 1,
  // 2, 2, 2: the last two parts are empty, which the threads handle as parts without commands.
  for (size_t c = 0; c < commands.size() && parts.size() < size_t(threads); ++c) {
    sum += commands[c].indexCount / 3;
    if (sum * threads >= triangles * parts.size()) parts.push_back(c + 1);
  }
  while (parts.size() < size_t(threads) + 1) parts.push_back(commands.size());
  parts.back() = commands.size();

  _share.Reset(threads, kMinBandRows / 2);
  for (int k = 0; k < threads; ++k) {
    _recordings[k].Clear();
    // All flags must be down before Run starts, or a thread could read positions left from an
    // earlier draw. Relaxed order is enough, since the lock in Run publishes them.
    _partReady[k].store(false, std::memory_order_relaxed);
    _share.Assign(k, t.height * k / threads, t.height * (k + 1) / threads);
  }
  _workers->Run(threads, [&](int k) {
    ToPixels(list, view, parts[k], parts[k + 1]);
    // Pairs with the acquire load below: a thread that sees true also sees the positions written
    // for this part.
    _partReady[k].store(true, std::memory_order_release);

    Rasterizer& g = _gatherers[static_cast<size_t>(k)];
    g.SetTarget(t);
    g.RecordInto(&_recordings[k]);
    // Recorded by the first part alone, which puts it under everything else in the chain.
    if (k == 0 && background) FillBackground(g, *background);
    DrawCommands(g, list, view, parts[k], parts[k + 1]);
    const RasterRecording* next = nullptr;
    // Replays the parts that follow until the rasteriser reports a fresh polygon start; that
    // part's own recording is then right and becomes next. If part k + 1 never ends it, its
    // content is already in this recording and the search goes on at k + 2. If no part does, next
    // stays null and the chain ends here.
    for (int p = k + 1; p < threads; ++p) {
      while (!_partReady[p].load(std::memory_order_acquire)) std::this_thread::yield();
      g.EndAtNextPolygon();
      DrawCommands(g, list, view, parts[p], parts[p + 1]);
      if (g.ended()) {
        next = &_recordings[p];
        break;
      }
    }
    g.Flush();
    g.RecordInto(nullptr);
    g.SetTexture(nullptr);
    g.SetTarget({});
    _recordings[k].Finish(next);

    Rasterizer& r = _bands[static_cast<size_t>(k)];
    r.SetTarget(t);
    // Every thread starts from recording 0, the head of the chain. Recordings whose part was taken
    // over are not linked from it, so nothing is drawn twice.
    _share.Draw(k, r, _recordings[0]);
    r.SetTexture(nullptr);
    r.SetTarget({});  // keeps nothing of a surface that may go away
  });
}

// Fills _pixelPositions for the commands [first, last): world vertices go through the view, the
// others are in pixels already and are copied.
void Display::ToPixels(const DrawList& list, const RenderView& view, size_t first, size_t last) {
  const auto& verts = list.vertices();
  for (size_t c = first; c < last; ++c) {
    const DrawCommand& cmd = list.commands()[c];
    // DrawCommands has the same test and the two must agree, or it would read positions that were
    // not written for this list.
    if (cmd.space == DrawSpace::World && !view.camera) continue;
    for (uint32_t i = cmd.firstVertex; i < cmd.firstVertex + cmd.vertexCount; ++i)
      _pixelPositions[i] = cmd.space == DrawSpace::World ? view.WorldToPixel(verts[i].position) : verts[i].position;
  }
}

void Display::DrawCommands(Rasterizer& raster, const DrawList& list, const RenderView& view, size_t first,
                           size_t last) const {
  const auto& verts = list.vertices();
  const auto& inds = list.indices();
  const auto& px = _pixelPositions;
  PixelBuffer tex;
  // Also stops when the rasteriser has ended, which is how a gathering thread leaves a part that
  // belongs to another recording.
  for (size_t c = first; c < last && !raster.ended(); ++c) {
    const DrawCommand& cmd = list.commands()[c];
    if (cmd.indexCount == 0) continue;
    if (cmd.space == DrawSpace::World && !view.camera) continue;
    if (cmd.texture != 0) {
      SDL_Surface* s = texture(cmd.texture);
      if (!s) continue;  // released since it was queued
      tex = Pixels(s);
      raster.SetTexture(&tex);
    } else {
      raster.SetTexture(nullptr);
    }
    raster.SetBlend(cmd.blend);
    const int* tri = &inds[cmd.firstIndex];
    // Indices count from the command's first vertex. Leftover indices that make no whole triangle
    // are ignored: 7 indices give 2 triangles.
    for (uint32_t t = 0; t + 2 < cmd.indexCount; t += 3, tri += 3) {
      const uint32_t k0 = cmd.firstVertex + tri[0], k1 = cmd.firstVertex + tri[1], k2 = cmd.firstVertex + tri[2];
      raster.FillTriangle({px[k0], verts[k0].color, verts[k0].uv}, {px[k1], verts[k1].color, verts[k1].uv},
                          {px[k2], verts[k2].color, verts[k2].uv});
    }
  }
}

void Display::DrawLens(uint32_t textureId, const LensWarp& lens) {
  DrawBackground();
  SDL_Surface* s = texture(textureId);
  // A texture cannot be warped onto itself, since pixels already written would be read again as
  // source.
  if (!s || textureId == _target || !BindTarget()) return;
  const PixelBuffer tex = Pixels(s);
  ForEachBand([&](Rasterizer& r) { r.WarpLens(tex, lens); });
}

// Completes the frame without showing it, so it can be read back in headless runs. Returns false
// when there is no surface.
bool Display::CaptureFrame() {
  DrawBackground();
  _raster.Flush();
  if (!_frame) return false;
  _hasFrame = true;
  return true;
}

void Display::Present() {
  DrawBackground();
  _raster.Flush();
  if (!_frame) return;
  // Set before the renderer is looked at, so a headless frame, or one that cannot be shown, can
  // still be read.
  _hasFrame = true;
  if (!_renderer) return;
  int tw = 0, th = 0;
  if (_screen) SDL_QueryTexture(_screen, nullptr, nullptr, &tw, &th);
  // The streaming texture must match the frame's size, as the upload below copies the full frame;
  // it is remade after a resize.
  if (!_screen || tw != _frame->w || th != _frame->h) {
    if (_screen) SDL_DestroyTexture(_screen);
    _screen = SDL_CreateTexture(_renderer, kFrameFormat, SDL_TEXTUREACCESS_STREAMING, _frame->w, _frame->h);
    if (!_screen) {
      Debug::LogWarning(std::string("Display: cannot make the screen texture: ") + SDL_GetError());
      return;
    }
    // The frame replaces what is on screen; its alpha must not blend it with old content.
    SDL_SetTextureBlendMode(_screen, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(_screen, nullptr, _frame->pixels, _frame->pitch);
  SDL_RenderCopy(_renderer, _screen, nullptr, nullptr);
  SDL_RenderPresent(_renderer);
}

SDL_Surface* Display::lastFrame() { return _hasFrame ? _frame : nullptr; }

// Gives the pixel as 0xAARRGGBB, with y counted from the top row, or nothing outside the frame or
// before one is complete.
std::optional<uint32_t> Display::ReadPixel(int x, int y) {
  SDL_Surface* s = lastFrame();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
  uint32_t v;
  // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
  std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  return v;
}

bool Display::SaveScreenshot(const std::string& path) {
  SDL_Surface* s = lastFrame();
  if (!s) {
    Debug::LogWarning("Display: no frame drawn yet, screenshot '" + path + "' not written");
    return false;
  }
  std::vector<uint8_t> png;
  if (!EncodePng(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, png)) {
    Debug::LogWarning("Display: cannot encode screenshot '" + path + "'");
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // The file is closed whenever it was opened, and the result of closing counts too: buffered data
  // may fail to reach a full disk only then.
  if ((f && std::fclose(f) != 0) || !written) {
    Debug::LogWarning("Display: cannot write screenshot '" + path + "': " + std::strerror(errno));
    return false;
  }
  return true;
}
