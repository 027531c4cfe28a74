/*
 * Decides when a component wakes, goes live or is queued for destruction. Changes to its own
 * switch or its object's active state end in RefreshLiveState, which compares the wanted state
 * with the stored one.
 */
#include "platform/runtime/component.h"

#include <typeinfo>

#include "engine/core/World.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  GameObject::NoteHierarchyChange();
  RefreshLiveState();
}

void Component::RefreshLiveState() {
  if (!_gameObject || _destroyPending) return;
  World* world = World::Current();
  // While the world is building, the refresh is queued, so no hook runs here.
  if (world && world->building()) {
    world->QueueActivation(this);
    return;
  }
  // Waking ignores _enabled: a disabled component on an active object still wakes, once, but does
  // not go live.
  if (_gameObject->activeInHierarchy() && !_awoken) {
    _awoken = true;
    OnAwakeInternal();
    if (_destroyPending) return;
  }
  bool live = _awoken && _enabled && _gameObject->activeInHierarchy() && !_gameObject->IsDestroyPending();
  if (live != _live) {
    _live = live;
    GameObject::NoteHierarchyChange();
    OnLiveChanged(live);
  }
}

void Component::RequestDestroy() {
  if (dynamic_cast<Transform*>(this)) {
    Debug::LogWarning("Destroy: the transform of '" + _gameObject->name() + "' cannot be destroyed on its own");
    return;
  }
  _destroyPending = true;
  GameObject::NoteHierarchyChange();
  if (World* w = World::Current()) w->QueueDestroy(this);
}
