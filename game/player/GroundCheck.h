// GroundCheck: the feet sensor of a runner. Every physics step it tests a
// small circle at its position against the ground and obstacle layers and
// reports landing and take-off to the callbacks its runner registered; the
// "Ground" object that last entered its trigger leaving it reports a take-off
// too.
#pragma once

#include <functional>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class GroundCheck : public Behaviour {
 public:
  // World units; the circle tested around the sensor's position.
  static constexpr float kRadius = 0.1f;
  // Ground (layer 8) and obstacle (layer 10).
  static constexpr int kMask = 1280;

  static void Reflect(ClassBuilder<GroundCheck>& b);

  // Whether the feet touch ground, as of the last physics step.
  bool OnGround() const { return _onGround; }
  // Stores a value different from the current one and raises the on-ground
  // callback (true) or the exit-ground callback (false); the same value again
  // changes nothing.
  void SetOnGround(bool onGround);

  // Stores both callbacks, replacing earlier ones; an empty one is not raised.
  void OnSetEvent(std::function<void()> evtOnground, std::function<void()> evtExit);

  // The "Ground" object that entered the trigger last, or null.
  GameObject* CacheGround() const { return _cacheGround.get(); }

  // The ground test: any ground or obstacle collider within kRadius.
  bool TestGround() const;

  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  std::function<void()> _evtOnground;
  std::function<void()> _evtExitGround;
  Ref<GameObject> _cacheGround;
  bool _onGround = false;
};
