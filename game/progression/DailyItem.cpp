/*
 * Drives one entry of a daily bonus: it reads a remote switch, shows a coin or a creature to
 * match, and pays when clicked. The switch is read on enable until a record arrives and is then
 * kept in _enableDaily, which also goes to PayPrize. The owner chooses among the looks and can
 * hang a callback on the claim, which runs before the prize is paid. Prizes end up as coins in
 * GameController or as open flags in PlayerPrefs.
 */
#include "game/progression/DailyItem.h"

#include <string>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/flow/UIButton.h"
#include "game/player/SoundManager.h"
#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/ui.h"

void DailyItem::Reflect(ClassBuilder<DailyItem>& b) {
  b.Field("_objForcus", &DailyItem::_objForcus)
      .Field("_objClear", &DailyItem::_objClear)
      .Field("_day", &DailyItem::_day)
      .Field("_coinReward", &DailyItem::_coinReward)
      .Field("_btnReward", &DailyItem::_btnReward)
      .Field("_imgCoin", &DailyItem::_imgCoin)
      .Field("_character", &DailyItem::_character)
      .Operation("OnClickReward", &DailyItem::OnClickReward);
}

void DailyItem::Start() {
  if (UIButton* b = _btnReward.get()) {
    Ref<DailyItem> self(this);
    b->onClick().AddListener([self] {
      if (DailyItem* item = self.get()) item->OnClickReward();
    });
  }
}

void DailyItem::OnEnable() {
  if (!_hasUpdate) ReadSwitch();
}

void DailyItem::ReadSwitch() {
  RemoteConfigCtrl* remote = RemoteConfigCtrl::Instance;
  std::optional<WifiCf> record = remote ? remote->ConfigDailyReward() : std::nullopt;
  if (!record) return;  // no record yet: try again when the entry shows next
  _enableDaily = record->on;
  // From here on the entry keeps this answer, so a later remote change does not alter it.
  _hasUpdate = true;
  if (Image* coin = _imgCoin.get()) {
    coin->SetEnabled(!_enableDaily);
    if (GameObject* c = _character.get()) c->SetActive(_enableDaily);
    // The amount belongs to the coin: with the creature shown it would read as
    // coins paid on top, so it goes with the coin image.
    if (transform()->childCount() > 3)
      if (Text* label = transform()->GetChild(3)->gameObject()->GetComponent<Text>()) {
        // The amount label is found by position, as the fourth child, so that order must hold in
        // the layout.
        if (!_enableDaily) label->SetText(std::to_string(_coinReward));
        label->SetEnabled(!_enableDaily);
      }
  }
}

// OnClearReward follows the callback, so this entry ends up claimed whatever look the callback
// gave it, with its button switched off against a second press.
void DailyItem::OnClickReward() {
  if (_evtNext) _evtNext();
  if (SoundManager* s = SoundManager::Instance) s->OnPlaySound(SoundType::Claim);
  OnClearReward();
  PayPrize(_day, _coinReward, _enableDaily);
}

// On day 2 with 100 coins, the switch opens Spider and pays no coins; without it the 100 coins are
// paid. A day outside 0 to 6 pays nothing.
void DailyItem::PayPrize(int day, int coins, bool enableDaily) {
  auto payCoins = [coins] {
    if (GameController* gc = GameController::Instance) gc->OnChangeCoin(coins);
  };
  auto openHero = [](HeroType h) { PlayerPrefs::SetInt(Keys::HeroOpen(h), 1); };
  switch (day) {
    case 0:
    case 3:
    case 5: payCoins(); break;
    case 1:
      if (enableDaily) PlayerPrefs::SetInt(Keys::PetOpen(PetTypes::Axolotl), 1);
      else payCoins();
      break;
    case 2:
      if (enableDaily) openHero(HeroType::Spider);
      else payCoins();
      break;
    case 4:
      if (enableDaily) openHero(HeroType::MasterJi);
      else payCoins();
      break;
    // Opens both heroes whatever the switch says, and pays no coins.
    case 6:
      openHero(HeroType::Superman);
      openHero(HeroType::Kelly);
      break;
    default: break;
  }
}

void DailyItem::OnClearReward() {
  if (UIButton* b = _btnReward.get()) b->SetInteractable(false);
  if (GameObject* f = _objForcus.get()) f->SetActive(false);
  if (GameObject* c = _objClear.get()) c->SetActive(true);
}

void DailyItem::OnActiveReward() {
  if (UIButton* b = _btnReward.get()) b->SetInteractable(true);
  GameObject* f = _objForcus.get();
  if (!f) return;
  f->SetActive(true);
  // Yesterday's "tomorrow" tag, when the panel stayed loaded past midnight.
  if (f->transform()->childCount() > 0) f->transform()->GetChild(0)->gameObject()->SetActive(false);
}

// Shares the focus object with OnActiveReward; its first child, the "tomorrow" tag, tells the two
// looks apart.
void DailyItem::OnNextReward() {
  GameObject* f = _objForcus.get();
  if (!f) return;
  f->SetActive(true);
  if (f->transform()->childCount() > 0) f->transform()->GetChild(0)->gameObject()->SetActive(true);
}

void DailyItem::OnDisableReward() {
  if (UIButton* b = _btnReward.get()) b->SetInteractable(false);
  if (GameObject* f = _objForcus.get()) f->SetActive(false);
  if (GameObject* c = _objClear.get()) c->SetActive(false);
}
