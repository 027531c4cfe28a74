/*
 * Builds a skeleton and its animation state on demand from shared skeleton data, and creates and
 * drops the two as a pair. The accessors, Refresh and Advance go through Initialize(false), which
 * builds when no skeleton exists and data is set. Animation name and color are stored as well as
 * applied, so a rebuild can replay them.
 */
#include "platform/skeleton/SkeletonPlayer.h"

#include "platform/runtime/log.h"

SkeletonPlayer::~SkeletonPlayer() = default;

void SkeletonPlayer::SetSkeletonData(const SkeletonData* data) {
  if (data == _data) return;
  _data = data;
  // Built on first use, so data loading may still set the skin and animation.
  Drop();
}

void SkeletonPlayer::Drop() {
  if (_advancing > 0) {
    // A callback inside Update may replace the data, so objects still in use further up the call
    // stack are parked here until the outermost Advance ends.
    if (_state) _retiredStates.push_back(std::move(_state));
    if (_skeleton) _retiredSkeletons.push_back(std::move(_skeleton));
  }
  _state.reset();
  _skeleton.reset();
}

void SkeletonPlayer::Initialize(bool overwrite) {
  if (_skeleton && !overwrite) return;
  Drop();
  if (!_data) return;
  _skeleton = std::make_unique<Skeleton>(*_data);
  _state = std::make_unique<AnimationState>(*_data);
  if (!_initialSkin.empty() && !_skeleton->SetSkin(_initialSkin))
    Debug::LogWarning(Describe() + ": the initial skin \"" + _initialSkin + "\" is missing; it wears the default skin");
  _skeleton->SetSlotsToSetupPose();
  _skeleton->SetColor(_color);
  if (!_animationName.empty()) _state->SetAnimation(0, _animationName, _loop);
  _state->Apply(*_skeleton);
}

Skeleton* SkeletonPlayer::skeleton() {
  Initialize(false);
  return _skeleton.get();
}

AnimationState* SkeletonPlayer::animationState() {
  Initialize(false);
  return _state.get();
}

void SkeletonPlayer::SetAnimationName(std::string_view name) {
  if (!_skeleton) {
    // Played when the figure is built, after data loading has set the rest.
    _animationName = std::string(name);
    return;
  }
  // Asking for the running animation again does not restart it, unless _loop has changed since it
  // was started.
  if (name == _animationName) {
    auto current = _state->GetCurrent(0);
    if (current && current->loop() == _loop) return;
  }
  _animationName = std::string(name);
  if (_animationName.empty())
    _state->ClearTrack(0);
  else
    _state->SetAnimation(0, _animationName, _loop);
}

void SkeletonPlayer::SetColor(const Color& color) {
  _color = color;
  if (_skeleton) _skeleton->SetColor(color);
}

void SkeletonPlayer::Refresh() {
  Initialize(false);
  if (_state) _state->Apply(*_skeleton);
}

void SkeletonPlayer::Advance(float deltaTime) {
  Initialize(false);
  if (!_state) return;
  ++_advancing;
  _state->Update(deltaTime * _timeScale);
  // Update may have run a callback that dropped the pair, so _state is tested again before use.
  if (_state) _state->Apply(*_skeleton);
  --_advancing;
  if (_advancing == 0) {
    _retiredStates.clear();
    _retiredSkeletons.clear();
  }
}
