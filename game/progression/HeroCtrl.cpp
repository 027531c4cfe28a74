/*
 * HeroCtrl collects the entries under its container once and turns a tap into an index, dropping
 * taps that were really drags. An open entry is selected and the others are deselected in the same
 * pass, while a locked one runs its own unlock rule. HeroItem keeps its open flag, advert count
 * and the chosen hero in PlayerPrefs, so OnEnable can rebuild its label and lock from storage.
 * Unlocks paid with adverts finish later in a callback, which must cope with the entry being gone.
 */
#include "game/progression/HeroCtrl.h"

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/flow/UIButton.h"
#include "game/player/ServiceCalls.h"
#include "game/progression/CharacterShopCtrl.h"
#include "game/progression/ScrollGrid.h"
#include "game/services/Analytics.h"
#include "game/services/EventCatalogue.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/skeleton/TrackEntry.h"

namespace {
const Color kWhite(1, 1, 1, 1);
const Color kYellow(1, 0.92156863f, 0.015686275f, 1);
const Color kOrange(1, 0.394f, 0, 1);
const Color kTints[] = {Color(0, 1, 0, 1), kYellow, Color(0.14509805f, 0.75686276f, 1, 1), Color(1, 0, 0, 1)};

int Watched(HeroType hero) { return PlayerPrefs::GetInt(Keys::HeroAds(hero), 0); }

void Guide(const std::string& text) {
  if (GameController* gc = GameController::Instance) gc->OnShowAndHideGuide(text);
}
}  // namespace

// ---------------------------------------------------------------- HeroItem

void HeroItem::Reflect(ClassBuilder<HeroItem>& b) {
  b.Field("_skeleton", &HeroItem::_skeleton)
      .Field("_txtPrice", &HeroItem::_txtPrice)
      .Field("_icAds", &HeroItem::_icAds)
      .Field("_objFrame", &HeroItem::_objFrame)
      .Field("_objLock", &HeroItem::_objLock)
      .Field("_typeUnlock", &HeroItem::_typeUnlock)
      .Field("_heroType", &HeroItem::_heroType)
      .Field("_numberUnlock", &HeroItem::_numberUnlock)
      .Field("IsOpen", &HeroItem::IsOpen)
      .Field("_anims", &HeroItem::_anims)
      .Field("_countTime", &HeroItem::_countTime)
      .Field("_timeFree", &HeroItem::_timeFree);
}

void HeroItem::Awake() {
  // A random wait from the start keeps the figures from all playing their flourishes at the same
  // moment.
  _timeFree = Random::Range(kFlourishMin, kFlourishMax);
  if (Text* label = _txtPrice.get()) label->SetFontSize(kLabelSize);
}

void HeroItem::OnEnable() {
  // Entries with a price take their state from storage. A Free entry opens without reading a flag
  // and gets a randomly chosen skin and tint each time it is enabled.
  if (_typeUnlock != UnlockTypes::Free) {
    OnUpdateSkin();
    return;
  }
  IsOpen = true;
  if (GameObject* lock = _objLock.get()) lock->SetActive(false);
  if (Text* label = _txtPrice.get()) {
    label->SetText("SELECT");
    label->SetColor(kWhite);
  }
  SkeletonGraphic* figure = _skeleton.get();
  if (!figure) return;
  std::string skin = "Skin2";
  Color tint = kOrange;
  if (Random::Range(0, 99) <= 30) {
    skin = "Skin1";
    const int s = Random::Range(0, 99);
    // The roll is cut into bands of 25: 10 picks tint 0, 60 picks tint 2 and anything from 75 up
    // picks tint 3.
    tint = kTints[s < 25 ? 0 : s < 50 ? 1 : s < 75 ? 2 : 3];
  }
  HeroLook::Dress(figure, skin, tint);
}

void HeroItem::OnUpdateSkin() {
  // The stored flag is the authority here; IsOpen is only a copy of it, refreshed each time this
  // runs.
  IsOpen = PlayerPrefs::GetInt(Keys::HeroOpen(_heroType), 0) != 0;
  if (GameObject* lock = _objLock.get()) lock->SetActive(!IsOpen);
  Text* label = _txtPrice.get();
  if (!label) return;
  label->SetColor(kWhite);
  if (IsOpen) {
    label->SetText("SELECT");
    return;
  }
  const std::string number = std::to_string(_numberUnlock);
  auto showAds = [this] {
    if (GameObject* ic = _icAds.get()) ic->SetActive(true);
  };
  switch (_typeUnlock) {
    case UnlockTypes::Coin: label->SetText(number + " <sprite=3>"); break;
    case UnlockTypes::Ads:
      label->SetText(std::to_string(Watched(_heroType)) + " / " + number);
      showAds();
      break;
    case UnlockTypes::Spin: label->SetText("抽奖获得"); break;
    case UnlockTypes::Daily_Reward: label->SetText("奖励获得"); break;
    case UnlockTypes::Level:
      // A level hero has two stages: below the required level the label names that level, and from
      // it on the label asks for one rewarded advert.
      if (ServiceCalls::Level() < _numberUnlock) {
        label->SetText("解锁于 lv." + number);
      } else {
        label->SetText(std::to_string(Watched(_heroType)) + " / 1");
        showAds();
      }
      break;
    default: break;
  }
}

void HeroItem::Update() {
  _countTime += Time::deltaTime();
  if (_countTime < _timeFree) return;
  // The timer restarts before the checks below, so an entry without a figure or animations just
  // waits another interval instead of retrying every frame.
  _countTime = 0;
  _timeFree = Random::Range(kFlourishMin, kFlourishMax);
  SkeletonGraphic* figure = _skeleton.get();
  AnimationState* state = figure ? figure->animationState() : nullptr;
  if (!state || _anims.empty()) return;
  // The upper bound is the last valid index, and the empty list has already been turned away
  // above, so it cannot become -1.
  const std::string& anim = _anims[Random::Range(0, static_cast<int>(_anims.size()) - 1)];
  std::shared_ptr<TrackEntry> entry = state->SetAnimation(0, anim, false);
  if (!entry) return;
  Ref<SkeletonGraphic> view(figure);
  // The flourish plays once, so its completion has to start the looping idle again. The listener
  // holds a Ref because the figure may be gone by then.
  entry->AddCompleteListener(
      [view](TrackEntry&) {
        if (SkeletonGraphic* f = view.get())
          if (AnimationState* s = f->animationState()) s->SetAnimation(0, "Idle1", true);
      },
      figure);
}

void HeroItem::OnPointerDown(const PointerEventData& e) { ScrollGrid::ForwardDown(this, e); }
// The last argument tells ScrollGrid the phase of the drag: -1 begins it, 0 continues it and 1
// ends it.
void HeroItem::OnBeginDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, -1); }
void HeroItem::OnDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, 0); }
void HeroItem::OnEndDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, 1); }

void HeroItem::OnSelectHero(bool isSelect) {
  // HeroCtrl calls this on each entry in the list, so locked ones must ignore it; otherwise their
  // price label would be overwritten with SELECT.
  if (!IsOpen) return;
  if (GameObject* frame = _objFrame.get()) frame->SetActive(isSelect);
  Text* label = _txtPrice.get();
  if (!isSelect) {
    if (label) {
      label->SetText("SELECT");
      label->SetColor(kWhite);
    }
    return;
  }
  // The hero's number is stored, and HeroCtrl::Start reads it back as a child index, so the two
  // numberings have to agree.
  PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, static_cast<int>(_heroType));
  if (label) {
    label->SetText("SELECTED");
    label->SetColor(kYellow);
  }
  const std::string name = ToString(_heroType);
  Analytics::LogEvent(EventCatalogue::HERO_SELECTED, {AnalyticsParameter(EventCatalogue::P_HERO, name)});
  Analytics::TrackEvent(AttributionKey::HeroSelected, {{"type", name}});
}

void HeroItem::OnOpenHero() {
  GameController* gc = GameController::Instance;
  Ref<HeroItem> self(this);
  // The hero is copied out so that the advert callbacks can still write its stored keys after the
  // entry itself is gone.
  const HeroType hero = _heroType;
  switch (_typeUnlock) {
    case UnlockTypes::Coin:
      if (!gc) return;
      // Coins are compared with the price before anything changes: with 300 coins and a price of
      // 500 the player gets only the message, and with exactly 500 the hero opens.
      if (gc->CurrentCoin() < _numberUnlock) {
        gc->OnShowAndHideGuide("Not Enough Coin <sprite=3>");
        return;
      }
      OnUnlockHero();
      gc->OnChangeCoin(-_numberUnlock);
      break;
    case UnlockTypes::Ads:
      ServiceCalls::ShowReward(
          [self, hero] {
            // The count is stored before the entry is looked up, so a watched advert is kept even
            // if the panel has gone. With a price of 3, a stored 2 becomes 3 and the hero opens.
            const int count = Watched(hero) + 1;
            PlayerPrefs::SetInt(Keys::HeroAds(hero), count);
            HeroItem* item = self.get();
            if (!item) return;
            if (Text* label = item->_txtPrice.get())
              label->SetText(std::to_string(count) + " / " + std::to_string(item->_numberUnlock));
            if (count >= item->_numberUnlock) {
              item->OnUnlockHero();
              if (GameObject* ic = item->_icAds.get()) ic->SetActive(false);
            }
          },
          RewardType::Unlock_Hero);
      break;
    case UnlockTypes::Spin:
      if (gc) gc->OnDirectToSpin();
      break;
    case UnlockTypes::Daily_Reward:
      if (gc) gc->OnDirectToReward();
      break;
    case UnlockTypes::Level:
      if (ServiceCalls::Level() >= _numberUnlock) {
        ServiceCalls::ShowReward(
            [self, hero] {
              if (HeroItem* item = self.get()) {
                item->OnUnlockHero();
                if (GameObject* ic = item->_icAds.get()) ic->SetActive(false);
              } else {
                // With no entry left to update, writing the flag is enough: OnUpdateSkin reads it
                // the next time an entry for this hero is enabled.
                PlayerPrefs::SetInt(Keys::HeroOpen(hero), 1);
              }
            },
            RewardType::Unlock_Hero);
      } else {
        Guide("解锁于关卡 " + std::to_string(_numberUnlock));
      }
      break;
    default: break;
  }
}

// Opening does not select the hero. It only sets IsOpen and the stored flag, and the next tap then
// takes the selection path in HeroCtrl::OnClickHero.
void HeroItem::OnUnlockHero() {
  IsOpen = true;
  if (GameObject* lock = _objLock.get()) lock->SetActive(false);
  PlayerPrefs::SetInt(Keys::HeroOpen(_heroType), 1);
  if (Text* label = _txtPrice.get()) {
    label->SetText("SELECT");
    label->SetColor(kWhite);
  }
  Analytics::LogEvent(EventCatalogue::UNLOCK_HERO,
                      {AnalyticsParameter(EventCatalogue::P_HERO, ToString(_heroType))});
}

// ---------------------------------------------------------------- HeroCtrl

void HeroCtrl::Reflect(ClassBuilder<HeroCtrl>& b) {
  b.Field("_heroContainer", &HeroCtrl::_heroContainer)
      .Field("_panel", &HeroCtrl::_panel)
      .Operation("OnClickHero", &HeroCtrl::OnClickHero)
      .Operation("OnBackToMenu", &HeroCtrl::OnBackToMenu);
}

void HeroCtrl::Start() {
  // A second run would add every child again and attach a second listener to each button.
  if (_built) return;
  _built = true;
  Ref<HeroCtrl> self(this);
  if (Transform* container = _heroContainer.get()) {
    for (int i = 0; i < container->childCount(); ++i) {
      GameObject* child = container->GetChild(i)->gameObject();
      // A child without a HeroItem still takes a slot, which keeps list index and child index
      // equal; OnClickHero skips such empty slots.
      _listHero.emplace_back(child->GetComponent<HeroItem>());
      if (UIButton* button = child->GetComponent<UIButton>())
        button->onClick().AddListener([self, i, child = Ref<GameObject>(child)] {
          HeroCtrl* ctrl = self.get();
          GameObject* entry = child.get();
          if (ctrl && !(entry && ScrollGrid::WasDragAbove(entry->transform()))) ctrl->OnClickHero(i);
        });
    }
  }
  // Replaying a tap puts the frame and the SELECTED label on the stored hero if its entry is open.
  // It also writes the choice and sends the selection events again.
  OnClickHero(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0));
}

void HeroCtrl::PageBanner(bool pageShown, const GameObject* panel) {
  // Moving between pages of an open panel leaves the banner hidden, because the panel is still
  // active when the old page closes. A null panel counts as closed.
  if (pageShown) ServiceCalls::SetBanner(false);
  else if (!panel || !panel->activeInHierarchy()) ServiceCalls::SetBanner(true);
}

void HeroCtrl::OnEnable() { PageBanner(true, _panel ? _panel.get() : gameObject()); }

void HeroCtrl::OnDisable() { PageBanner(false, _panel ? _panel.get() : gameObject()); }

void HeroCtrl::OnClickHero(int n) {
  // A stored number from an older catalogue may name no entry.
  if (n < 0 || n >= static_cast<int>(_listHero.size())) return;
  HeroItem* entry = _listHero[n].get();
  if (!entry) return;
  if (!entry->IsOpen) {
    entry->OnOpenHero();
    return;
  }
  for (int i = 0; i < static_cast<int>(_listHero.size()); ++i)
    if (HeroItem* item = _listHero[i].get()) item->OnSelectHero(i == n);
}

void HeroCtrl::OnBackToMenu() {
  GameController* gc = GameController::Instance;
  // The callback captures the panel, not this controller, since the panel may be a different
  // object and is all that closing needs.
  Ref<GameObject> panel(_panel ? _panel.get() : gameObject());
  if (!gc) {
    if (GameObject* p = panel.get()) p->SetActive(false);
    return;
  }
  gc->OnShowLoading([panel] {
    if (GameObject* p = panel.get()) p->SetActive(false);
  });
}
