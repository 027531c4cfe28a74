// VectorSprite: a vector image from content/sprites/ — clouds, hills, coins,
// saws, flags — drawn by a SpriteRenderer whose `image` names it. A list of
// shapes inside a unit box (x and y from -0.5 to 0.5, y up, the centre at 0),
// painted in order; the renderer stretches the box to its size, tints it by
// its colour and flips it with flipX / flipY.
//
// File: {"type": "VectorSprite", "shapes": [shape, ...]}; each shape is
//   {"shape": "Box" | "RoundedBox" | "Circle" | "Ellipse" | "Polygon" |
//             "Capsule" | "Polyline",
//    geometry (unit-box units):
//      Box, RoundedBox, Ellipse: "size": [w, h] (default [1, 1]);
//      RoundedBox: "cornerRadius" (default 0.1); Circle: "radius" (0.5);
//      Polygon, Polyline: "points": [[x, y], ...];
//      Capsule: "from", "to": [x, y], "radius";
//      Polyline: "width" (0.05), "roundCaps" (true), "closed" (false);
//    paint: "fill": "#RRGGBB[AA]" (default white; a Polyline's colour),
//      or "gradient": {"top": colour, "bottom": colour} (lowest to highest
//      point of the shape in its own coordinates), "outline": colour with
//      "outlineWidth" (centred on the edge; not for Polyline);
//    placement: "position": [x, y], "rotation" (degrees, counter-clockwise),
//      "scale": [x, y] or a number — applied scale, then rotation, then
//      position, about the shape's own origin.}
// A broken shape is reported (file, shape index and field) and left out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/asset.h"
#include "platform/runtime/math.h"

enum class VectorShapeKind { Box, RoundedBox, Circle, Ellipse, Polygon, Capsule, Polyline };

struct VectorShape {
  VectorShapeKind kind = VectorShapeKind::Box;
  Vector2 position{0, 0};
  float rotation = 0;  // degrees, counter-clockwise
  Vector2 scale{1, 1};

  Vector2 size{1, 1};
  float radius = 0.5f;
  float cornerRadius = 0.1f;
  std::vector<Vector2> points;
  Vector2 from{0, 0}, to{0, 0};
  float width = 0.05f;
  bool roundCaps = true;
  bool closed = false;

  Color fill = Color::White();
  bool useGradient = false;
  Color gradientTop = Color::White(), gradientBottom = Color::White();
  Color outline = Color::Black();
  float outlineWidth = 0;  // 0: no outline
};

class VectorSprite final : public Asset {
 public:
  const std::vector<VectorShape>& shapes() const { return _shapes; }
  void SetShapes(std::vector<VectorShape> shapes);
  // Half the size of the centred box that holds every shape, outlines
  // included, in unit-box units; at least (0.5, 0.5). For culling.
  Vector2 reach() const { return _reach; }
  // Changes whenever the shapes do, and no two sprites share one: drawings
  // made from a sprite are kept under it.
  uint64_t revision() const { return _revision; }

  // Reads a VectorSprite file. Null, with `error` set, when the file cannot
  // be used at all (not JSON, no "shapes" list); a broken shape goes into
  // `warnings` ("sprites/saw.json: shapes[2].radius: ...") and is skipped.
  static std::unique_ptr<VectorSprite> Parse(std::string_view text, const std::string& path, std::string& error,
                                             std::vector<std::string>& warnings);

 private:
  std::vector<VectorShape> _shapes;
  Vector2 _reach{0.5f, 0.5f};
  uint64_t _revision = 0;
};
