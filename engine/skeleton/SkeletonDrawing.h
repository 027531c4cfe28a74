// Draws a skeleton's current pose into a DrawList: one command, slots in draw
// order, each attachment built with the renderer's shapes (round-capped lines,
// circles, rings, polygons). The world figure, the user-interface figure, the
// gallery and benchmarks all draw through here.
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

class Skeleton;

struct SkeletonDrawParams {
  // Skeleton space (units, y up) to the command's space: world units for
  // DrawSpace::World; pixels with y down for DrawSpace::Screen.
  Affine2 toSpace;
  DrawSpace space = DrawSpace::World;
  int sortingLayer = 1;  // SortingLayers::kDefault
  int orderInLayer = 0;
  // Multiplies the skeleton's own tint (a fading panel, say).
  Color tint = Color::White();
};

// Appends the pose as it is now (call after the state was applied). Slots
// with no attachment, or fully transparent, add nothing.
void AppendSkeleton(DrawList& list, const Skeleton& skeleton, const SkeletonDrawParams& params);
