#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/render/Camera.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/Renderer.h"

namespace {
// The render system Transition::PlayFishEye talks to (like World::Current).
RenderSystem* gCurrent = nullptr;

// Calls fn for every live component of type T in the world's loaded scenes,
// parents before children in creation order: the order equal sort keys keep.
template <class T, class Fn>
void ForEachLive(World& world, Fn&& fn) {
  for (Scene* s : world.loadedScenes())
    for (auto& go : s->objects()) {
      if (go->IsDestroyPending() || !go->activeInHierarchy()) continue;
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled() && !t->IsDestroyPending()) fn(*t);
    }
}
}  // namespace

bool ParseDisplaySize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  auto r1 = std::from_chars(text.data(), text.data() + x, w);
  auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Each number must use up its whole side of the separator: "1280x720x2" stops at the second x
  // and fails, and "1280x" fails because the height is empty.
  if (r1.ec != std::errc() || r1.ptr != text.data() + x || r2.ec != std::errc() ||
      r2.ptr != text.data() + text.size())
    return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

RenderSystem::RenderSystem(World& world, Display& display) : _world(world), _display(display) {
  _previous = gCurrent;
  gCurrent = this;
  _world.AddSystem(this);
  KeepFrameTexture(_display.width(), _display.height());
}

RenderSystem::~RenderSystem() {
  FinishCaptures();
  _world.RemoveSystem(this);
  if (_frameTexture) _display.DestroyTexture(_frameTexture);
  if (gCurrent == this) gCurrent = _previous;
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

int RenderSystem::AddOverlayProvider(OverlayProvider provider) {
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer provider.
  int id = _nextProviderId++;
  _providers.push_back({id, std::move(provider)});
  return id;
}

void RenderSystem::RemoveOverlayProvider(int id) {
  std::erase_if(_providers, [id](const Provider& p) { return p.id == id; });
}

bool CaptureOptions::Captures(int64_t frame) const {
  return (every > 0 && frame % every == 0) || std::binary_search(atFrames.begin(), atFrames.end(), frame);
}

void RenderSystem::SetCapture(const CaptureOptions& options) {
  _capture = options;
  if (_capture.every > 0 || !_capture.atFrames.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(_capture.everyDir.empty() ? "." : _capture.everyDir, ec);
    if (ec) Debug::LogWarning("RenderSystem: cannot create screenshot folder '" + _capture.everyDir + "': " + ec.message());
  }
  _display.SetKeepLastFrame(!_capture.lastFramePath.empty());
  if ((_capture.every > 0 || !_capture.atFrames.empty()) && !_writer) _writer = std::make_unique<PngWriter>();
}

bool RenderSystem::FinishCaptures() { return !_writer || _writer->Finish(); }

bool RenderSystem::WriteLastFrame() {
  FinishCaptures();
  if (_capture.lastFramePath.empty()) return false;
  // The run ended in a frame that was not drawn: nothing has changed since,
  // so drawing it now gives its picture.
  if (_world.frameCount() > 0 && _drawnFrame != _world.frameCount()) {
    Render();
    _drawnFrame = _world.frameCount();
    _display.Present();
  }
  return _display.SaveScreenshot(_capture.lastFramePath);
}

void RenderSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  // The live effects change only with the hierarchy (activation, components,
  // destroys); between such changes the list of the last frame holds, and
  // nothing in it is freed before the frame's end.
  if (_particlesRevision != GameObject::hierarchyRevision()) {
    _particles.clear();
    ForEachLive<ParticleSystem>(_world, [this](ParticleSystem& ps) { _particles.push_back(&ps); });
    _particlesRevision = GameObject::hierarchyRevision();
  }
  for (ParticleSystem* ps : _particles)
    if (ps->isActiveAndEnabled() && !ps->IsDestroyPending()) ps->Simulate(deltaTime);
  std::string scene = _fishEye.Advance(unscaledDeltaTime);
  if (!scene.empty()) _world.LoadScene(scene);
}

Camera* RenderSystem::UpdateView() {
  const int w = _display.width(), h = _display.height();
  Camera* cam = Camera::main();
  if (cam) {
    cam->SetPixelSize(w, h);
    _view = RenderView::ForCamera(*cam, w, h);
  } else {
    _view = RenderView{};
    _view.width = w;
    _view.height = h;
  }
  return cam;
}

void RenderSystem::BuildList() {
  Camera* cam = UpdateView();
  _list.Clear();
  _list.SetWorldUnitsPerPixel(_view.unitsPerPixel);
  if (cam) ForEachLive<Renderer>(_world, [this](Renderer& r) { r.BuildDrawCommands(_list, _view); });
  for (size_t i = 0; i < _providers.size(); ++i) _providers[i].fn(_list, _view);
  _list.Sort();
}

void RenderSystem::DrawFrame() {
  const Camera* cam = _view.camera;
  if (!cam) _display.Clear(Color::Black());
  else if (cam->useGradient()) _display.FillVerticalGradient(cam->backgroundTop(), cam->backgroundBottom());
  else _display.Clear(cam->backgroundColor());
  _display.Draw(_list, _view);
}

void RenderSystem::Render() {
  BuildList();
  const int w = _view.width, h = _view.height;
  // Followed every frame, not only during transitions: a resize pays for the
  // new texture in its own frame (which remakes the frame too), never a
  // transition's.
  KeepFrameTexture(w, h);
  if (_fishEye.isPlaying() && _frameTexture) {
    _display.SetTarget(_frameTexture);
    DrawFrame();
    _display.SetTarget(0);
    _fishEye.Draw(_display, _frameTexture, w, h);
  } else {
    DrawFrame();
  }
}

void RenderSystem::KeepFrameTexture(int w, int h) {
  // Asked again only when the size changes: one that could not be made
  // (logged) is not retried, and warned about, every frame.
  if (_frameTextureW == w && _frameTextureH == h) return;
  if (_frameTexture) _display.DestroyTexture(_frameTexture);
  // Its pages are touched (cleared) here too, so the first frame drawn into
  // it does not fault them in.
  _frameTexture = _display.CreateTargetTexture(w, h);
  _frameTextureW = w;
  _frameTextureH = h;
}

bool RenderSystem::Wanted(int64_t frame, bool captured) const {
  if (!_capture.drawOnlyCaptured || captured) return true;
  return !_capture.lastFramePath.empty() && (frame == _capture.lastFrame || _world.quitRequested());
}

void RenderSystem::OnRender() {
  const int64_t frame = _world.frameCount();
  const bool captured = _capture.Captures(frame);
  if (!Wanted(frame, captured)) {
    // Nothing is kept from one drawn frame to the next that a skipped frame
    // would have changed: the renderers' caches compare everything they
    // depend on, and particles and the fish-eye advance in OnAnimate.
    // Cameras still learn the drawable size, when a camera may have come or
    // the size changed.
    const int w = _display.width(), h = _display.height();
    if (_viewRevision != GameObject::hierarchyRevision() || _view.width != w || _view.height != h) {
      UpdateView();
      _viewRevision = GameObject::hierarchyRevision();
    }
    return;
  }
  _viewRevision = 0;
  Render();
  _drawnFrame = frame;
  if (captured) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    std::filesystem::path path = std::filesystem::path(_capture.everyDir.empty() ? "." : _capture.everyDir) / name;
    if (_display.CaptureFrame())
      if (SDL_Surface* s = _display.lastFrame())
        _writer->Write(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, path.string());
  }
  _display.Present();
}
