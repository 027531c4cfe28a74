// Display: where frames go. A resizable, high-DPI aware SDL window with an
// accelerated renderer, or, headless, an off-screen 32-bit surface drawn by
// SDL's software renderer. Both draw the same DrawList the same way; the
// headless picture is exact to the byte from run to run.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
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
  SDL_Renderer* renderer() const { return _renderer; }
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
  // at 1; 0 means none. The display owns them until DestroyTexture.
  // Copies the surface; returns 0 (and logs) if SDL cannot make the texture.
  uint32_t CreateTexture(SDL_Surface* surface);
  // A texture that can be drawn into (SetTarget).
  uint32_t CreateTargetTexture(int width, int height);
  void DestroyTexture(uint32_t id);
  SDL_Texture* texture(uint32_t id) const;
  // Subsequent drawing goes into the texture (0: back to the screen).
  void SetTarget(uint32_t textureId);

  // ---- drawing a frame
  void Clear(const Color& color);
  // Fills the whole target, `top` colour on the first row to `bottom` on the last.
  void FillVerticalGradient(const Color& top, const Color& bottom);
  // Draws a sorted list: world commands through `view` (skipped when the view
  // has no camera), screen commands as they are.
  void Draw(const DrawList& list, const RenderView& view);
  // Raw triangles in pixels, already in SDL's vertex layout (effects).
  void DrawGeometry(uint32_t textureId, DrawBlend blend, const std::vector<SDL_Vertex>& vertices,
                    const std::vector<int>& indices);
  // Copies what is on screen now into the last frame (before Present).
  bool CaptureFrame();
  // Windowed: read back every frame before it is shown, so SaveScreenshot
  // always has the last one (costs a read per frame). Headless always has it.
  void SetKeepLastFrame(bool keep) { _keepLastFrame = keep; }
  bool keepLastFrame() const { return _keepLastFrame; }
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
  Display() = default;
  bool OpenWindow(const Options& options);
  void OpenHeadless(int width, int height);
  void SetPaused(bool focused, bool minimized);
  void FlushBatch(uint32_t texture, SDL_BlendMode blend);
  void FlushEdge();
  void AddRampEdge(const Rgba8 (&c)[3], Vector2 p0, Vector2 p1, Vector2 p2, SDL_BlendMode blend);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;   // headless target
  SDL_Surface* _captured = nullptr;  // windowed: last frame read back
  bool _videoInitialised = false;
  bool _fullscreen = false;
  bool _focused = true;
  bool _minimized = false;
  bool _keepLastFrame = false;
  bool _hasFrame = false;
  uint32_t _target = 0;
  std::function<void(bool)> _onPause;

  std::vector<SDL_Texture*> _textures;  // index = id - 1; null = free
  // Reused every frame, so drawing does not allocate once warmed up.
  std::vector<SDL_Vertex> _batchVertices;
  std::vector<Vector2> _pixelPositions;
  std::vector<SDL_FPoint> _edge;  // the feather line being gathered
  Rgba8 _edgeColor;
  SDL_BlendMode _edgeBlend = SDL_BLENDMODE_BLEND;
};
