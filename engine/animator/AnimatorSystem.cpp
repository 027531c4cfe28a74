/*
 * Keeps pointers to the live animators in one vector and advances them each frame. Every
 * registered animator stores its system and its slot, so leaving only empties that slot; Compact
 * later closes the gaps and renumbers the rest. The animators are not owned, and the destructor
 * clears their link back to the system.
 */
#include "engine/animator/AnimatorSystem.h"

#include "engine/core/World.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/scene.h"

namespace {
AnimatorSystem* g_current = nullptr;  // follows the newest system, like World::Current
}

AnimatorSystem::AnimatorSystem(World& world) : _world(world) {
  _previous = g_current;
  // Must come before the adoption loop, because Register joins animators to g_current and not to
  // this.
  g_current = this;
  _world.AddSystem(this);
  for (Animator* a : FindObjectsOfType<Animator>())
    if (a->isActiveAndEnabled() && !a->_system) Register(a);
}

AnimatorSystem::~AnimatorSystem() {
  for (Animator* a : _animators)
    if (a) {
      a->_system = nullptr;
      a->_systemIndex = -1;
    }
  _world.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
}

AnimatorSystem* AnimatorSystem::Current() { return g_current; }

void AnimatorSystem::Register(Animator* a) {
  AnimatorSystem* sys = g_current;
  if (!sys || a->_system) return;
  a->_system = sys;
  a->_systemIndex = static_cast<int>(sys->_animators.size());
  sys->_animators.push_back(a);
}

void AnimatorSystem::Unregister(Animator* a) {
  AnimatorSystem* sys = a->_system;
  if (!sys) return;
  // The slot must really hold this animator before it is emptied.
  if (a->_systemIndex >= 0 && a->_systemIndex < static_cast<int>(sys->_animators.size()) &&
      sys->_animators[a->_systemIndex] == a) {
    sys->_animators[a->_systemIndex] = nullptr;
    sys->_holes = true;
  }
  a->_system = nullptr;
  a->_systemIndex = -1;
  // Moving entries during OnAnimate would make its index loop skip some, so the gaps wait until
  // the loop ends.
  if (!sys->_iterating) sys->Compact();
}

int AnimatorSystem::animatorCount() const {
  int n = 0;
  for (Animator* a : _animators) n += a ? 1 : 0;
  return n;
}

void AnimatorSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  // Index loop over a snapshot: clip events may switch animators on (they
  // start next frame) or off (their entry turns empty).
  _iterating = true;
  const size_t n = _animators.size();
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = _animators[i]) a->Advance(a->useUnscaledTime() ? unscaledDeltaTime : deltaTime);
  _iterating = false;
  Compact();
}

// Shifts in place, keeping the order: [A, null, C] becomes [A, C] and C's index goes from 2 to 1.
void AnimatorSystem::Compact() {
  if (!_holes) return;
  size_t out = 0;
  for (Animator* a : _animators) {
    if (!a) continue;
    a->_systemIndex = static_cast<int>(out);
    _animators[out++] = a;
  }
  _animators.resize(out);
  _holes = false;
}
