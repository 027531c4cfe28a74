// Draws a VectorSprite's shapes into a DrawList with the renderer's shapes,
// for sprites in the world and, later, images in the user interface.
#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

class VectorSprite;

// Appends every shape of `sprite` to the current command. `unitToSpace` maps
// the sprite's unit box (-0.5..0.5, y up) to the command's space: stretch,
// flips and the object's transform together. Uses the list's tint; leaves
// the list's transform set to `unitToSpace`.
void AppendVectorSprite(DrawList& list, const VectorSprite& sprite, const Affine2& unitToSpace);
