// TopCheck: the head sensor of a runner. A candle it meets raises Candle
// through the wall callback; a pendulum handle is handed to the pendulum
// callback.
#pragma once

#include <functional>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;
class GameObject;

class TopCheck : public Behaviour {
 public:
  static void Reflect(ClassBuilder<TopCheck>& b);

  // Stores both callbacks, replacing earlier ones; an empty one is not raised.
  void OnSetEvent(std::function<void(WallType)> evt, std::function<void(GameObject*)> pendulum);

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  std::function<void(WallType)> _evtWallJump;
  std::function<void(GameObject*)> _evtPendulum;
};
