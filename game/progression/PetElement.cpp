/*
 * Draws one pet card from stored data: a status text, a matching colour and a lock. Enabling the
 * card reads the selected pet itself, while PetCtrl passes in its own value after a change. The
 * highlight of a chosen card is separate and touches only the outline.
 */
#include "game/progression/PetElement.h"

#include <string>

#include "game/flow/Const.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"

void PetElement::Reflect(ClassBuilder<PetElement>& b) {
  b.Field("Pet", &PetElement::Pet)
      .Field("Unlock", &PetElement::Unlock)
      .Field("NumberUnlock", &PetElement::NumberUnlock)
      .Field("_txtStatus", &PetElement::_txtStatus)
      .Field("_imgStatus", &PetElement::_imgStatus)
      .Field("_goLock", &PetElement::_goLock);
}

void PetElement::OnEnable() {
  Refresh(static_cast<PetTypes>(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0)));
}

bool PetElement::IsOpen() const {
  // A Free pet counts as open even when no flag was ever stored for it.
  if (Unlock == UnlockTypes::Free) return true;
  return PlayerPrefs::GetInt(Keys::PetOpen(static_cast<int>(Pet)), 0) != 0;
}

void PetElement::Refresh(PetTypes selected) {
  const bool open = IsOpen();
  std::string status;
  // The grey tone and the empty text remain for a locked card whose unlock kind has no branch
  // below.
  Color tone = Color::RGB8(0x8D, 0x99, 0xAE);
  // The open cases come first, so a price or advert count appears only on locked cards.
  if (open && Pet == selected) {
    status = "使用中";
    tone = Color::RGB8(0x2E, 0xB8, 0x6E);
  } else if (open) {
    status = "已拥有";
    tone = Color::RGB8(0x4A, 0x90, 0xE2);
  } else if (Unlock == UnlockTypes::Coin) {
    status = std::to_string(NumberUnlock) + " <sprite=3>";
    tone = Color::RGB8(0xF2, 0xA5, 0x1A);
  } else if (Unlock == UnlockTypes::Ads) {
    const int watched =
        PlayerPrefs::GetInt(Keys::PetWatchAds(static_cast<int>(Pet)), 0);
    status = std::to_string(watched) + " / " + std::to_string(NumberUnlock) + " <sprite=4>";
    tone = Color::RGB8(0xE8, 0x4A, 0x5F);
  } else if (Unlock == UnlockTypes::Spin) {
    status = "抽奖获得";
    tone = Color::RGB8(0x9B, 0x59, 0xD0);
  } else if (Unlock == UnlockTypes::Daily_Reward) {
    status = "每日奖励";
    tone = Color::RGB8(0x2E, 0xC4, 0xB6);
  }
  if (Text* t = _txtStatus.get()) t->SetText(status);
  if (Image* i = _imgStatus.get()) i->SetColor(tone);
  if (GameObject* lock = _goLock.get()) lock->SetActive(!open);
}

void PetElement::SetChosen(bool chosen) {
  Image* card = GetComponent<Image>();
  if (!card) return;
  // The original outline is saved only once, before the first change. Saving on each call would
  // record the highlight as the original, and unchoosing the card would leave it at width 14.
  if (!_edgeKept) {
    _edge = card->outlineColor();
    _edgeWidth = card->outlineWidth();
    _edgeKept = true;
  }
  card->SetOutlineColor(chosen ? Color::RGB8(0xFF, 0xB6, 0x27) : _edge);
  card->SetOutlineWidth(chosen ? 14.0f : _edgeWidth);
}
