/*
 * Turns the referenced blade by speed times frame time, so its rate does not depend on the frame
 * rate.
 */
#include "game/level/SawRotate.h"

#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void SawRotate::Reflect(ClassBuilder<SawRotate>& b) {
  b.Field("_saw", &SawRotate::_saw).Field("_speed", &SawRotate::_speed);
}

void SawRotate::Update() {
  if (Transform* saw = _saw.get()) saw->Rotate({0, 0, _speed * Time::deltaTime()});
}
