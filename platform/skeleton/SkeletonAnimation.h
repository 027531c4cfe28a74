// SkeletonAnimation: a skeletal figure in the world. It plays its tracks in the
// animation step of the frame and draws its pose at its transform, in its
// sorting layer and order. Turning the object 180 degrees about y (or a
// negative x scale) mirrors the figure.
//
//   auto* figure = go->AddComponent<SkeletonAnimation>();
//   figure->SetSkeletonData(Assets::Load<SkeletonData>("skeletons/testfigure.json"));
//   figure->SetAnimationName("Idle1");                       // loops with loop()
//   auto entry = figure->animationState()->SetAnimation(0, "Jump1", false);
//   entry->AddCompleteListener([](TrackEntry&) { ... }, this);
#pragma once

#include <string>

#include "platform/runtime/render/Renderer.h"
#include "platform/skeleton/SkeletonLink.h"
#include "platform/skeleton/SkeletonPlayer.h"

template <class C>
class ClassBuilder;

class SkeletonAnimation final : public Renderer, public SkeletonPlayer {
 public:
  static void Reflect(ClassBuilder<SkeletonAnimation>& b);

  SkeletonAnimation() = default;
  ~SkeletonAnimation() override;

  // Engine side: the pose at the object's transform, skeleton units = local units.
  void BuildDrawCommands(DrawList& list, const RenderView& view) override;

 protected:
  void OnAwakeInternal() override;
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;
  std::string Describe() const override;

 private:
  friend class SkeletonSystem;  // adopts live figures when it starts
  SkeletonSystemLink _link;  // the skeleton system advancing it while live
};
