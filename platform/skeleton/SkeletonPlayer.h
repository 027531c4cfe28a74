// SkeletonPlayer: what the world figure (SkeletonAnimation) and its
// user-interface twin (SkeletonGraphic) share — the skeleton data, the initial
// skin, the posed Skeleton, its AnimationState, the animation-name shortcut,
// the loop flag, time scale and tint. The skeleton system advances every live
// player once a frame, in the animation step.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

class SkeletonPlayer {
 public:
  SkeletonPlayer() = default;
  virtual ~SkeletonPlayer();
  SkeletonPlayer(const SkeletonPlayer&) = delete;
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  // The data asset ("skeletons/testfigure.json"). Setting other data drops
  // the figure; it is built again, from the new data, on first use.
  const SkeletonData* skeletonData() const { return _data; }
  void SetSkeletonData(const SkeletonData* data);
  // The skin worn when the figure is built; "" wears the default skin.
  const std::string& initialSkinName() const { return _initialSkin; }
  void SetInitialSkinName(std::string name) { _initialSkin = std::move(name); }

  // Builds the skeleton and its state from the data: setup pose, the initial
  // skin, the tint, and the remembered animation name on track 0. Without
  // `overwrite` it does nothing once built; with it, it starts over (tracks,
  // callbacks and poses of the old figure are dropped). No data: no figure.
  void Initialize(bool overwrite);
  bool valid() const { return _skeleton != nullptr || _data != nullptr; }

  // The posed figure and its tracks, built on first use; null without data.
  Skeleton* skeleton();
  AnimationState* animationState();
  // The same without building them (null until built): for tools that look.
  const Skeleton* builtSkeleton() const { return _skeleton.get(); }
  const AnimationState* builtAnimationState() const { return _state.get(); }

  // The animation-name shortcut for track 0. Setting a name plays it with the
  // component's loop setting; setting the name set last again changes nothing
  // while track 0's current entry has that same loop setting (a name set every
  // frame does not restart it). "" clears track 0. Before the figure is built,
  // the name is kept and played once it is.
  const std::string& animationName() const { return _animationName; }
  void SetAnimationName(std::string_view name);
  // Loop setting used by SetAnimationName.
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }

  // Multiplies the figure's animation speed (0 freezes the pose).
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
  // Advance on real time, so the figure moves while the game is paused.
  bool useUnscaledTime() const { return _useUnscaledTime; }
  void SetUseUnscaledTime(bool on) { _useUnscaledTime = on; }

  // Tint of the whole figure: sets the skeleton's colour now and at every
  // Initialize.
  const Color& color() const { return _color; }
  void SetColor(const Color& color);

  // Applies the current tracks to the skeleton now, without advancing time,
  // so a new skin or setup pose shows in this frame's drawing.
  void Refresh();
  // Advances the tracks by `deltaTime` seconds times timeScale (completion
  // and event callbacks run here) and poses the skeleton. The skeleton system
  // calls it once a frame.
  void Advance(float deltaTime);

 protected:
  // "SkeletonAnimation on 'Runner'", for warnings.
  virtual std::string Describe() const = 0;

 private:
  void Drop();

  const SkeletonData* _data = nullptr;
  std::string _initialSkin;
  std::string _animationName;
  bool _loop = true;
  float _timeScale = 1.0f;
  bool _useUnscaledTime = false;
  Color _color = Color::White();

  std::unique_ptr<Skeleton> _skeleton;
  std::unique_ptr<AnimationState> _state;
  // A callback may rebuild the figure while its state is advancing: the old
  // one is kept alive here until Advance returns.
  std::vector<std::unique_ptr<AnimationState>> _retiredStates;
  std::vector<std::unique_ptr<Skeleton>> _retiredSkeletons;
  int _advancing = 0;
};
