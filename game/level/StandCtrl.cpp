#include "game/level/StandCtrl.h"

#include "platform/runtime/registry.h"
#include "platform/tween.h"

void StandCtrl::Reflect(ClassBuilder<StandCtrl>& b) {
  b.Field("_congligh", &StandCtrl::_congligh)
      .Field("_hasOpen", &StandCtrl::_hasOpen)
      .Field("EventOn", &StandCtrl::EventOn)
      .Field("EventOff", &StandCtrl::EventOff);
}

void StandCtrl::Start() {
  Transform* t = transform();
  _congligh = t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

// Stay, not enter: a body already on the plate when it comes back up presses
// it again at once.
void StandCtrl::OnTriggerStay2D(Collider2D* other) {
  if (!other || _hasOpen) return;
  _hasOpen = true;
  MoveTop(kPressedY, &StandCtrl::EventOn);
}

void StandCtrl::OnTriggerExit2D(Collider2D* other) {
  if (!other || !_hasOpen) return;
  _hasOpen = false;
  MoveTop(0.0f, &StandCtrl::EventOff);
}

// The event fires at the end of the movement, also when another movement
// started meanwhile.
void StandCtrl::MoveTop(float y, EventList StandCtrl::*event) {
  Transform* top = _congligh.get();
  if (!top) {
    (this->*event).Invoke();
    return;
  }
  Ref<StandCtrl> self(this);
  Tweens::LocalMoveY(top, y, kTravel).OnComplete([self, event] {
    if (StandCtrl* me = self.get()) (me->*event).Invoke();
  });
}
