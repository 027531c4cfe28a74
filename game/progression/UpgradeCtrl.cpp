/*
 * Switches the menu between its normal face and upgrade mode, and remembers whether the band has
 * formed. `_upgradeMode` drives the switch: the two click handlers set it, animate the menu, swap
 * the buttons and tell every member to show or hide its price. `_isUnlockBand` is read from the
 * preferences in Awake and picks the music OnEnable asks for, so Awake has to run first.
 */
#include "game/progression/UpgradeCtrl.h"

#include "game/player/SoundManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

void UpgradeCtrl::Reflect(ClassBuilder<UpgradeCtrl>& b) {
  b.Field("_animMenu", &UpgradeCtrl::_animMenu)
      .Field("_btnUpgrade", &UpgradeCtrl::_btnUpgrade)
      .Field("_btnClose", &UpgradeCtrl::_btnClose)
      .Field("_caption", &UpgradeCtrl::_caption)
      .Field("_listUpgrade", &UpgradeCtrl::_listUpgrade)
      .Operation("OnClickUpgrade", &UpgradeCtrl::OnClickUpgrade)
      .Operation("OnClickClose", &UpgradeCtrl::OnClickClose)
      .Operation("OnUnlockBand", &UpgradeCtrl::OnUnlockBand);
}

void UpgradeCtrl::Awake() {
  if (Instance && Instance != this)
    Debug::LogWarning("UpgradeCtrl on '" + gameObject()->name() + "': a second band controller; this one answers now");
  // The newest controller takes over even when another is registered; the older one stays alive
  // but is no longer reached through `Instance`.
  Instance = this;
  _isUnlockBand = PlayerPrefs::GetInt(kKeyUnlockBand, 0) != 0;
}

void UpgradeCtrl::OnDestroy() {
  // Only the registered controller clears the pointer, so the end of a replaced one does not
  // unregister its successor.
  if (Instance == this) Instance = nullptr;
}

void UpgradeCtrl::OnEnable() {
  // The menu was left in upgrade mode (a level started under it): it comes
  // back whole, its own animator having started over in its rest state.
  if (_upgradeMode) {
    _upgradeMode = false;
    for (Ref<StickmanMenu>& m : _listUpgrade)
      if (StickmanMenu* member = m.get()) {
        member->HideHint();
        // HideHint only asks the button to leave through OnHide; switching the object off here
        // makes it gone at once.
        if (ColliderButton* btn = member->button()) btn->gameObject()->SetActive(false);
      }
  }
  ShowModeButtons(false);
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlayMusicMenu(_isUnlockBand);
}

void UpgradeCtrl::OnDisable() {
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlayMusicInGame();
}

void UpgradeCtrl::Start() {
  // The listeners check a Ref before the call, so a button that outlives this controller does
  // nothing when pressed.
  Ref<UpgradeCtrl> self = this;
  if (UIButton* b = _btnUpgrade.get())
    b->onClick().AddListener([self] {
      if (UpgradeCtrl* me = self.get()) me->OnClickUpgrade();
    });
  if (UIButton* b = _btnClose.get())
    b->onClick().AddListener([self] {
      if (UpgradeCtrl* me = self.get()) me->OnClickClose();
    });
}

void UpgradeCtrl::OnClickUpgrade() {
  _upgradeMode = true;
  if (Animator* anim = _animMenu.get()) anim->Play("hide");
  ShowModeButtons(true);
  for (Ref<StickmanMenu>& m : _listUpgrade)
    if (StickmanMenu* member = m.get()) member->ShowHint();
  Analytics::TrackEvent(AttributionKey::BandUpgrade);
}

void UpgradeCtrl::OnClickClose() {
  _upgradeMode = false;
  if (Animator* anim = _animMenu.get()) anim->Play("show");
  ShowModeButtons(false);
  for (Ref<StickmanMenu>& m : _listUpgrade)
    if (StickmanMenu* member = m.get()) member->HideHint();
}

void UpgradeCtrl::OnUnlockBand() {
  // Only the first unlock changes the music, so a second member becoming a player does not ask for
  // it again. The stored flag is written on each call, with the same value.
  if (!_isUnlockBand)
    if (SoundManager* sound = SoundManager::Instance) sound->OnPlayMusicMenu(true);
  _isUnlockBand = true;
  PlayerPrefs::SetInt(kKeyUnlockBand, 1);
}

// Exactly one of the two buttons is active in either mode; the caption goes with the close button.
// Each reference may be empty.
void UpgradeCtrl::ShowModeButtons(bool upgrade) {
  if (UIButton* b = _btnUpgrade.get()) b->gameObject()->SetActive(!upgrade);
  if (UIButton* b = _btnClose.get()) b->gameObject()->SetActive(upgrade);
  if (GameObject* c = _caption.get()) c->SetActive(upgrade);
}
