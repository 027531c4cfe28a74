// Camera: an orthographic view of the world from its object's position (side
// view; rotation is ignored). It also paints the background behind everything.
//
// Screen points are pixels of the drawable with the origin at the bottom left
// and y up (mouse and touch positions use the same convention).
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

template <class C>
class ClassBuilder;

class Camera final : public Component {
 public:
  static void Reflect(ClassBuilder<Camera>& b);

  // The live camera on an object tagged "MainCamera", else the first live
  // camera of the loaded scenes; null when there is none.
  static Camera* main();

  // Half the view height, in world units (default 5: a 10-unit tall view).
  float orthographicSize() const { return _orthographicSize; }
  // Values at or below 0 are refused (logged) and the size stays.
  void SetOrthographicSize(float size);

  // Solid background, or with useGradient a vertical gradient from
  // backgroundBottom (bottom edge) to backgroundTop (top edge) of the screen.
  const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& c) { _backgroundColor = c; }
  bool useGradient() const { return _useGradient; }
  void SetUseGradient(bool on) { _useGradient = on; }
  const Color& backgroundTop() const { return _backgroundTop; }
  void SetBackgroundTop(const Color& c) { _backgroundTop = c; }
  const Color& backgroundBottom() const { return _backgroundBottom; }
  void SetBackgroundBottom(const Color& c) { _backgroundBottom = c; }

  // Size of what the camera draws into, in pixels; the RenderSystem keeps it
  // up to date with the drawable (1280 × 720 before the first frame).
  int pixelWidth() const { return _pixelWidth; }
  int pixelHeight() const { return _pixelHeight; }
  void SetPixelSize(int width, int height);
  float aspect() const { return float(_pixelWidth) / float(_pixelHeight); }
  // World units per pixel.
  float unitsPerPixel() const { return 2.0f * _orthographicSize / float(_pixelHeight); }

  // Pixel (bottom-left origin) to world; z of the result is the camera's z
  // plus screen.z.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // World to pixel (bottom-left origin); z of the result is world.z minus the
  // camera's z.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // Centre of the view in world units.
  Vector2 center() const;

 private:
  float _orthographicSize = 5.0f;
  Color _backgroundColor = Color::RGB8(49, 77, 121);
  bool _useGradient = false;
  Color _backgroundTop = Color::RGB8(120, 180, 235);
  Color _backgroundBottom = Color::RGB8(225, 240, 250);
  int _pixelWidth = 1280;
  int _pixelHeight = 720;
};
