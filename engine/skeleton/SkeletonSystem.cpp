/*
 * Keeps a list of figures and drives their Advance with either deltaTime or unscaledDeltaTime. A
 * figure's link and its list entry refer to each other: the entry holds the link's address, the
 * link holds the system and the index. Leaving empties the entry instead of erasing it, so indices
 * hold while OnAnimate runs, and Compact closes the gaps afterwards.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include "engine/core/World.h"
#include "platform/runtime/scene.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace {
SkeletonSystem* g_current = nullptr;  // follows the newest system, like World::Current
}

SkeletonSystem::SkeletonSystem(World& world) : _world(world) {
  _previous = g_current;
  g_current = this;
  _world.AddSystem(this);
  // g_current must already be this system, since Register adds to the current one. Figures linked
  // to another system stay there.
  for (SkeletonAnimation* s : FindObjectsOfType<SkeletonAnimation>())
    if (s->isActiveAndEnabled() && !s->_link.system) Register(s, s->_link);
  for (SkeletonGraphic* s : FindObjectsOfType<SkeletonGraphic>())
    if (s->isActiveAndEnabled() && !s->_link.system) Register(s, s->_link);
}

SkeletonSystem::~SkeletonSystem() {
  for (Entry& e : _figures)
    if (e.link) *e.link = {};
  _world.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
}

SkeletonSystem* SkeletonSystem::Current() { return g_current; }

void SkeletonSystem::Register(SkeletonPlayer* player, SkeletonSystemLink& link) {
  SkeletonSystem* sys = g_current;
  if (!sys || link.system) return;
  link.system = sys;
  link.index = static_cast<int>(sys->_figures.size());
  sys->_figures.push_back({player, &link});
}

void SkeletonSystem::Unregister(SkeletonSystemLink& link) {
  SkeletonSystem* sys = link.system;
  if (!sys) return;
  if (link.index >= 0 && link.index < static_cast<int>(sys->_figures.size()) && sys->_figures[link.index].link == &link) {
    sys->_figures[link.index] = {};
    sys->_holes = true;
  }
  link = {};
  if (!sys->_iterating) sys->Compact();
}

int SkeletonSystem::figureCount() const {
  int n = 0;
  for (const Entry& e : _figures) n += e.player ? 1 : 0;
  return n;
}

void SkeletonSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
  // Index loop over a snapshot: callbacks may activate figures (they start
  // next frame) or deactivate them (their entry turns empty).
  _iterating = true;
  const size_t n = _figures.size();
  for (size_t i = 0; i < n; ++i) {
    // The entry is read afresh by index, since a callback that registers a figure may reallocate
    // the vector.
    SkeletonPlayer* p = _figures[i].player;
    if (!p) continue;
    p->Advance(p->useUnscaledTime() ? unscaledDeltaTime : deltaTime);
  }
  _iterating = false;
  Compact();
}

// Moves live entries down in order and corrects their links: from A, empty, C, the entry C goes to
// index 1 and its link's index becomes 1.
void SkeletonSystem::Compact() {
  if (!_holes) return;
  size_t out = 0;
  for (size_t i = 0; i < _figures.size(); ++i) {
    if (!_figures[i].player) continue;
    _figures[out] = _figures[i];
    _figures[out].link->index = static_cast<int>(out);
    ++out;
  }
  _figures.resize(out);
  _holes = false;
}
