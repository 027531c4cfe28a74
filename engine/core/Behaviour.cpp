/*
 * Turns a component's state changes into the Awake, OnEnable, OnDisable and OnDestroy hooks, and
 * ties its coroutines to the world's scheduler. Deactivating the object or destroying the
 * behaviour stops its coroutines; merely disabling it does not, since OnLiveChanged leaves them
 * alone.
 */
#include "platform/runtime/behaviour.h"

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"

void Behaviour::OnAwakeInternal() { Awake(); }

void Behaviour::OnLiveChanged(bool live) {
  World* world = World::Current();
  if (!world) return;
  if (live) {
    world->AddLive(this);
    // The queued flag keeps a behaviour that is switched off and on again before its start from
    // entering the start queue twice.
    if (!_started && !_startQueued) {
      _startQueued = true;
      world->QueueStart(this);
    }
    OnEnable();
  } else {
    world->RemoveLive(this);
    OnDisable();
  }
}

void Behaviour::OnHierarchyActiveChanged(bool active) {
  if (!active) StopAllCoroutines();
}

void Behaviour::OnDestroyInternal() {
  StopAllCoroutines();
  if (awoken()) OnDestroy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  World* world = World::Current();
  if (!world || !gameObject()->activeInHierarchy() || IsDestroyPending()) {
    Debug::LogWarning("StartCoroutine: '" + gameObject()->name() + "' is inactive; the routine does not run");
    return {};
  }
  return world->routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const Coroutine& c) {
  if (World* w = World::Current(); w && c.state()) w->routines().Stop(c.state());
}

void Behaviour::StopAllCoroutines() {
  if (World* w = World::Current()) w->routines().StopAllOf(this);
}
