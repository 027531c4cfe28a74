// LifeTimeCtrl: an invisible tracker of how long a new player plays on the day
// of the install's first start. The first start records its moment under
// "day-started", marks the advert controller's first open and shows the
// tracker's first child. On a day of the month other than that one the tracker
// switches itself off; otherwise it counts scaled game time and sends each
// milestone (3, 5, 10, 15, 20 and 30 minutes) once per run, as an attribution
// event and an analytics event.
#pragma once

#include "game/services/EventCatalogue.h"
#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class LifeTimeCtrl : public Behaviour {
 public:
  static constexpr const char* kKeyDayStarted = "day-started";

  static void Reflect(ClassBuilder<LifeTimeCtrl>& b);

  void Start() override;
  void Update() override;

  // Sends one attribution event, without parameters.
  void OnPushEvent(AttributionKey key);

  // ---- read-outs for tests and the dump
  float timeLife() const { return _timeLife; }
  // Whether the milestone of PLAY_TIME_MINUTES[i] has been sent by this tracker.
  bool sent(int i) const { return _sent[i]; }

 private:
  float _timeLife = 0;
  // _3Minus, _5Minus, _10Minus, _15Minus, _20Minus, _30Minus, in that order.
  bool _sent[6] = {false, false, false, false, false, false};
};
