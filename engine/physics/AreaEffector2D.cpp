/*
 * Hands an effector to the current PhysicsSystem, when there is one, on live changes and on
 * destruction.
 */
#include "platform/runtime/physics/AreaEffector2D.h"

#include "engine/physics/PhysicsSystem.h"

AreaEffector2D::~AreaEffector2D() {
  if (_registered)
    if (PhysicsSystem* ps = PhysicsSystem::Current()) {
      // Set first, so the refresh meets an effector already marked as going.
      _destroyPending = true;
      ps->RefreshEffector(*this);
    }
}

void AreaEffector2D::OnLiveChanged(bool) {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RefreshEffector(*this);
}

void AreaEffector2D::OnDestroyInternal() {
  if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RefreshEffector(*this);
}
