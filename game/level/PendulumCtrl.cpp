/*
 * Redraws a two-point line from this object to the weight every frame, in whichever space the line
 * uses. Start only warns of unset references, and Update draws nothing while either is null.
 */
#include "game/level/PendulumCtrl.h"

#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

void PendulumCtrl::Reflect(ClassBuilder<PendulumCtrl>& b) {
  b.Field("_transPendulum", &PendulumCtrl::_transPendulum).Field("_line", &PendulumCtrl::_line);
}

void PendulumCtrl::Start() {
  const std::string at = "PendulumCtrl on '" + gameObject()->name() + "': ";
  if (!_transPendulum) Debug::LogWarning(at + "_transPendulum is not set; no rope is drawn");
  if (!_line) Debug::LogWarning(at + "_line is not set; no rope is drawn");
}

void PendulumCtrl::Update() {
  LineRenderer* line = _line.get();
  const Transform* weight = _transPendulum.get();
  if (!line || !weight) return;
  DrawRope(*line, *weight);
}

void PendulumCtrl::DrawRope(LineRenderer& line, const Transform& weight) const {
  if (line.positionCount() != 2) line.SetPositionCount(2);
  const Transform* pivot = transform();
  if (line.useWorldSpace()) {
    line.SetPosition(0, pivot->position());
    line.SetPosition(1, weight.position());
    return;
  }
  const Transform* space = line.transform();
  // The line's space is the pivot's own here, so the pivot is the origin and the weight's local
  // position fits without conversion.
  if (space == pivot && weight.parent() == pivot) {
    // The usual build: the rope on the pivot, the weight its child.
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, weight.localPosition());
    return;
  }
  // For a line on another object, world positions are converted to its space: with the line at x 2
  // and the pivot at x 5, unrotated and unscaled, point 0 gets x 3.
  line.SetPosition(0, space->InverseTransformPoint(pivot->position()));
  line.SetPosition(1, space->InverseTransformPoint(weight.position()));
}
