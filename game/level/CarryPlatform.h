// CarryPlatform: the part of a platform the runner rides. A body tagged
// "Player" that lands on it becomes a child of this object (so it moves with
// the platform) and is set free at the top of the scene when that contact
// ends, even if it stands on another platform by then.
#pragma once

#include "platform/runtime/behaviour.h"

class CarryPlatform : public Behaviour {
 public:
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;
};
