/*
 * Plays the animations of the SkeletonAnimation beside it one after another, in data order, and
 * starts over after the last. Update adds up frame time until _showFor is reached, then moves
 * _index on and lets PlayCurrent wrap it and set the next waiting time.
 */
#include "platform/skeleton/SkeletonAnimationTour.h"

#include <algorithm>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/time.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/text.h"

void SkeletonAnimationTour::Reflect(ClassBuilder<SkeletonAnimationTour>& b) {
  b.Field("label", &SkeletonAnimationTour::_label)
      .Field("minimumSeconds", &SkeletonAnimationTour::_minimumSeconds)
      .Field("pauseSeconds", &SkeletonAnimationTour::_pauseSeconds);
}

void SkeletonAnimationTour::Start() { PlayCurrent(); }

void SkeletonAnimationTour::PlayCurrent() {
  auto* figure = GetComponent<SkeletonAnimation>();
  const SkeletonData* data = figure ? figure->skeletonData() : nullptr;
  if (!data || data->animations().empty()) return;
  _index %= static_cast<int>(data->animations().size());
  const Animation& a = data->animations()[_index];
  if (AnimationState* state = figure->animationState()) {
    state->SetAnimation(0, a.name, false);
    // The new animation need not key what the last one moved, so leftovers of the old pose are
    // cleared.
    if (figure->skeleton()) figure->skeleton()->SetToSetupPose();
  }
  _elapsed = 0;
  // A 0.4 second animation with a minimum of 1 and a pause of 0.5 stays for 1.5 seconds.
  _showFor = std::max(a.duration, _minimumSeconds) + _pauseSeconds;
  if (TextMesh* label = _label.get())
    label->SetText(std::to_string(_index + 1) + "/" + std::to_string(data->animations().size()) + "  " + a.name);
}

void SkeletonAnimationTour::Update() {
  _elapsed += Time::deltaTime();
  if (_elapsed < _showFor) return;
  ++_index;
  PlayCurrent();
}
