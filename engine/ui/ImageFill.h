// ImageFill: the part of an image's outline that a fill amount shows, as one
// simple polygon (so a partly filled shape has a single feathered edge).
// Outlines are convex and contain the rectangle's centre (boxes, rounded
// boxes, ellipses).
#pragma once

#include <vector>

#include "platform/runtime/math.h"

namespace ImageFill {
// Points p of `poly` with dot(normal, p) <= limit, cut where edges cross.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, Vector2 normal, float limit);
// A sweep of amount × 360 degrees about `center`, from `startDegrees`
// (0 = right, 90 = top), clockwise or not. 1 or more: the outline; 0 or less: nothing.
std::vector<Vector2> Radial(const std::vector<Vector2>& outline, Vector2 center, float amount, float startDegrees,
                            bool clockwise);
}  // namespace ImageFill
