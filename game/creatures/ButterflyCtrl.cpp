/*
 * Start gathers the child figures and poses them at rest, and the first touch by the player sends
 * that same list flying. Children added after Start are not in the list, so they stay where they
 * are.
 */
#include "game/creatures/ButterflyCtrl.h"

#include <cmath>

#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/random.h"
#include "platform/tween.h"

void ButterflyCtrl::Start() {
  _allButterfly.clear();
  for (Transform* child : transform()->children()) {
    auto* fly = child->gameObject()->GetComponent<SkeletonAnimation>();
    // A child without a skeleton still gets an entry, a null one, which the scatter loop has to
    // skip.
    _allButterfly.emplace_back(fly);
    const float s = Random::Range(0.8f, 1.2f);
    child->SetLocalScale({s, s, s});
    if (fly) fly->SetAnimationName(ANIM_IDLE);
    child->SetEulerAngles({0.0f, Random::Range(0, 99) <= 50 ? 180.0f : 0.0f, 0.0f});
  }
}

void ButterflyCtrl::OnTriggerEnter2D(Collider2D* other) {
  if (_scattered || !other || !other->CompareTag(Const::TAG_PLAYER)) return;
  _scattered = true;
  if (Collider2D* mine = GetComponent<Collider2D>()) mine->SetEnabled(false);
  const Vector3 home = transform()->position();
  for (const Ref<SkeletonAnimation>& ref : _allButterfly) {
    SkeletonAnimation* fly = ref.get();
    if (!fly) continue;
    fly->SetTimeScale(1);
    fly->SetAnimationName(ANIM_FLY);
    const float dx = Random::Range(-20.0f, 20.0f);
    const float dy = Random::Range(0.0f, 15.0f);
    Transform* t = fly->transform();
    t->SetEulerAngles({0.0f, dx > 0.0f ? 0.0f : 180.0f, 0.0f});
    // An offset of 6 across and 8 up is 10 long, so the flight takes 5 seconds, wherever in the
    // group the butterfly was resting.
    const float seconds = std::sqrt(dx * dx + dy * dy) / FLY_SPEED;
    Ref<GameObject> body(fly->gameObject());
    Tweens::Move(t, {home.x + dx, home.y + dy, 0.0f}, seconds).OnComplete([body] {
      if (GameObject* go = body.get()) Object::Destroy(go);
    });
  }
}
