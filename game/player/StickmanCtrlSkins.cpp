// How the runner is dressed: the selected hero's skin, a random default
// figure at every reset, and the effects that belong to one hero.
#include "game/player/StickmanCtrl.h"
#include "platform/runtime/random.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"

void StickmanCtrl::OnChangeSkin(const std::string& skin, Color cl, HeroType hero) {
  if (SkeletonAnimation* s = _skeleton.get()) {
    if (Skeleton* figure = s->skeleton()) {
      figure->SetSkin(skin);
      figure->SetSlotsToSetupPose();
    }
    s->SetColor(cl);
    s->Refresh();
  }
  for (FxPremium& fx : _fxPremiums)
    if (GameObject* go = fx.Fx.get()) go->SetActive(fx.Hero == hero);
}

void StickmanCtrl::OnRandomSkin() {
  if (Random::Range(0, 99) >= 61) {
    OnChangeSkin("Skin2", Color(1.0f, 0.394f, 0.0f, 1.0f), HeroType::Default);
    return;
  }
  const int s = Random::Range(0, 99);
  Color tint;
  if (s < 25) tint = Color(0, 1, 0, 1);
  else if (s < 50) tint = Color::RGB8(255, 235, 4);
  else if (s < 75) tint = Color::RGB8(37, 193, 255);
  else tint = Color(1, 0, 0, 1);
  OnChangeSkin("Skin1", tint, HeroType::Default);
}
