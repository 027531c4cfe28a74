/*
 * Shows a skeleton as a world renderer. Waking calls Initialize, and going live or not registers
 * the component with SkeletonSystem or takes it out again. When the frame is drawn,
 * BuildDrawCommands hands the current pose to AppendSkeleton with this object's transform and
 * sorting values.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "engine/render/RenderView.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

void SkeletonAnimation::Reflect(ClassBuilder<SkeletonAnimation>& b) {
  // The shared settings are bound through SkeletonPlayer's getters and setters, so a loaded or
  // edited value takes the same path as one set from code.
  b.Base<Renderer>()
      .Property("skeletonData", &SkeletonPlayer::skeletonData, &SkeletonPlayer::SetSkeletonData)
      .Property("initialSkinName", &SkeletonPlayer::initialSkinName, &SkeletonPlayer::SetInitialSkinName)
      .Property(
          "animationName", [](const SkeletonAnimation& s) { return s.animationName(); },
          [](SkeletonAnimation& s, const std::string& name) { s.SetAnimationName(name); })
      .Property("loop", &SkeletonPlayer::loop, &SkeletonPlayer::SetLoop)
      .Property("timeScale", &SkeletonPlayer::timeScale, &SkeletonPlayer::SetTimeScale)
      .Property("useUnscaledTime", &SkeletonPlayer::useUnscaledTime, &SkeletonPlayer::SetUseUnscaledTime)
      .Property("color", &SkeletonPlayer::color, &SkeletonPlayer::SetColor)
      .Operation("Refresh", &SkeletonPlayer::Refresh);
}

// SkeletonSystem was given this object's pointer, so the link must be cut before the memory goes.
SkeletonAnimation::~SkeletonAnimation() { SkeletonSystem::Unregister(_link); }

void SkeletonAnimation::OnAwakeInternal() { Initialize(false); }

void SkeletonAnimation::OnLiveChanged(bool live) {
  if (live)
    SkeletonSystem::Register(this, _link);
  else
    SkeletonSystem::Unregister(_link);
}

void SkeletonAnimation::OnDestroyInternal() { SkeletonSystem::Unregister(_link); }

std::string SkeletonAnimation::Describe() const {
  return "SkeletonAnimation on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "'";
}

void SkeletonAnimation::BuildDrawCommands(DrawList& list, const RenderView&) {
  Skeleton* figure = skeleton();
  // Without a skeleton there is no pose, and the list is left untouched.
  if (!figure) return;
  SkeletonDrawParams params;
  // Bone matrices are relative to the figure, so this places them in world units.
  params.toSpace = Affine2::FromMatrix(transform()->localToWorldMatrix());
  params.space = DrawSpace::World;
  params.sortingLayer = sortingLayerIndex();
  params.orderInLayer = orderInLayer();
  AppendSkeleton(list, *figure, params);
}
