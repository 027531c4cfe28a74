/*
 * Sorts what the head trigger meets by tag and then by object name, sending each match out through
 * its own stored callback.
 */
#include "game/player/TopCheck.h"

#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

void TopCheck::Reflect(ClassBuilder<TopCheck>&) {}

void TopCheck::OnSetEvent(std::function<void(WallType)> evt, std::function<void(GameObject*)> pendulum) {
  _evtWallJump = std::move(evt);
  _evtPendulum = std::move(pendulum);
}

void TopCheck::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag(Const::TAG_GROUND)) return;
  GameObject* go = other->gameObject();
  // Case-sensitive substring match: "Candle (2)" counts, "candle" does not, and a name holding
  // both words goes to the candle branch.
  if (go->name().find("Candle") != std::string::npos) {
    if (_evtWallJump) _evtWallJump(WallType::Candle);
  } else if (go->name().find("pendulum") != std::string::npos) {
    if (_evtPendulum) _evtPendulum(go);
  }
}
