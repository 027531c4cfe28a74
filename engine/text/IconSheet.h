// IconSheet: the vector icons that rich text draws inline (<sprite=N>) and that
// icon images show, read from content/icons/icons.json. Each icon is a list of
// flat shapes in a unit box (-0.5 to 0.5, y up), drawn back to front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Affine2.h"
#include "platform/runtime/math.h"

class DrawList;

class IconSheet {
 public:
  enum class ShapeKind { Circle, Ellipse, Box, Polygon, Polyline, Ring };
  struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Color color;
    Vector2 center{0, 0};
    Vector2 size{0, 0};  // Box: width, height. Ellipse: radii. Circle, Ring: radius in x.
    float radius = 0;    // Box corner radius
    float width = 0;     // Polyline, Ring: line width
    bool roundCap = true;
    std::vector<Vector2> points;  // Polygon, Polyline
  };
  struct Icon {
    std::string name;
    std::vector<Shape> shapes;
  };

  // Reads a sheet file. Problems are logged with the file and the icon; icons
  // that read well are kept. Returns false when anything was wrong.
  bool LoadFile(const std::string& path);
  bool LoadFromText(std::string_view text, const std::string& sourceName);

  // One more than the highest index (indices may have gaps).
  int count() const { return static_cast<int>(_icons.size()); }
  bool Has(int index) const { return index >= 0 && index < count() && !_icons[index].shapes.empty(); }
  // -1 when there is no icon of that name.
  int IndexOf(std::string_view name) const;
  const Icon* Get(int index) const { return Has(index) ? &_icons[index] : nullptr; }

  // Appends icon `index` to the list's current command; `unitToSpace` maps the
  // unit box into the command's space. Colours are multiplied by `tint`.
  // An unknown index draws nothing.
  void Draw(DrawList& list, int index, const Affine2& unitToSpace, const Color& tint) const;

 private:
  std::vector<Icon> _icons;  // by index; gaps have no shapes
};
