#include "engine/render/FishEyeEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"
#include "platform/runtime/math.h"

namespace {
// Grid cells across and down: fine enough that the curved warp reads as
// smooth at 1080p, coarse enough for the software renderer.
constexpr int kCellsX = 48;
constexpr int kCellsY = 27;
}  // namespace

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

void FishEyeEffect::BuildGrid(int width, int height, float separation) {
  const float s = strength();
  const float z = 1.0f + (_settings.zoom - 1.0f) * s;
  // The lens radius grows with the magnification, in units of half the height.
  const float lens = 2.0f * _settings.size * z;
  const float half = 0.5f * float(height);
  const Vector2 c(0.5f * float(width), half);
  // Green in place, red pushed out, blue pulled in: pixels at one half-height out.
  const float shifts[3] = {separation, 0.0f, -separation};
  _vertices.clear();
  _indices.clear();
  for (int j = 0; j <= kCellsY; ++j) {
    for (int i = 0; i <= kCellsX; ++i) {
      Vector2 p(float(width) * float(i) / kCellsX, float(height) * float(j) / kCellsY);
      Vector2 d = (p - c) / half;
      float r2 = glm::dot(d, d);
      // Sampling radius / output radius: 1/z at the centre, back to 1 far out.
      float h = 1.0f - std::exp(-r2 / (lens * lens));
      float k = 1.0f / z + (1.0f - 1.0f / z) * h;
      WarpVertex v;
      v.position = p;
      for (int ch = 0; ch < 3; ++ch) {
        Vector2 src = c + d * (k * half) + d * shifts[ch];
        v.uv[ch] = {Mathf::Clamp01(src.x / float(width)), Mathf::Clamp01(src.y / float(height))};
      }
      _vertices.push_back(v);
    }
  }
  const int row = kCellsX + 1;
  for (int j = 0; j < kCellsY; ++j)
    for (int i = 0; i < kCellsX; ++i) {
      int a = j * row + i;
      _indices.insert(_indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
    }
}

void FishEyeEffect::Draw(Display& display, uint32_t frameTexture, int width, int height) {
  float sep = _settings.colourSeparation * strength() * float(height) / 720.0f;
  if (sep < 0.05f) sep = 0.0f;  // too little to see: one read per pixel
  BuildGrid(width, height, sep);
  display.DrawWarp(frameTexture, _vertices, _indices);
}
