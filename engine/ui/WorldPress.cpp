/*
 * A press travels from the main camera's screen-to-world conversion to a physics point query, and
 * then to the behaviours on the first object hit.
 */
#include "engine/ui/WorldPress.h"

#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/render/Camera.h"

namespace WorldPress {

GameObject* Deliver(Vector2 screenPoint) {
  Camera* cam = Camera::main();
  PhysicsSystem* physics = PhysicsSystem::Current();
  if (!cam || !physics) return nullptr;
  const Vector3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  const std::vector<Collider2D*> hits = physics->ObjectsAtPoint({world.x, world.y});
  if (hits.empty()) return nullptr;
  GameObject* target = hits.front()->gameObject();
  // Gathered first: a handler may destroy its neighbours.
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& c : target->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
  // Each reference is checked again just before its call, because an earlier handler may have
  // destroyed, disabled or marked this behaviour for destruction.
  for (const Ref<Behaviour>& ref : behaviours)
    if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled() && !b->IsDestroyPending()) b->OnMouseDown();
  return target;
}

}  // namespace WorldPress
