/*
 * Offers a hero that is not yet open and dresses the stand's figure to match. Start draws the
 * hero, derives SkinID from it and applies that skin, or empties the stand when there is nothing
 * to draw. Until the stand is empty, Update turns the figure according to the player's side.
 * OnChangeSkin ends the offer, and the _empty flag it sets stops Update from then on.
 */
#include "game/level/TrySkinCtrl.h"

#include "game/flow/Const.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/skeleton/Skeleton.h"

void TrySkinCtrl::Reflect(ClassBuilder<TrySkinCtrl>& b) {
  b.Field("Unlock", &TrySkinCtrl::Unlock)
      .Field("FxBuff", &TrySkinCtrl::FxBuff)
      .Field("SkinID", &TrySkinCtrl::SkinID)
      .Field("Hero", &TrySkinCtrl::Hero)
      .Field("_skelSkin", &TrySkinCtrl::_skelSkin)
      .Field("_fxCharge", &TrySkinCtrl::_fxCharge)
      .Field("_board", &TrySkinCtrl::_board)
      .Field("_player", &TrySkinCtrl::_player)
      .Operation("OnChangeSkin", &TrySkinCtrl::OnChangeSkin);
}

// The hero numbered 3 gives "Skin5".
std::string TrySkinCtrl::SkinFor(HeroType hero) { return "Skin" + std::to_string(static_cast<int>(hero) + 2); }

bool TrySkinCtrl::IsHeroOpen(HeroType hero) {
  return hero == HeroType::Default || PlayerPrefs::GetInt(Keys::HeroOpen(hero), 0) != 0;
}

// Draws until a hero that is not open comes up, as long as one exists: the
// check first keeps a player who owns every hero from hanging the level.
bool TrySkinCtrl::DrawHero() {
  bool anyClosed = false;
  for (int h = 1; h < kHeroCount && !anyClosed; ++h) anyClosed = !IsHeroOpen(static_cast<HeroType>(h));
  if (!anyClosed) return false;
  do {
    Hero = static_cast<HeroType>(Random::Range(1, kHeroCount - 1));
  } while (IsHeroOpen(Hero));
  return true;
}

void TrySkinCtrl::Start() {
  if (!DrawHero()) {
    // A failed draw leaves Hero untouched, so a value set in the scene is replaced here before the
    // stand closes.
    Hero = HeroType::Default;
    SkinID.clear();
    OnChangeSkin();
    return;
  }
  SkinID = SkinFor(Hero);
  if (SkeletonAnimation* figure = _skelSkin.get()) {
    figure->SetInitialSkinName(SkinID);
    // A figure that has no skeleton yet gets only the initial skin name.
    if (Skeleton* s = figure->skeleton()) {
      s->SetSkin(SkinID);
      s->SetSlotsToSetupPose();
    }
    figure->Refresh();
    figure->SetColor(Color::White());
  }
}

void TrySkinCtrl::Update() {
  // A taken (or never offered) stand has hidden its figure for good.
  if (_empty) return;
  Transform* player = _player.get();
  SkeletonAnimation* figure = _skelSkin.get();
  if (!player || !figure) return;
  // A player at exactly the same x counts as being on the left, which gives the 180-degree turn.
  const bool playerRight = player->position().x > transform()->position().x;
  figure->transform()->SetEulerAngles(playerRight ? Vector3{0, 0, 0} : Vector3{0, 180, 0});
}

void TrySkinCtrl::OnChangeSkin() {
  _empty = true;
  if (SkeletonAnimation* figure = _skelSkin.get()) figure->gameObject()->SetActive(false);
  if (GameObject* fx = _fxCharge.get()) fx->SetActive(false);
  // With its collider off, the stand can no longer be entered.
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
  if (GameObject* board = _board.get()) board->SetActive(false);
}
