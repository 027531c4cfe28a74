/*
 * Shows a skeleton inside the user interface. Its life follows the same steps as the world figure:
 * Initialize on waking, then registration with SkeletonSystem while it is live. BuildUiCommands
 * passes the current pose to AppendSkeleton in screen space, with the sorting values of the
 * drawing context and the graphic's own color as a tint.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/ui/UiDrawContext.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

void SkeletonGraphic::Reflect(ClassBuilder<SkeletonGraphic>& b) {
  // Bound through setters like the other settings, with scale added because skeleton units need a
  // size in the interface.
  b.Base<Graphic>()
      .Property("skeletonData", &SkeletonPlayer::skeletonData, &SkeletonPlayer::SetSkeletonData)
      .Property("initialSkinName", &SkeletonPlayer::initialSkinName, &SkeletonPlayer::SetInitialSkinName)
      .Property(
          "animationName", [](const SkeletonGraphic& s) { return s.animationName(); },
          [](SkeletonGraphic& s, const std::string& name) { s.SetAnimationName(name); })
      .Property("loop", &SkeletonPlayer::loop, &SkeletonPlayer::SetLoop)
      .Property("timeScale", &SkeletonPlayer::timeScale, &SkeletonPlayer::SetTimeScale)
      .Property("useUnscaledTime", &SkeletonPlayer::useUnscaledTime, &SkeletonPlayer::SetUseUnscaledTime)
      .Property("scale", &SkeletonGraphic::scale, &SkeletonGraphic::SetScale)
      .Operation("Refresh", &SkeletonPlayer::Refresh);
}

SkeletonGraphic::SkeletonGraphic() {
  // A figure is not a button: presses go through to what lies below.
  SetRaycastTarget(false);
}

// The system holds a pointer to this object, so the link is cut here as well as on destroy.
SkeletonGraphic::~SkeletonGraphic() { SkeletonSystem::Unregister(_link); }

void SkeletonGraphic::OnAwakeInternal() { Initialize(false); }

void SkeletonGraphic::OnLiveChanged(bool live) {
  if (live)
    SkeletonSystem::Register(this, _link);
  else
    SkeletonSystem::Unregister(_link);
}

void SkeletonGraphic::OnDestroyInternal() { SkeletonSystem::Unregister(_link); }

std::string SkeletonGraphic::Describe() const {
  return "SkeletonGraphic on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "'";
}

void SkeletonGraphic::BuildUiCommands(DrawList& list, const UiDrawContext& ctx) {
  Skeleton* figure = skeleton();
  if (!figure) return;
  SkeletonDrawParams params;
  // The right-hand factor applies first: a point 2 units out at a scale of 100 lies 200 local
  // units out before localToScreen moves it to pixels.
  params.toSpace = ctx.localToScreen * Affine2::Scale({_scale, _scale});
  params.space = DrawSpace::Screen;
  params.sortingLayer = ctx.sortingLayer;
  params.orderInLayer = ctx.orderInLayer;
  // This multiplies the skeleton's own color, so either one can fade the figure out.
  params.tint = drawnColor();
  AppendSkeleton(list, *figure, params);
}
