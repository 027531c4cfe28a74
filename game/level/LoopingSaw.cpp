/*
 * Each frame spins the blade, moves the carriage, then chooses the direction for the next frame
 * from where the carriage ended up. The sign of _currentSpeed is the only memory of the direction.
 */
#include "game/level/LoopingSaw.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void LoopingSaw::Reflect(ClassBuilder<LoopingSaw>& b) {
  b.Field("_saw", &LoopingSaw::_saw)
      .Field("_mover", &LoopingSaw::_mover)
      .Field("_radius", &LoopingSaw::_radius)
      .Field("_isVertical", &LoopingSaw::_isVertical)
      .Field("_speed", &LoopingSaw::_speed)
      .Field("_currentSpeed", &LoopingSaw::_currentSpeed);
}

void LoopingSaw::Start() { _currentSpeed = _speed; }

void LoopingSaw::Update() {
  const float dt = Time::deltaTime();
  if (Transform* saw = _saw.get()) saw->Rotate({0, 0, kBladeSpin * dt});
  Transform* mover = _mover.get();
  // A saw without a carriage still spins, as the blade has turned already.
  if (!mover) return;
  const Vector3 axis = _isVertical ? mover->up() : mover->right();
  mover->Translate(axis * (_currentSpeed * dt));
  auto along = [&] { return _isVertical ? mover->localPosition().y : mover->localPosition().x; };
  // The carriage turns back once past either end (by at most one frame's step).
  if (along() > _radius) _currentSpeed = -_speed;
  // Both ends set the sign outright instead of flipping it: with _radius 2 and _speed 3, a
  // carriage at 2.05 gets -3, and gets -3 again if a short frame leaves it at 2.01.
  if (along() < -_radius) _currentSpeed = _speed;
}
