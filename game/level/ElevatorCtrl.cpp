/*
 * Moves a lift between two points or turns it around a hub. FindParts takes the parts by child
 * order and Layout fits the drawing and deck to the chosen direction, both at edit time and on
 * Awake. Start picks the first target and the arrival tolerance; Update then moves, waits and
 * swaps targets, unless _hasDelay holds it.
 */
#include "game/level/ElevatorCtrl.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"

void ElevatorCtrl::RegisterEnums(TypeRegistry& r) {
  // The numbers must match the values of Direction in the header.
  r.RegisterEnum<Direction>("ElevatorCtrl.Direction", {{0, "Vertical"}, {1, "Horizontal"}, {2, "Circle"}});
}

void ElevatorCtrl::Reflect(ClassBuilder<ElevatorCtrl>& b) {
  b.Field("_direct", &ElevatorCtrl::_direct)
      .Field("_speed", &ElevatorCtrl::_speed)
      .Field("_timeDelay", &ElevatorCtrl::_timeDelay)
      .Field("_radius", &ElevatorCtrl::_radius)
      .Field("_nearElevator", &ElevatorCtrl::_nearElevator)
      .Field("_isTargetA", &ElevatorCtrl::_isTargetA)
      .Field("_countDelay", &ElevatorCtrl::_countDelay)
      .Field("_hasDelay", &ElevatorCtrl::_hasDelay)
      .Operation("OnSetDelay", &ElevatorCtrl::OnSetDelay)
      .Operation("OnDelayToo", &ElevatorCtrl::OnDelayToo);
}

// Parts are known only by their position among the children, so reordering them changes their
// roles. A missing child leaves a null reference, which the users of these parts test for.
void ElevatorCtrl::FindParts() {
  Transform* t = transform();
  _elevator = t->childCount() > 0 ? t->GetChild(0) : nullptr;
  _pointA = t->childCount() > 1 ? t->GetChild(1) : nullptr;
  _pointB = t->childCount() > 2 ? t->GetChild(2) : nullptr;
  _lineCircle = GetComponent<LineRenderer>();
}

void ElevatorCtrl::Layout() {
  Transform* hub = _elevator.get();
  Transform* deck = hub && hub->childCount() > 0 ? hub->GetChild(0) : nullptr;
  Transform* track = transform()->childCount() > 3 ? transform()->GetChild(3) : nullptr;
  LineRenderer* line = _lineCircle.get();
  if (_direct == Direction::Circle) {
    if (line) {
      std::vector<Vector3> orbit(kOrbitPoints);
      for (int i = 0; i < kOrbitPoints; ++i) {
        // Spreads the points evenly over a full turn: i = 25 of 100 gives a quarter turn, the
        // point (0, _radius).
        const float a = static_cast<float>(i) / kOrbitPoints * 2.0f * std::numbers::pi_v<float>;
        orbit[static_cast<size_t>(i)] = {std::cos(a) * _radius, std::sin(a) * _radius, 0};
      }
      line->SetPositions(std::move(orbit));
    }
    // Puts the deck on the orbit's first point, so it rides on the drawn circle when the hub
    // turns.
    if (deck) deck->SetLocalPosition({_radius, 0, 0});
    if (track) track->gameObject()->SetActive(false);
  } else {
    if (line) line->SetPositions({});
    if (deck) {
      deck->SetLocalPosition({0, 0, 0});
      deck->SetLocalEulerAngles({0, 0, 0});
    }
    if (track) track->gameObject()->SetActive(true);
  }
}

void ElevatorCtrl::OnValidate() {
  FindParts();
  Layout();
}

// Placed lifts set only their fields; the deck, orbit and track follow them
// as the editor would have laid them out.
void ElevatorCtrl::Awake() {
  FindParts();
  Layout();
}

void ElevatorCtrl::Start() {
  FindParts();
  if (!_elevator || !_pointA || !_pointB || !_elevator->childCount())
    Debug::LogWarning("ElevatorCtrl on '" + gameObject()->name() +
                      "': needs a moving part with a deck, point A and point B as its first three children");
  _currentTarget = _pointA;
  _isTargetA = true;
  _abs = _direct == Direction::Vertical ? kArriveVertical : kArriveOther;
}

void ElevatorCtrl::Update() {
  if (_hasDelay) return;
  Transform* hub = _elevator.get();
  Transform* target = _currentTarget.get();
  if (!hub || !target) return;
  const float dt = Time::deltaTime();
  const Vector2 here(hub->position());
  const Vector2 there(target->position());
  // A Circle lift turns on the spot, so turning never brings it nearer its target: it keeps
  // turning as long as the target lies farther off than _abs.
  if (glm::length(here - there) > _abs) {
    if (_direct == Direction::Circle) {
      Turn(*hub, dt);
    } else {
      const Vector2 step = there - here;
      const float distance = glm::length(step);
      const float reach = _speed * dt;
      // The last step lands exactly on the target instead of passing it. At speed 3 and dt 0.02
      // the reach is 0.06: from 0.5 away it moves 0.06, from 0.055 away it goes straight to the
      // point.
      const Vector2 to = distance <= reach ? there : here + step / distance * reach;
      hub->SetPosition({to.x, to.y, 0});
    }
    return;
  }
  // Reached only within the tolerance, so the wait starts on arrival. With _timeDelay 0 the target
  // swaps on the first such frame.
  _countDelay += dt;
  if (_countDelay >= _timeDelay) {
    _isTargetA = !_isTargetA;
    _currentTarget = _isTargetA ? _pointA : _pointB;
    _countDelay = 0;
  }
}

void ElevatorCtrl::Turn(Transform& hub, float dt) const {
  hub.Rotate({0, 0, _speed * dt});
  // The deck counter-turns so that it stays level as it circles the hub.
  if (hub.childCount() > 0) hub.GetChild(0)->SetLocalEulerAngles({0, 0, 360.0f - hub.localEulerAngles().z});
}

void ElevatorCtrl::OnSetDelay(bool delay) {
  _hasDelay = delay;
  for (const Ref<ElevatorCtrl>& near : _nearElevator)
    if (ElevatorCtrl* lift = near.get()) lift->_hasDelay = delay;
}

void ElevatorCtrl::OnDelayToo(bool delay) { _hasDelay = delay; }
