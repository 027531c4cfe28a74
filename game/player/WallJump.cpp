#include "game/player/WallJump.h"

#include <string>

#include "game/flow/Const.h"
#include "game/player/RegisteredCall.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/registry.h"

namespace {
bool WallNameHas(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
}  // namespace

void WallJump::Reflect(ClassBuilder<WallJump>&) {}

void WallJump::OnSetEvent(std::function<void(WallType)> act) { _evtWallJump = std::move(act); }

void WallJump::Raise(WallType type) {
  if (_evtWallJump) _evtWallJump(type);
}

float WallJump::TopOf(const Collider2D* collider) {
  const float y = collider->transform()->position().y + collider->offset().y;
  if (auto* box = dynamic_cast<const BoxCollider2D*>(collider)) return y + box->size().y * 0.5f;
  // Walls are boxes; for any other shape the top of its world box is the
  // closest honest answer (and a shape without a height is no crash).
  const Bounds2D b = collider->bounds();
  return b.max().y;
}

void WallJump::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  const std::string& name = go->name();
  if (other->CompareTag(Const::TAG_GROUND)) {
    if (WallNameHas(name, Const::TAG_CLIMB_WALL)) {
      Raise(WallType::Climb);
    } else if (WallNameHas(name, "MonkeyWall")) {
      Raise(WallType::Monkey);
    } else if (WallNameHas(name, "Candle") || WallNameHas(name, "pendulum")) {
      // Candles and pendulums are grabbed by the head sensor.
    } else {
      if (transform()->position().y + kLedgeMargin > TopOf(other)) Raise(WallType::Ground);
      // A lift the runner bumps into pauses, ledge or not. The lifts are known
      // by their registered names, so the sensor works before and without them.
      // A "Container" without an Elevator may still be a "platform" lift.
      Component* elevator = WallNameHas(name, "Container") ? RegisteredCall::Find(go, "Elevator") : nullptr;
      if (elevator) {
        RegisteredCall::Call(elevator, "OnStopElevator");
      } else if (WallNameHas(name, "platform")) {
        if (Component* lift = RegisteredCall::Find(go, "AddChildPlatform")) RegisteredCall::Call(lift, "OnStop");
      }
    }
  } else if (other->CompareTag(Const::TAG_DASH)) {
    Raise(WallType::Dash);
  }
}
