// RenderView: how world units map to the pixels of this frame (the main
// camera's view), handed to every renderer and overlay provider.
#pragma once

#include "platform/runtime/math.h"

class Camera;

struct RenderView {
  Vector2 center{0, 0};       // world point at the centre of the screen
  float unitsPerPixel = 1.0f;  // world units per pixel
  int width = 1280;            // drawable size, pixels
  int height = 720;
  const Camera* camera = nullptr;  // null: no camera, the world is not drawn

  // From the camera's position and orthographic size.
  static RenderView ForCamera(const Camera& camera, int width, int height);

  // World point to pixel (origin top left, y down: the Screen draw space).
  Vector2 WorldToPixel(Vector2 w) const {
    return {(w.x - center.x) / unitsPerPixel + width * 0.5f, height * 0.5f - (w.y - center.y) / unitsPerPixel};
  }
  Vector2 PixelToWorld(Vector2 p) const {
    return {(p.x - width * 0.5f) * unitsPerPixel + center.x, (height * 0.5f - p.y) * unitsPerPixel + center.y};
  }
  // Visible world rectangle.
  Vector2 worldMin() const { return center - Vector2(width, height) * (0.5f * unitsPerPixel); }
  Vector2 worldMax() const { return center + Vector2(width, height) * (0.5f * unitsPerPixel); }
  // Whether a world box of this centre and half extent can show on screen.
  bool Overlaps(Vector2 boxCenter, Vector2 halfExtent) const {
    Vector2 lo = worldMin(), hi = worldMax();
    return boxCenter.x + halfExtent.x >= lo.x && boxCenter.x - halfExtent.x <= hi.x &&
           boxCenter.y + halfExtent.y >= lo.y && boxCenter.y - halfExtent.y <= hi.y;
  }
};
