// EventSystem: how pointers reach the user interface. Once per frame, after
// input is read, the mouse and every finger are hit-tested against the raycast
// targets of all canvases, topmost first (higher sorting order first, then
// the last drawn); the control a target belongs to (the nearest object up the
// hierarchy with pointer handlers) gets enter, leave, down, up and click (down
// and up on the same control), and sliders their drags. The mouse hovers;
// a finger enters on touching and leaves on lifting. A press that hits no
// raycast target goes through to the world: OnMouseDown of the behaviours on
// the object whose collider is under it.
//
// Screen points are pixels with the origin at the bottom left, y up (as
// Input::mousePosition). Without a running user interface the queries find
// nothing; Press and Release still reach the control's handlers.
#pragma once

#include "platform/runtime/math.h"

class GameObject;

class EventSystem {
 public:
  // The primary pointer (the mouse, or the first finger) is over a raycast target.
  static bool IsPointerOverUI();
  // The control under the mouse, or null (touches do not hover).
  static GameObject* hoveredObject();
  // The control the primary pointer holds down, or null.
  static GameObject* pressedObject();

  // The object of the topmost raycast target at a screen point, or null.
  static GameObject* RaycastAt(Vector2 screenPoint);
  // The control a press at that point would reach, or null.
  static GameObject* ControlAt(Vector2 screenPoint);

  // Hold and let go of a control as a finger would (key bindings, replays):
  // Press sends enter and down, Release up, click and exit. False (nothing
  // sent) for a null or inactive object or one without pointer handlers.
  static bool Press(GameObject* control);
  static bool Release(GameObject* control);
  // Press and Release at once.
  static bool Click(GameObject* control);
};
