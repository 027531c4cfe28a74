/*
 * Hides the melon when the game controller says so, and otherwise runs one pick-up sequence on the
 * player's touch. The trigger handler starts a coroutine that turns the collider off, rides on the
 * runner through two short hops, lets the effect go and destroys the object.
 */
#include "game/level/MelonCtrl.h"

#include <cmath>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/tween.h"

void MelonCtrl::Reflect(ClassBuilder<MelonCtrl>& b) { b.Field("_fxMelon", &MelonCtrl::_fxMelon); }

void MelonCtrl::Awake() {
  // Without a game controller the melon stays as placed.
  if (GameController* gc = GameController::Instance)
    if (!gc->IsShowMelon()) gameObject()->SetActive(false);
}

void MelonCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (_picked || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  // Set before the coroutine starts: the collider stays on for another frame, and a second contact
  // would start a second sequence.
  _picked = true;
  Rigidbody2D* rb = other->attachedRigidbody();
  StartCoroutine(IEPickUp(rb ? rb->transform() : other->transform()));
}

Routine MelonCtrl::IEPickUp(Ref<Transform> body) {
  // A frame later: switched off inside this contact, the collider would drop
  // the runner's half of the touch, and the melon would pay nothing.
  co_await NextFrame();
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
  if (Transform* t = body.get()) transform()->SetParent(t, true);

  Vector2 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  // Scales the hop to one unit: {0.3, 0.4} has length 0.5 and becomes {0.6, 0.8}. A length near
  // zero is not divided by; that hop stays in place.
  dir = len < 0.00001f ? Vector2{0, 0} : dir / len;
  const Vector3 hop = transform()->localPosition() + Vector3{dir.x, dir.y, 0};
  Tweens::LocalMove(transform(), hop, kHopTime);
  co_await WaitForSeconds(kHopTime);
  Tweens::LocalMove(transform(), Vector3{0, 1, 0}, kHopTime);
  co_await WaitForSeconds(kHopTime);

  if (ParticleSystem* fx = _fxMelon.get()) {
    // Detached first, since destroying the melon also destroys its children.
    fx->transform()->SetParent(nullptr, true);
    fx->Play();
  }
  Object::Destroy(gameObject());
}
