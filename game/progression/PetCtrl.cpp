/*
 * A chosen card and a selected pet are different things here: OnPetSelected only marks a card and
 * dresses the button for it, while OnSelectPet acts on that card when the button is pressed.
 * _element and _hasOpen carry the choice from one to the other, so they must change together.
 * Pressing the button selects an open pet, or starts the unlock of a locked one, after which
 * another press is needed to select it. The selected pet, open flags and advert counts live in
 * PlayerPrefs, and RefreshCards redraws the cards after a change.
 */
#include "game/progression/PetCtrl.h"

#include <string>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

void PetCtrl::Reflect(ClassBuilder<PetCtrl>& b) {
  b.Field("_btnSelect", &PetCtrl::_btnSelect)
      .Field("_txtSelect", &PetCtrl::_txtSelect)
      .Field("_sprSelected", &PetCtrl::_sprSelected)
      .Field("_sprCanSelect", &PetCtrl::_sprCanSelect)
      .Field("_sprOpenCoin", &PetCtrl::_sprOpenCoin)
      .Field("_sprOpenAds", &PetCtrl::_sprOpenAds)
      .Field("_icAds", &PetCtrl::_icAds)
      .Operation("OnPetSelected", &PetCtrl::OnPetSelected)
      .Operation("OnBackToMenu", &PetCtrl::OnBackToMenu)
      .Operation("OnUpdatePet", &PetCtrl::OnUpdatePet);
}

void PetCtrl::Start() {
  _petSelected = static_cast<PetTypes>(PlayerPrefs::GetInt(Const::KEY_PET_SELECTED, 0));
  // The listener holds a Ref, so a press that arrives after the panel has gone is ignored.
  Ref<PetCtrl> self = this;
  if (UIButton* b = _btnSelect.get())
    b->onClick().AddListener([self] {
      if (PetCtrl* me = self.get()) me->OnSelectPet();
    });
}

void PetCtrl::OnEnable() {
  // The banner is shown while this panel is enabled and hidden when it closes, the reverse of the
  // hero panel.
  if (AdsManager* ads = AdsManager::Instance) ads->OnShowBanner();
}

void PetCtrl::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance) ads->OnHideBanner();
}

void PetCtrl::OnPetSelected(GameObject* entry) {
  PetElement* element = entry ? entry->GetComponent<PetElement>() : nullptr;
  if (!element) return;
  // The old card loses its highlight before the new one gets it, so choosing the same card twice
  // still ends with it highlighted.
  if (PetElement* before = _element.get()) before->SetChosen(false);
  _element = element;
  element->SetChosen(true);
  // OnSelectPet trusts this copy instead of asking the card again, so every unlock that happens
  // while the card is chosen must set it too.
  _hasOpen = element->IsOpen();

  if (_hasOpen) {
    // An open pet that is already in use reads SELECTED; any other open pet reads SELECT.
    const bool selected = element->Pet == _petSelected;
    Face(selected ? _sprSelected : _sprCanSelect, selected ? "SELECTED" : "SELECT");
    if (GameObject* ic = _icAds.get()) ic->SetActive(false);
    return;
  }
  switch (element->Unlock) {
    case UnlockTypes::Coin:
      Face(_sprOpenCoin, std::to_string(element->NumberUnlock) + " <sprite=3>");
      if (GameObject* ic = _icAds.get()) ic->SetActive(false);
      break;
    case UnlockTypes::Ads: {
      // With one advert watched out of 3 the button reads "1 / 3", the same count the reward
      // callback later updates.
      const int watched = PlayerPrefs::GetInt(Keys::PetWatchAds(element->Pet), 0);
      Face(_sprOpenAds, std::to_string(watched) + " / " + std::to_string(element->NumberUnlock));
      if (GameObject* ic = _icAds.get()) ic->SetActive(true);
      break;
    }
    case UnlockTypes::Spin:
      Face(_sprOpenAds, "抽奖获得");
      if (GameObject* ic = _icAds.get()) ic->SetActive(false);
      break;
    default: break;
  }
}

void PetCtrl::OnSelectPet() {
  PetElement* element = _element.get();
  // Until a card is chosen the button does nothing.
  if (!element) return;
  const PetTypes pet = element->Pet;
  const std::string name = ToString(pet);

  if (_hasOpen) {
    Face(_sprSelected, "SELECTED");
    // The member and the stored value are written together, and before RefreshCards, which marks
    // the card in use from the member.
    _petSelected = pet;
    PlayerPrefs::SetInt(Const::KEY_PET_SELECTED, static_cast<int>(pet));
    Analytics::LogEvent(EventCatalogue::SELECT_PET, {{"pet", name}});
    Analytics::TrackEvent(AttributionKey::PetSelected, {{"type", name}});
    RefreshCards();
    return;
  }

  switch (element->Unlock) {
    case UnlockTypes::Coin: {
      GameController* gc = GameController::Instance;
      if (!gc) return;
      // Nothing is charged or opened unless the balance covers the whole price; a balance equal to
      // it is enough.
      if (gc->CurrentCoin() < element->NumberUnlock) {
        gc->OnShowAndHideGuide("Not Enough Coin <sprite=4>");
        return;
      }
      gc->OnChangeCoin(-element->NumberUnlock);
      Face(_sprCanSelect, "SELECT");
      _hasOpen = true;
      PlayerPrefs::SetInt(Keys::PetOpen(pet), 1);
      Analytics::LogEvent(EventCatalogue::UNLOCK_PET, {{"pet", name}});
      RefreshCards();
      break;
    }
    case UnlockTypes::Ads: {
      AdsManager* ads = AdsManager::Instance;
      if (!ads) return;
      Ref<PetCtrl> self = this;
      // The callback keeps the card that was chosen when the advert started, since _element may
      // point to another card by the time the reward arrives.
      Ref<PetElement> chosen = element;
      ads->OnShowReward(
          [self, chosen] {
            PetCtrl* me = self.get();
            PetElement* e = chosen.get();
            if (!me || !e) return;
            const int count = PlayerPrefs::GetInt(Keys::PetWatchAds(e->Pet), 0) + 1;
            PlayerPrefs::SetInt(Keys::PetWatchAds(e->Pet), count);
            // The panel may show another card by now: only the chosen one's
            // button changes.
            const bool shown = me->_element.get() == e;
            // With a price of 3, a stored 1 becomes 2 and the label reads "2 / 3"; the next advert
            // makes it 3 and takes the branch that opens the pet.
            if (count < e->NumberUnlock) {
              if (shown && me->_txtSelect)
                me->_txtSelect->SetText(std::to_string(count) + " / " + std::to_string(e->NumberUnlock));
            } else {
              if (shown) {
                me->_hasOpen = true;
                me->Face(me->_sprCanSelect, "SELECT");
                if (GameObject* ic = me->_icAds.get()) ic->SetActive(false);
              }
              // The open flag is stored whether or not the card is still shown. Only the button
              // and _hasOpen depend on that, because they describe the card now on display.
              PlayerPrefs::SetInt(Keys::PetOpen(e->Pet), 1);
              Analytics::LogEvent(EventCatalogue::UNLOCK_PET, {{"pet", ToString(e->Pet)}});
            }
            me->RefreshCards();
          },
          RewardType::Unlock_Pet);
      break;
    }
    case UnlockTypes::Spin:
      if (GameController* gc = GameController::Instance) gc->OnDirectToSpin();
      break;
    default: break;
  }
}

void PetCtrl::OnBackToMenu() {
  GameController* gc = GameController::Instance;
  Ref<GameObject> panel = gameObject();
  // Closing is wrapped once so that it can run from the loading curtain, or at once when there is
  // no GameController.
  auto close = [panel] {
    if (GameObject* p = panel.get()) p->SetActive(false);
  };
  if (gc) gc->OnShowLoading(close);
  else close();
}

void PetCtrl::Face(const Ref<Image>& face, const std::string& label) {
  if (UIButton* b = _btnSelect.get()) {
    Image* mine = b->GetComponent<Image>();
    // Only colours, gradient and outline are taken from the template, and only if both images
    // exist. The label is set regardless.
    if (const Image* f = face.get(); mine && f) {
      mine->SetColor(f->color());
      mine->SetUseGradient(f->useGradient());
      mine->SetGradientTop(f->gradientTop());
      mine->SetGradientBottom(f->gradientBottom());
      mine->SetOutlineColor(f->outlineColor());
    }
  }
  if (Text* t = _txtSelect.get()) t->SetText(label);
}

void PetCtrl::RefreshCards() {
  for (PetElement* card : gameObject()->GetComponentsInChildren<PetElement>(true)) card->Refresh(_petSelected);
}
