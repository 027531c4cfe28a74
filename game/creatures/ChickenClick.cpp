/*
 * Start looks up the collider, then Update tests each new press through Hits and fires EvtClick
 * when it lands. A missing collider or camera is warned about once in Start, after which Hits just
 * answers false.
 */
#include "game/creatures/ChickenClick.h"

#include "platform/runtime/gameobject.h"
#include "platform/runtime/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/registry.h"

void ChickenClick::Reflect(ClassBuilder<ChickenClick>& b) {
  b.Field("UiCam", &ChickenClick::UiCam).Field("EvtClick", &ChickenClick::EvtClick);
}

void ChickenClick::Start() {
  _myCollider = GetComponent<Collider2D>();
  const std::string at = "ChickenClick on '" + gameObject()->name() + "': ";
  if (!_myCollider) Debug::LogWarning(at + "no collider; it cannot be tapped");
  if (!UiCam) Debug::LogWarning(at + "UiCam is not set; it cannot be tapped");
}

bool ChickenClick::Hits(const Vector3& screen) const {
  Collider2D* mine = _myCollider.get();
  const Camera* cam = UiCam.get();
  // A collider that is switched off, itself or through its object, cannot be tapped.
  if (!mine || !cam || !mine->isActiveAndEnabled()) return false;
  const Vector3 world = cam->ScreenToWorldPoint(screen);
  // Every collider there, not just the first: the ground or a wall behind
  // the creature must not swallow the tap.
  for (Collider2D* c : Physics2D::OverlapPointAll({world.x, world.y}))
    if (c == mine) return true;
  return false;
}

void ChickenClick::Update() {
  // True only in the frame the button goes down, so holding it does not fire the event again.
  if (!Input::GetMouseButtonDown(0)) return;
  if (Hits(Input::mousePosition())) EvtClick.Invoke();
}
