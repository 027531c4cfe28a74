/*
 * Derives a view from a camera, whose orthographic size is half the visible height: 5 over 720
 * pixels gives about 0.0139 units per pixel.
 */
#include "engine/render/RenderView.h"

#include "platform/runtime/render/Camera.h"

RenderView RenderView::ForCamera(const Camera& camera, int width, int height) {
  RenderView v;
  // At least one pixel each way, so the division by height below is defined.
  v.width = width > 0 ? width : 1;
  v.height = height > 0 ? height : 1;
  v.center = camera.center();
  v.unitsPerPixel = 2.0f * camera.orthographicSize() / float(v.height);
  v.camera = &camera;
  return v;
}
