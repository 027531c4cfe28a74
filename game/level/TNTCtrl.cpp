#include "game/level/TNTCtrl.h"

#include <algorithm>

#include "game/flow/Const.h"
#include "game/player/SoundManager.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/Collision2D.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"

void TNTCtrl::Reflect(ClassBuilder<TNTCtrl>&) {}

void TNTCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(Const::TAG_PLAYER)) return;
  Blast();
}

// The runner's own handling of the tag switches its body off in the same
// contact. When the runner hears of the touch first, the crate is told only
// that it ended, which is the same bump.
void TNTCtrl::OnCollisionExit2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag(Const::TAG_PLAYER)) return;
  Blast();
}

void TNTCtrl::Blast() {
  // One blast: the end of the bump that blew it is no new one, and the box
  // is gone before the next.
  if (_spent) return;
  _spent = true;
  if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  // The box goes after the contact has been told to both sides (see Update):
  // switched off here, it would end the touch before the runner hears of it.
  if (ParticleSystem* fx = GetComponentInChildren<ParticleSystem>()) fx->Play();
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(SoundType::TNT);
  PushBodiesAround();
}

void TNTCtrl::Update() {
  if (!_spent) return;
  if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  // A spent crate has nothing left to do: it stops ticking.
  SetEnabled(false);
}

void TNTCtrl::PushBodiesAround() const {
  const Vector2 centre(transform()->position());
  std::vector<Rigidbody2D*> pushed;
  for (Collider2D* c : Physics2D::OverlapCircleAll(centre, kBlastRadius, Physics2D::AllLayers)) {
    Rigidbody2D* rb = c ? c->attachedRigidbody() : nullptr;
    // The runner is thrown by its own handling of the tag, at its own strength.
    if (!rb || rb->bodyType() != RigidbodyType2D::Dynamic || rb->CompareTag(Const::TAG_PLAYER)) continue;
    if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
    pushed.push_back(rb);
    Vector2 away = rb->worldCenterOfMass() - centre;
    const float distance = glm::length(away);
    away = distance > 1e-4f ? away / distance : Vector2(0, 1);
    const float share = 1.0f - std::min(distance / kBlastRadius, 1.0f);
    // Upward bias so a crate on the ground hops instead of sliding.
    rb->AddForce((away + Vector2(0, 0.5f)) * (kBlastImpulse * share), ForceMode2D::Impulse);
  }
}
