/*
 * Turns points and sizes into the Json attachments that skins hold. Builders send their positions
 * through InFrame, which rotates them from the drawing's frame into the bone's axes; radii and
 * widths need no turning. ClosedLine and Ring reuse Line and Circle, then add keys. Ellipse and
 * MirrorX make plain points to feed in before that step.
 */
#include "Shapes.h"

namespace figure {

V2 InFrame(Frame f, V2 p) {
  switch (f) {
    case Frame::Bone: return p;
    // A point one unit ahead, (1, 0), becomes (0, -1), which a bone turned by 90 degrees carries
    // back to (1, 0).
    case Frame::Upright: return {p.y, -p.x};  // bone x is up, bone y points back
    case Frame::Down: return {-p.y, p.x};     // bone x is down, bone y points ahead
  }
  return p;
}

namespace {
Json PointList(Frame f, const Points& points) {
  Json arr = Json::array();
  for (V2 p : points) {
    V2 q = InFrame(f, p);
    arr.push_back(Round(q.x, 3));
    arr.push_back(Round(q.y, 3));
  }
  return arr;
}
}  // namespace

Json Line(Frame f, const Points& points, double width, const std::string& color, bool roundCaps) {
  Json a = {{"type", "line"}, {"points", PointList(f, points)}, {"width", Round(width, 3)}, {"color", color}};
  if (!roundCaps) a["cap"] = "butt";
  return a;
}

Json ClosedLine(Frame f, const Points& points, double width, const std::string& color) {
  Json a = Line(f, points, width, color);
  a["closed"] = true;
  return a;
}

Json Circle(Frame f, V2 center, double radius, const std::string& color, double outline,
            const std::string& outlineColor) {
  V2 c = InFrame(f, center);
  Json a = {{"type", "circle"}, {"x", Round(c.x, 3)}, {"y", Round(c.y, 3)}, {"radius", Round(radius, 3)},
            {"color", color}};
  if (outline > 0) {
    a["outlineWidth"] = Round(outline, 3);
    a["outlineColor"] = outlineColor;
  }
  return a;
}

Json Ring(Frame f, V2 center, double radius, double width, const std::string& color) {
  Json a = Circle(f, center, radius, color);
  a["filled"] = false;
  a["width"] = Round(width, 3);
  return a;
}

Json Polygon(Frame f, const Points& points, const std::string& color, double outline, const std::string& outlineColor) {
  Json a = {{"type", "polygon"}, {"points", PointList(f, points)}, {"color", color}};
  if (outline > 0) {
    a["outlineWidth"] = Round(outline, 3);
    a["outlineColor"] = outlineColor;
  }
  return a;
}

Points Ellipse(V2 center, double rx, double ry, int count) {
  Points p;
  // The start point isn't repeated at the end, and a count of zero or less gives an empty list.
  for (int i = 0; i < count; ++i) {
    const double a = 2 * kPi * i / count;
    p.push_back({center.x + rx * std::cos(a), center.y + ry * std::sin(a)});
  }
  return p;
}

Points MirrorX(const Points& points, double x) {
  Points out;
  // Mirroring alone would reverse the winding, so the points are taken last to first. With x =
  // 0.5, a point at 0.2 lands at 0.8.
  for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back({2 * x - it->x, it->y});
  return out;
}

}  // namespace figure
