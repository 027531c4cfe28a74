/*
 * Turns a tap on a band member's button into a stored step, a new animation, a jingle where one
 * applies and an analytics event. OnClickUpgrade takes the payment, in coins or through a rewarded
 * advert, then Bought or Joined applies the result. Start loads the saved progress from
 * PlayerPrefs, so it has to run before clicks and hints are handled. In the stepped members
 * _stepUpgrade is both the number of steps bought and the index in _unlocks of the next one for
 * sale.
 */
#include "game/progression/BandMembers.h"

#include <string>

#include "game/flow/GameController.h"
#include "game/player/SoundManager.h"
#include "game/progression/UpgradeCtrl.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

namespace {
// Members keep a reference to their table, not a copy, so these objects must outlive them;
// namespace scope ensures that.
const BandMemberLooks kBandRedLooks{
    "red-unlock", "Red", {"Piano/Piano_unlock1", "Piano/Piano_unlock2", "Piano/Piano_unlock3"},
    {"Piano/Piano_idle1", "Piano/Piano_idle2"}, "Piano/Piano_idle", 3, 5, 2, 5};
const BandMemberLooks kBandYellowLooks{
    "yellow-unlock", "Yellow", {"Drum/Drum_unlock1", "Drum/Drum_unlock2", "Drum/Drum_unlock3"},
    {"Drum/Drum_idle1", "Drum/Drum_idle2"}, "Drum/Drum_idle", 3, 5, 2, 3};
// GuitarUpgrade reads only the first unlock animation, the idle prefix with its range, and
// fxStep4.
const BandMemberLooks kBandCyanLooks{
    "cyan-unlock", "Cyan", {"Guitar_player1/Guitar_unlock1", "", ""}, {"", ""}, "Guitar_player1/Guitar_idle", 1, 5, 4,
    4};
const BandMemberLooks kBandGreenLooks{
    "green-unlock", "Green", {"Guitar_player2/Guitar_unlock2", "", ""}, {"", ""}, "Guitar_player2/Guitar_idle", 6, 10,
    4, 4};

void BandJingle(int id) {
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlayFXBand(id);
}

void BandFormed() {
  if (UpgradeCtrl* ctrl = UpgradeCtrl::Instance) ctrl->OnUnlockBand();
}

void BandLogStep(const BandMemberLooks& looks, int step) {
  Analytics::LogEvent(EventCatalogue::UNLOCK_BAND,
                      {{EventCatalogue::P_COLOR, looks.color}, {EventCatalogue::P_STEP, std::to_string(step)}});
}

std::string BandRandomIdle(const BandMemberLooks& looks, RandomSource& random) {
  return looks.idlePrefix + std::to_string(random.Range(looks.idleFrom, looks.idleTo));
}
}  // namespace

// ---- red and yellow -------------------------------------------------------

void SteppedUpgrade::Reflect(ClassBuilder<SteppedUpgrade>& b) {
  b.Base<StickmanMenu>()
      .Operation("OnPlayIdleAnim", &SteppedUpgrade::OnPlayIdleAnim)
      .Operation("OnPlayOpenAnim", &SteppedUpgrade::OnPlayOpenAnim);
}

void SteppedUpgrade::Start() {
  StickmanMenu::Start();
  _stepUpgrade = PlayerPrefs::GetInt(_looks.key, 0);
  const int steps = static_cast<int>(_unlocks.size());
  // A stored step beyond the figure's list (older data, or a shorter list)
  // is the last step: the figure plays and offers nothing more.
  if (_stepUpgrade < 0) _stepUpgrade = 0;
  // Keeps the index in range: with five unlocks, a stored 7 becomes 5, which the later size checks
  // read as sold out.
  if (_stepUpgrade > steps) _stepUpgrade = steps;
  OnPlayIdleAnim();
}

// Restores the look without storing, logging or sounding a jingle, so loading a saved step does
// not count as buying it again.
void SteppedUpgrade::OnPlayIdleAnim() {
  if (Animator* anim = _animUpgrade.get())
    anim->Play(_stepUpgrade == 0 ? "idle" : _stepUpgrade == 1 ? "idle-1" : "idle-2");
  if (_stepUpgrade >= kPlayerStep) {
    PlayBandAnim("");
    _hasUnlock = true;
  }
}

// Steps 3 and 4 each have one fixed idle; step 5 draws a random one on each call. Below step 3 the
// result is empty, as the figure does not play yet.
std::string SteppedUpgrade::NextPlayerIdle() {
  if (_stepUpgrade < kPlayerStep) return {};
  if (_stepUpgrade == kPlayerStep) return _looks.playerIdles[0];
  if (_stepUpgrade == kPlayerStep + 1) return _looks.playerIdles[1];
  return BandRandomIdle(_looks, _random);
}

void SteppedUpgrade::OnClickUpgrade() {
  if (_stepUpgrade < 0 || _stepUpgrade >= static_cast<int>(_unlocks.size())) return;
  const Unlock u = _unlocks[_stepUpgrade];
  if (u.IsAds()) {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // The reward callback may run after this method has returned, so it holds a Ref and checks it
    // instead of capturing a bare pointer.
    Ref<SteppedUpgrade> self = this;
    const int step = _stepUpgrade;
    ads->OnShowReward(
        [self, step] {
          // The reward pays the step that was asked for, once.
          SteppedUpgrade* me = self.get();
          // If two adverts were requested at step 2, the first reward moves the member to 3 and
          // the second no longer matches, so it buys nothing.
          if (me && me->_stepUpgrade == step) me->Bought();
        },
        RewardType::Unlock_Band);
    return;
  }
  GameController* gc = GameController::Instance;
  if (!gc) return;
  // A balance equal to the price is enough. Coins are taken only after this test, just before the
  // step is granted.
  if (gc->CurrentCoin() < u.Price) {
    gc->OnShowAndHideGuide("Not Enough Coin <sprite=4>");
    return;
  }
  gc->OnChangeCoin(-u.Price);
  Bought();
}

void SteppedUpgrade::Bought() {
  // The count goes up first because OnPlayOpenAnim reads the new value: the first purchase must
  // arrive there as 1 to play "open-1".
  ++_stepUpgrade;
  OnPlayOpenAnim();
}

void SteppedUpgrade::OnPlayOpenAnim() {
  Animator* anim = _animUpgrade.get();
  auto state = [anim](const char* name) {
    if (anim) anim->Play(name);
  };
  switch (_stepUpgrade) {
    case 1: state("open-1"); break;
    case 2: state("open-2"); break;
    case 3:
      // Unlock animations are indexed by step minus 3, so step 3 uses entry 0 and step 5 entry 2.
      PlayBandAnim(_looks.unlockAnims[0]);
      state("hint-4");
      break;
    case 4:
      PlayBandAnim(_looks.unlockAnims[1]);
      BandJingle(_looks.fxStep4);
      state("hint-5");
      break;
    default:
      SetHint(false);
      PlayBandAnim(_looks.unlockAnims[2]);
      BandJingle(_looks.fxStep5);
      state("idle-2");
      break;
  }
  PlayerPrefs::SetInt(_looks.key, _stepUpgrade);
  if (ColliderButton* btn = _btnUpgrade.get()) {
    // After step 2 is bought, _unlocks[2] holds the price of the third step; after the last step
    // there is no entry left to read, so the button hides.
    if (_stepUpgrade < static_cast<int>(_unlocks.size())) btn->OnSetPrice(_unlocks[_stepUpgrade]);
    else btn->OnHide();
  }
  if (_stepUpgrade >= kPlayerStep) {
    // This runs on steps 3, 4 and 5 alike, so UpgradeCtrl is told on each of them, not just when
    // the figure first plays.
    _hasUnlock = true;
    BandFormed();
  }
  BandLogStep(_looks, _stepUpgrade);
}

void SteppedUpgrade::ShowHint() {
  if (_stepUpgrade < static_cast<int>(_unlocks.size())) {
    StickmanMenu::ShowHint();
    if (ColliderButton* btn = _btnUpgrade.get()) btn->OnSetPrice(_unlocks[_stepUpgrade]);
    SetHint(true);
    return;
  }
  // Every step bought: nothing to offer, so the button does not even show.
  _hasUnlock = true;
  SetHint(false);
  if (ColliderButton* btn = _btnUpgrade.get()) btn->gameObject()->SetActive(false);
}

void SteppedUpgrade::OnPlayAnim(const std::string& anim) { PlayBandAnim(anim); }

// ---- the guitarists ---------------------------------------------------------

void GuitarUpgrade::Reflect(ClassBuilder<GuitarUpgrade>& b) { b.Base<StickmanMenu>(); }

void GuitarUpgrade::Start() {
  StickmanMenu::Start();
  // Any non-zero stored value counts as joined, and _stepUpgrade is kept in line with the flag as
  // 0 or 1.
  _hasUnlock = PlayerPrefs::GetInt(_looks.key, 0) != 0;
  _stepUpgrade = _hasUnlock ? 1 : 0;
  if (_hasUnlock) PlayBandAnim("");
}

std::string GuitarUpgrade::NextPlayerIdle() {
  return _hasUnlock ? BandRandomIdle(_looks, _random) : std::string();
}

void GuitarUpgrade::OnClickUpgrade() {
  if (_hasUnlock) return;
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  Ref<GuitarUpgrade> self = this;
  ads->OnShowReward(
      [self] {
        GuitarUpgrade* me = self.get();
        // The flag is tested again here because another reward may have been granted since the
        // click; Joined must run once.
        if (me && !me->_hasUnlock) me->Joined();
      },
      RewardType::Unlock_Band);
}

void GuitarUpgrade::Joined() {
  // Set before the animation starts, since NextPlayerIdle returns an empty name until the flag is
  // true.
  _hasUnlock = true;
  _stepUpgrade = 1;
  PlayerPrefs::SetInt(_looks.key, 1);
  if (ColliderButton* btn = _btnUpgrade.get()) btn->gameObject()->SetActive(false);
  SetHint(false);
  PlayBandAnim(_looks.unlockAnims[0]);
  BandFormed();
  BandJingle(_looks.fxStep4);
  // Guitarists log step 0, while the stepped members log the number just bought, starting at 1.
  BandLogStep(_looks, 0);
}

void GuitarUpgrade::ShowHint() {
  if (_hasUnlock) {
    if (ColliderButton* btn = _btnUpgrade.get()) btn->gameObject()->SetActive(false);
    SetHint(false);
    return;
  }
  StickmanMenu::ShowHint();
  // The list only supplies the label on the button; with an empty list the price is left alone and
  // a click still leads to the advert.
  if (ColliderButton* btn = _btnUpgrade.get(); btn && !_unlocks.empty()) btn->OnSetPrice(_unlocks[0]);
  SetHint(true);
}

void GuitarUpgrade::OnPlayAnim(const std::string& anim) { PlayBandAnim(anim); }

// ---- the four -----------------------------------------------------------------

RedUpgrade::RedUpgrade() : SteppedUpgrade(kBandRedLooks) {}
// The four concrete classes add no behaviour: each passes its own table to the shared constructor
// and registers its direct parent.
void RedUpgrade::Reflect(ClassBuilder<RedUpgrade>& b) { b.Base<SteppedUpgrade>(); }
YellowUpgrade::YellowUpgrade() : SteppedUpgrade(kBandYellowLooks) {}
void YellowUpgrade::Reflect(ClassBuilder<YellowUpgrade>& b) { b.Base<SteppedUpgrade>(); }
CyanUpgrade::CyanUpgrade() : GuitarUpgrade(kBandCyanLooks) {}
void CyanUpgrade::Reflect(ClassBuilder<CyanUpgrade>& b) { b.Base<GuitarUpgrade>(); }
GreenUpgrade::GreenUpgrade() : GuitarUpgrade(kBandGreenLooks) {}
void GreenUpgrade::Reflect(ClassBuilder<GreenUpgrade>& b) { b.Base<GuitarUpgrade>(); }
