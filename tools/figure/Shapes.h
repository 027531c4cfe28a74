// Shapes: the vector attachments of the skeleton format, drawn in a frame
// that is easy to think in. Head, torso and guitar-side drawings are written
// as if the figure stood upright facing +x (x ahead, y up, from the bone's
// origin) and turned into the bone's own axes here.
#pragma once

#include <string>
#include <vector>

#include "JsonText.h"
#include "Rig.h"

namespace figure {

// How a bone's axes sit when the figure stands in its setup pose.
enum class Frame {
  Bone,     // the bone's own axes (x along the bone)
  Upright,  // a bone pointing up (torso, head): x ahead, y up
  Down,     // a bone pointing down (cape): x ahead, y up
};

using Points = std::vector<V2>;

V2 InFrame(Frame f, V2 p);

Json Line(Frame f, const Points& points, double width, const std::string& color, bool roundCaps = true);
Json ClosedLine(Frame f, const Points& points, double width, const std::string& color);
Json Circle(Frame f, V2 center, double radius, const std::string& color, double outline = 0,
            const std::string& outlineColor = "#202020");
Json Ring(Frame f, V2 center, double radius, double width, const std::string& color);
Json Polygon(Frame f, const Points& points, const std::string& color, double outline = 0,
             const std::string& outlineColor = "#202020");

// Points of an ellipse, counter-clockwise from its right end.
Points Ellipse(V2 center, double rx, double ry, int count = 16);
// The same points mirrored across x = `x` (a drawing facing the other way).
Points MirrorX(const Points& points, double x);

}  // namespace figure
