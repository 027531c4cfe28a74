// The figure of a prize just won (a hero or a pet on a prize panel): dressed
// in its skin and shown from its setup pose at once, not from wherever the
// figure's animation had taken the old skin.
#pragma once

#include <string_view>

#include "platform/skeleton.h"

inline void ShowPrizeFigure(SkeletonGraphic* figure, std::string_view skin) {
  if (!figure) return;
  if (Skeleton* sk = figure->skeleton()) {
    sk->SetSkin(skin);
    sk->SetToSetupPose();
    sk->UpdateWorldTransform();
  }
  figure->Refresh();
}
