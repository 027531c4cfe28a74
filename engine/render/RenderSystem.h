// RenderSystem: draws the frame (step 6). Each frame it asks every live
// Renderer of the loaded scenes for its commands, then the overlay providers
// (UI, text) for theirs in screen space, sorts them, paints the main camera's
// background and draws the list through the Display; while the fish-eye
// transition plays the picture goes through it. It also steps particle
// systems (step 4) and writes the screenshots asked for.
//
// Creating one registers it with the world and makes it the current one (for
// Transition::PlayFishEye); destroying it undoes both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/FishEyeEffect.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderView.h"

class Camera;
class ParticleSystem;
class World;

// What the executable's screenshot options ask for.
struct CaptureOptions {
  std::string lastFramePath;  // --screenshot FILE: the last frame, written by WriteLastFrame()
  int every = 0;              // --screenshot-every N DIR: every Nth frame ...
  std::string everyDir;       // ... as DIR/frame_000060.png
  std::vector<int64_t> atFrames;  // these frames too (sorted), into the same folder
  bool Captures(int64_t frame) const;
  // Draw only the frames that are written (a headless run: no one looks at
  // the others). `lastFrame` is the number of the run's last frame when it is
  // known ahead; a frame in which the world asks to quit is drawn too, and
  // WriteLastFrame draws one that was not.
  bool drawOnlyCaptured = false;
  int64_t lastFrame = -1;
};

// "1280x720" → width and height; false (values untouched) for anything else.
bool ParseDisplaySize(std::string_view text, int& width, int& height);

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem(World& world, Display& display);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The most recently created live render system, or null.
  static RenderSystem* Current();

  int Priority() const override { return 100; }
  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
  void OnRender() override;

  // Screen-space drawing after the world (UI canvases, text, advert
  // overlays). Providers run in the order they were added; use
  // DrawSpace::Screen (pixels, origin top left) and the "UI" sorting layer.
  using OverlayProvider = std::function<void(DrawList& list, const RenderView& view)>;
  int AddOverlayProvider(OverlayProvider provider);
  void RemoveOverlayProvider(int id);

  // Screenshots. Creates the folder for `every`; keeps windowed frames for
  // the last-frame file.
  void SetCapture(const CaptureOptions& options);
  // Writes options.lastFramePath, if set, once every frame written along the
  // way is on disk; call once the run is over.
  bool WriteLastFrame();
  // Waits for the frames being written (`every`); false if one failed.
  bool FinishCaptures();
  bool SaveScreenshot(const std::string& path) { return _display.SaveScreenshot(path); }

  FishEyeEffect& fishEye() { return _fishEye; }
  // The texture the fish-eye draws the frame into before warping it: made
  // with the render system and remade when the drawable's size changes, so
  // no transition frame pays for making it.
  uint32_t frameTexture() const { return _frameTexture; }
  Display& display() { return _display; }
  // This frame's sorted commands and view (valid until the next frame).
  const DrawList& drawList() const { return _list; }
  const RenderView& view() const { return _view; }

 private:
  // The main camera's view of the drawable (cameras learn their pixel size
  // here, drawn or not: game code converts screen points with them).
  Camera* UpdateView();
  void BuildList();
  void DrawFrame();
  // Builds and draws the frame, through the fish-eye while it plays.
  void Render();
  bool Wanted(int64_t frame, bool captured) const;
  // Makes _frameTexture w × h unless it is already.
  void KeepFrameTexture(int w, int h);

  World& _world;
  Display& _display;
  RenderSystem* _previous = nullptr;
  DrawList _list;
  RenderView _view;
  FishEyeEffect _fishEye;
  uint32_t _frameTexture = 0;
  int _frameTextureW = 0, _frameTextureH = 0;
  struct Provider {
    int id;
    OverlayProvider fn;
  };
  std::vector<Provider> _providers;
  int _nextProviderId = 1;
  CaptureOptions _capture;
  int64_t _drawnFrame = -1;             // the world frame last drawn
  std::vector<ParticleSystem*> _particles;  // the live ones, in scene order
  uint64_t _particlesRevision = 0;          // GameObject::hierarchyRevision() they are from
  uint64_t _viewRevision = 0;               // the same, when the view was found for a skipped frame
  std::unique_ptr<PngWriter> _writer;  // frames for `every`, written on workers
};
