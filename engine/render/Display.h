// Display: where frames go. Every frame is drawn by our own rasteriser into a
// 32-bit ARGB surface in memory; headless that surface is the result, in a
// resizable, high-DPI aware SDL window it is uploaded to a streaming texture
// and shown. So the window and the headless run show the same picture, the
// picture is exact to the byte from run to run, and the last frame is always
// at hand for screenshots.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/BandShare.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderView.h"

class Display {
 public:
  struct Options {
    int width = 1280;  // window size (screen units) or headless pixels
    int height = 720;
    bool headless = false;  // never open a window
    bool vsync = true;
    bool fullscreen = false;  // start in desktop full screen
    std::string title = "Zandrik";
  };

  // Opens a window, or a headless display when asked or when there is no
  // display to open one on (then logs "no display: running headless").
  static std::unique_ptr<Display> Create(const Options& options);
  static std::unique_ptr<Display> CreateHeadless(int width, int height);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool headless() const { return _window == nullptr; }
  // Drawable size in pixels (the window's size times its pixel density).
  int width() const;
  int height() const;
  SDL_Window* window() const { return _window; }

  // ---- window events. The event pump passes every SDL_Event here; returns
  // true when the display used it (F11 or Alt+Enter toggled full screen).
  // Focus lost or minimised reports paused = true once; focus back and
  // restored reports false once.
  bool HandleEvent(const SDL_Event& event);
  void SetPauseCallback(std::function<void(bool paused)> callback) { _onPause = std::move(callback); }
  bool paused() const { return !_focused || _minimized; }
  bool fullscreen() const { return _fullscreen; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!_fullscreen); }

  // ---- textures for textured commands (glyphs, captured frames). Ids start
  // at 1; 0 means none. The display owns them until DestroyTexture. They are
  // 32-bit ARGB surfaces in memory, straight alpha.
  // Copies the surface; returns 0 (and logs) if it cannot be converted.
  uint32_t CreateTexture(SDL_Surface* surface);
  // A texture that can be drawn into (SetTarget).
  uint32_t CreateTargetTexture(int width, int height);
  void DestroyTexture(uint32_t id);
  // The texture's pixels, or null for 0 and released ids.
  SDL_Surface* texture(uint32_t id) const;
  // Subsequent drawing goes into the texture (0: back to the screen).
  void SetTarget(uint32_t textureId);

  // ---- drawing a frame
  // The background of the whole target: drawn with the next list (in its
  // bands, while the list is gathered), or before anything else touches
  // the target (a warp, a change of target, capturing, presenting).
  void Clear(const Color& color);
  // `top` colour on the first row to `bottom` on the last.
  void FillVerticalGradient(const Color& top, const Color& bottom);
  // Draws a sorted list: world commands through `view` (skipped when the view
  // has no camera), screen commands as they are.
  void Draw(const DrawList& list, const RenderView& view);
  // The whole target replaced by the texture seen through the lens (the
  // fish-eye); see LensWarp.
  void DrawLens(uint32_t textureId, const LensWarp& lens);
  // Makes what is drawn now the last frame (before Present).
  bool CaptureFrame();
  // Asks that SaveScreenshot always have the last frame. Frames are drawn in
  // memory in both modes, so this costs nothing; kept for callers that say so.
  void SetKeepLastFrame(bool keep) { _keepLastFrame = keep; }
  bool keepLastFrame() const { return _keepLastFrame; }
  // How many threads draw (a persistent pool and the caller). A list is
  // gathered in that many parts at once, then drawn in bands of rows that
  // are shared out as threads finish; warps in that many bands. Every band
  // gets everything in order, so the bytes are the same for any count.
  // Starts at the number of cores the process may run on, at most 4; 1:
  // the calling thread only.
  void SetDrawThreads(int count);
  int drawThreads() const { return _drawThreads; }
  // Headless: ends the frame. Windowed: also uploads it and shows it.
  void Present();

  // The last drawn frame (headless: the surface itself), or null before the
  // first frame was kept. 32-bit ARGB.
  SDL_Surface* lastFrame();
  // 0xAARRGGBB of one pixel of the last frame; nullopt outside it or without one.
  std::optional<uint32_t> ReadPixel(int x, int y);
  // Writes the last frame as PNG; false (logged with the path and SDL's reason)
  // if there is none or the file cannot be written.
  bool SaveScreenshot(const std::string& path);

 private:
  Display();
  bool OpenWindow(const Options& options);
  void OpenHeadless(int width, int height);
  void SetPaused(bool focused, bool minimized);
  // Points the rasteriser at the current target; for the screen, first makes
  // the frame the drawable's size. False when there is nothing to draw on.
  bool BindTarget();
  // Runs draw(raster) for every band of the bound target, on the pool.
  void ForEachBand(const std::function<void(Rasterizer&)>& draw);
  // Commands first <= c < last of the list into the rasteriser (not flushed).
  void DrawCommands(Rasterizer& raster, const DrawList& list, const RenderView& view, size_t first,
                    size_t last) const;
  // Their vertices in pixels, into _pixelPositions.
  void ToPixels(const DrawList& list, const RenderView& view, size_t first, size_t last);
  struct Background {
    bool gradient = false;
    Color top, bottom;
  };
  static void FillBackground(Rasterizer& raster, const Background& background);
  // Draws a background still waiting for a list.
  void DrawBackground();
  class Workers;

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;   // windowed: shows the frame
  SDL_Texture* _screen = nullptr;      // windowed: the frame uploaded
  SDL_Surface* _frame = nullptr;       // what is drawn, in both modes
  bool _videoInitialised = false;
  bool _fullscreen = false;
  bool _focused = true;
  bool _minimized = false;
  bool _keepLastFrame = false;
  bool _hasFrame = false;
  uint32_t _target = 0;
  std::function<void(bool)> _onPause;

  std::vector<SDL_Surface*> _textures;  // index = id - 1; null = free
  Rasterizer _raster;
  int _drawThreads = 1;
  std::vector<Rasterizer> _bands;         // one per thread
  std::optional<Background> _background;  // asked for, not drawn yet
  // A list drawn on several threads: each gathers a part, then draws rows.
  std::vector<Rasterizer> _gatherers;
  std::unique_ptr<RasterRecording[]> _recordings;   // one per part
  std::unique_ptr<std::atomic<bool>[]> _partReady;  // its pixel positions are in
  std::vector<size_t> _partStarts;                  // first command of each part, then the end
  BandShare _share;
  std::unique_ptr<Workers> _workers;  // the threads past the caller
  // Reused every frame, so drawing does not allocate once warmed up.
  std::vector<Vector2> _pixelPositions;
};
