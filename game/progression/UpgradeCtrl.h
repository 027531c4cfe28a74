// UpgradeCtrl: the menu band's controller. Its button switches the menu to
// upgrade mode (the menu's interface leaves with "hide", every member shows
// its price) and its close button back; once any member plays, the band has
// formed and the menu music is the band's, in this run and every later one.
#pragma once

#include <vector>

#include "game/flow/UIButton.h"
#include "game/progression/StickmanMenu.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"

template <class C>
class ClassBuilder;

class UpgradeCtrl : public Behaviour {
 public:
  static constexpr const char* kKeyUnlockBand = "unlock-band";

  // The controller, from its Awake to its OnDestroy; null otherwise.
  static inline UpgradeCtrl* Instance = nullptr;

  static void Reflect(ClassBuilder<UpgradeCtrl>& b);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void OnClickUpgrade();
  void OnClickClose();
  // A member has become a player: band music from now on.
  void OnUnlockBand();

  bool isUnlockBand() const { return _isUnlockBand; }
  bool isUpgradeMode() const { return _upgradeMode; }
  const std::vector<Ref<StickmanMenu>>& members() const { return _listUpgrade; }

 private:
  // The band's own buttons: the upgrade button belongs to the menu's face,
  // the close button to upgrade mode.
  void ShowModeButtons(bool upgrade);

  Ref<Animator> _animMenu;
  Ref<UIButton> _btnUpgrade;
  Ref<UIButton> _btnClose;
  Ref<GameObject> _caption;  // the upgrade mode's hint line, shown with the done button (optional)
  std::vector<Ref<StickmanMenu>> _listUpgrade;
  bool _isUnlockBand = false;
  bool _upgradeMode = false;
};
