#include "engine/render/FishEyeEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"
#include "platform/runtime/math.h"

void FishEyeEffect::Play(const Settings& settings, std::string sceneToLoad) {
  _settings = settings;
  _settings.duration = std::max(settings.duration, 0.0f);
  _settings.size = std::max(settings.size, 0.001f);
  _settings.zoom = std::max(settings.zoom, 1.0f);
  _settings.colourSeparation = std::max(settings.colourSeparation, 0.0f);
  _scene = std::move(sceneToLoad);
  _sceneDue = !_scene.empty();
  _elapsed = 0;
  _playing = true;
}

void FishEyeEffect::Stop() {
  _playing = false;
  _sceneDue = false;
}

float FishEyeEffect::progress() const {
  if (!_playing) return 0.0f;
  if (_settings.duration <= 0.0f) return 1.0f;
  return static_cast<float>(std::min(1.0, _elapsed / _settings.duration));
}

float FishEyeEffect::strength() const {
  if (!_playing) return 0.0f;
  return std::sin(Mathf::PI * progress());
}

std::string FishEyeEffect::Advance(float unscaledDeltaTime) {
  if (!_playing) return {};
  _elapsed += std::max(0.0f, unscaledDeltaTime);
  std::string load;
  if (_sceneDue && progress() >= 0.5f) {
    _sceneDue = false;
    load = _scene;
  }
  if (_elapsed >= _settings.duration) {
    _playing = false;
    // A zero-length effect still loads what it was asked to.
    if (_sceneDue) load = _scene;
    _sceneDue = false;
  }
  return load;
}

void FishEyeEffect::Draw(Display& display, uint32_t frameTexture, int width, int height) {
  const float s = strength();
  float sep = _settings.colourSeparation * s * float(height) / 720.0f;
  if (sep < 0.05f) sep = 0.0f;  // too little to see: one read per pixel
  const float z = 1.0f + (_settings.zoom - 1.0f) * s;
  const float half = 0.5f * float(height);
  LensWarp lens;
  // Distances in half-heights; the lens radius grows with the magnification.
  lens.unit = half;
  lens.pull = 1.0f - 1.0f / z;
  lens.radius = 2.0f * _settings.size * z;
  // Green in place, red pushed out, blue pulled in: `sep` pixels at one half-height out.
  lens.shift[0] = sep / half;
  lens.shift[2] = -sep / half;
  display.DrawLens(frameTexture, lens);
}
