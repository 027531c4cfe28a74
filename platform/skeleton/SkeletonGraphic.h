// SkeletonGraphic: the user-interface twin of SkeletonAnimation — the same
// figure, tracks and shortcuts, drawn by the canvas among the panel's widgets
// (hero previews, shop slots, prize figures). The figure's origin sits at the
// rectangle's pivot; the graphic's colour (and its fading tint) multiplies the
// skeleton's own tint.
#pragma once

#include <string>

#include "platform/runtime/ui/Graphic.h"
#include "platform/skeleton/SkeletonLink.h"
#include "platform/skeleton/SkeletonPlayer.h"

template <class C>
class ClassBuilder;

class SkeletonGraphic final : public Graphic, public SkeletonPlayer {
 public:
  static void Reflect(ClassBuilder<SkeletonGraphic>& b);

  SkeletonGraphic();
  ~SkeletonGraphic() override;

  // The colour is the graphic's (fades and button transitions reach it).
  using Graphic::color;
  using Graphic::SetColor;

  // Canvas units per skeleton unit (a 2-unit figure is 200 units tall at 100).
  float scale() const { return _scale; }
  void SetScale(float scale) { _scale = scale; }

  void BuildUiCommands(DrawList& list, const UiDrawContext& ctx) override;

 protected:
  void OnAwakeInternal() override;
  void OnLiveChanged(bool live) override;
  void OnDestroyInternal() override;
  std::string Describe() const override;

 private:
  friend class SkeletonSystem;  // adopts live figures when it starts
  SkeletonSystemLink _link;
  float _scale = 100.0f;
};
