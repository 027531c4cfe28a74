// WorldPress: a press of the primary pointer that no user-interface target
// took goes into the world: the main camera turns the screen point into a
// world point, physics finds the colliders there (nearest the camera first,
// triggers included by default) and the behaviours on the nearest one's object
// get OnMouseDown. Without a camera or physics nothing happens.
#pragma once

#include "platform/runtime/math.h"

class GameObject;

namespace WorldPress {
// Sends OnMouseDown for a press at `screenPoint` (pixels, y up). Returns the
// object that got it, or null.
GameObject* Deliver(Vector2 screenPoint);
}  // namespace WorldPress
