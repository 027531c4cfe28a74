/*
 * Builds a grid of slots from the hero catalogue, filters it by tab, previews the touched hero and
 * takes payment for locked ones. A tab click refills the slots in OnQuerySkin and then clicks slot
 * 0, whose stored callback leads back to OnClickSkin; that call records _cacheSkin and _cacheID.
 * The unlock button works from this pair, and a finished payment reaches OnOpenHero while the shop
 * is alive. Open flags, advert counts and the selected hero are kept in PlayerPrefs, which slots
 * and shop read again at each redraw. Start has to build the slots before a tab can fill them.
 */
#include "game/progression/CharacterShopCtrl.h"

#include <memory>

#include "game/flow/Const.h"
#include "game/flow/GameController.h"
#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/progression/HeroCtrl.h"
#include "game/progression/ScrollGrid.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/tween.h"

namespace {
// Open and selected share this label because touching an open hero also selects it.
constexpr const char* kSelected = "已选择";

// Fills the pattern in one pass, so braces inside a or b are copied and never expanded again. With
// "2" and "5", "{0}/{1} <sprite=4>" becomes "2/5 <sprite=4>". After a match, i += 2 and the loop's
// own step together skip the three characters of the mark.
std::string Format(const std::string& pattern, const std::string& a, const std::string& b = {}) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += a;
      i += 2;
    } else if (pattern.compare(i, 3, "{1}") == 0) {
      out += b;
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// Adverts watched so far for this hero; a hero with no stored count reads as 0.
int ShopWatched(HeroType hero) { return PlayerPrefs::GetInt(Keys::HeroAds(hero), 0); }
int PlayerLevel() { return ServiceCalls::Level(); }

const GameObject* ShopPanel(const Transform* page) {
  const Transform* parent = page->parent();
  return parent ? parent->gameObject() : nullptr;
}

void ShopPlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(type);
}
}  // namespace

// ---------------------------------------------------------------- shared look

std::string HeroLook::ShopSkin(HeroType hero) { return "Skin" + std::to_string(static_cast<int>(hero) + 2); }

Color HeroLook::ShopTint(HeroType hero) {
  return hero == HeroType::Default ? Color(1.0f, 0.394f, 0.0f, 1.0f) : Color::White();
}

// The skin name is stored on the figure even when it has no skeleton yet. A live skeleton takes
// the skin first and the setup pose second, so the pose is built from the new skin's parts, and
// the world transforms are worked out last from that pose.
void HeroLook::Dress(SkeletonGraphic* figure, const std::string& skin, Color tint) {
  if (!figure) return;
  figure->SetInitialSkinName(skin);
  figure->SetColor(tint);
  if (Skeleton* s = figure->skeleton()) {
    s->SetSkin(skin);
    s->SetToSetupPose();
    s->UpdateWorldTransform();
  }
  figure->Refresh();
}

void HeroLook::Wear(SkeletonGraphic* figure, HeroType hero) { Dress(figure, ShopSkin(hero), ShopTint(hero)); }

bool HeroLook::IsOpen(HeroType hero) {
  return hero == HeroType::Default || PlayerPrefs::GetInt(Keys::HeroOpen(hero), 0) != 0;
}

void BGSprite::Reflect(ClassBuilder<BGSprite>& b) { b.Field("Top", &BGSprite::Top).Field("Bottom", &BGSprite::Bottom); }

void BGItem::Reflect(ClassBuilder<BGItem>& b) { b.Field("Types", &BGItem::Types).Field("BG", &BGItem::BG); }

// ---------------------------------------------------------------- ItemSkin

void ItemSkin::Reflect(ClassBuilder<ItemSkin>& b) {
  b.Field("_boderLight", &ItemSkin::_boderLight)
      .Field("_maskLock", &ItemSkin::_maskLock)
      .Field("_skelHero", &ItemSkin::_skelHero)
      .Field("_imgBG", &ItemSkin::_imgBG)
      .Field("_allBG", &ItemSkin::_allBG)
      .Field("_txtTag", &ItemSkin::_txtTag)
      .Field("_mySkin", &ItemSkin::_mySkin)
      .Field("_myID", &ItemSkin::_myID)
      .Operation("OnClickSkin", &ItemSkin::OnClickSkin)
      .Operation("OnUnlock", &ItemSkin::OnUnlock);
}

void ItemSkin::Awake() {
  // Copies of the template wire their own button, so every copy calls itself.
  if (UIButton* button = gameObject()->GetComponent<UIButton>()) {
    // The listener holds a Ref and checks it on every click, so a click after the slot is gone
    // does nothing.
    Ref<ItemSkin> self(this);
    button->onClick().AddListener([self] {
      ItemSkin* slot = self.get();
      // A press that the grid counted as a drag must not also select the hero under the finger.
      if (slot && !ScrollGrid::WasDragAbove(slot)) slot->OnClickSkin();
    });
  }
}

void ItemSkin::OnPointerDown(const PointerEventData& e) { ScrollGrid::ForwardDown(this, e); }
// The last argument gives the phase of the drag: -1 for the start, 0 for a move, 1 for the end.
void ItemSkin::OnBeginDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, -1); }
void ItemSkin::OnDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, 0); }
void ItemSkin::OnEndDrag(const PointerEventData& e) { ScrollGrid::ForwardDrag(this, e, 1); }

// Until OnSetSkin has run, _mySkin is only its default value, so _hasSkin keeps the slot from
// reporting a hero it was never given.
void ItemSkin::OnClickSkin() {
  if (_evtSelect && _hasSkin) _evtSelect(_mySkin, _myID);
}

// The id is the slot's place in the grid, not a property of the hero: it stays the same when a tab
// change puts another hero in the slot.
void ItemSkin::OnSetID(SelectEvent evt, int id) {
  _evtSelect = std::move(evt);
  _myID = id;
}

void ItemSkin::OnSelect(bool isSelect) {
  if (GameObject* light = _boderLight.get()) light->SetActive(isSelect);
}

// Safe to call with the slot's own mySkin(), as OnClickBuyAds does to redraw the tag after an
// advert. Lock mask and tag are worked out from the stored flags on each call, so a reused slot
// carries nothing over from its last hero there.
void ItemSkin::OnSetSkin(const SkinCharacter& skin) {
  _mySkin = skin;
  _hasSkin = true;
  HeroLook::Wear(_skelHero.get(), skin.TypeHero);
  if (GameObject* mask = _maskLock.get()) mask->SetActive(!HeroLook::IsOpen(skin.TypeHero));
  if (Image* bg = _imgBG.get()) {
    for (const BGItem& item : _allBG) {
      // The first entry for the kind wins. With no matching entry the slot keeps the gradient it
      // had before.
      if (item.Types != skin.TypeOpen) continue;
      bg->SetUseGradient(true);
      bg->SetGradientTop(item.BG.Top);
      bg->SetGradientBottom(item.BG.Bottom);
      break;
    }
  }
  UpdateTag();
}

// UpdateTag reads the stored open flag, so that flag must be written before this call, as
// OnOpenHero does; otherwise the mask would go but the price would stay.
void ItemSkin::OnUnlock() {
  if (GameObject* mask = _maskLock.get()) mask->SetActive(false);
  UpdateTag();
}

// Answers from the mask on show, not from the stored flag, and gives false for a slot without a
// mask.
bool ItemSkin::locked() const {
  const GameObject* mask = _maskLock.get();
  return mask && mask->activeSelf();
}

bool ItemSkin::highlighted() const {
  const GameObject* light = _boderLight.get();
  return light && light->activeSelf();
}

std::string ItemSkin::tagText() const { return _txtTag ? _txtTag->text() : std::string(); }

void ItemSkin::UpdateTag() {
  Text* tag = _txtTag.get();
  if (!tag) return;
  // Tested before the kind, so an open hero shows the tick however it was unlocked.
  if (HeroLook::IsOpen(_mySkin.TypeHero)) {
    tag->SetText("<color=#7CFC9A>✔</color>");
    return;
  }
  const std::string price = std::to_string(_mySkin.Price);
  switch (_mySkin.TypeOpen) {
    case UnlockTypes::Coin: tag->SetText(price + "<sprite=3>"); break;
    // Progress against the price: 2 adverts watched out of 5 reads "2/5" before the sprite.
    case UnlockTypes::Ads: tag->SetText(std::to_string(ShopWatched(_mySkin.TypeHero)) + "/" + price + "<sprite=4>"); break;
    case UnlockTypes::Level: tag->SetText("Lv." + price); break;
    case UnlockTypes::Spin: tag->SetText("抽奖"); break;
    case UnlockTypes::Daily_Reward: tag->SetText("奖励"); break;
    // Slots are reused across tabs, so a kind without a tag has to clear the text the last hero
    // left.
    default: tag->SetText(""); break;
  }
}

// ---------------------------------------------------------------- CharacterShopCtrl

void CharacterShopCtrl::Reflect(ClassBuilder<CharacterShopCtrl>& b) {
  b.Field("_config", &CharacterShopCtrl::_config)
      .Field("_prfSkin", &CharacterShopCtrl::_prfSkin)
      .Field("_btnQuerySkin", &CharacterShopCtrl::_btnQuerySkin)
      .Field("_mainSkin", &CharacterShopCtrl::_mainSkin)
      .Field("_txtPrice", &CharacterShopCtrl::_txtPrice)
      .Field("_btnUnlock", &CharacterShopCtrl::_btnUnlock)
      .Field("_fxFirework", &CharacterShopCtrl::_fxFirework)
      .Field("_txtName", &CharacterShopCtrl::_txtName)
      .Field("_tabOn", &CharacterShopCtrl::_tabOn)
      .Field("_tabOff", &CharacterShopCtrl::_tabOff)
      .Field("_cacheID", &CharacterShopCtrl::_cacheID)
      .Operation("OnClickQuerySkin", &CharacterShopCtrl::OnClickQuerySkin)
      .Operation("OnClickUnlock", &CharacterShopCtrl::OnClickUnlock);
}

void CharacterShopCtrl::Start() {
  // A second run would add every listener and every slot again, making one click act twice.
  if (_built) return;
  _built = true;
  Ref<CharacterShopCtrl> self(this);
  if (UIButton* unlock = _btnUnlock.get())
    unlock->onClick().AddListener([self] {
      if (CharacterShopCtrl* shop = self.get()) shop->OnClickUnlock();
    });

  ItemSkin* templ = _prfSkin.get();
  if (_config && templ) {
    Transform* grid = templ->transform()->parent();
    const int rows = static_cast<int>(_config->TotalSkins.size());
    // A tab lists some or all of the catalogue rows, so one slot per row is enough for the fullest
    // tab. The slots are made once here and only refilled later.
    for (int i = 0; i < rows; ++i) {
      GameObject* copy = Instantiate(templ->gameObject(), grid);
      ItemSkin* slot = copy ? copy->GetComponent<ItemSkin>() : nullptr;
      if (!slot) continue;
      copy->SetName("Slot" + std::to_string(i));
      slot->OnSetID(
          [self](const SkinCharacter& skin, int id) {
            if (CharacterShopCtrl* shop = self.get()) shop->OnClickSkin(skin, id);
          },
          i);
      _listSkin.emplace_back(slot);
      // Slots stay hidden until OnQuerySkin has a hero for them.
      copy->SetActive(false);
    }
    // The template only lends its look to the copies.
    templ->gameObject()->SetActive(false);
  }
  for (size_t k = 0; k < _btnQuerySkin.size(); ++k) {
    if (UIButton* tab = _btnQuerySkin[k].get()) {
      // The button's place in the list is the tab number that OnClickQuerySkin switches on, so
      // reordering _btnQuerySkin changes which kind a button shows.
      const int n = static_cast<int>(k);
      tab->onClick().AddListener([self, n] {
        if (CharacterShopCtrl* shop = self.get()) shop->OnClickQuerySkin(n);
      });
    }
  }
  // Comes last because it fills the slots just made and previews the first one; the shop therefore
  // starts on the coin tab.
  OnClickQuerySkin(0);
}

// The shop is one page of the heroes panel, its parent.
void CharacterShopCtrl::OnEnable() { HeroCtrl::PageBanner(true, ShopPanel(transform())); }

void CharacterShopCtrl::OnDisable() { HeroCtrl::PageBanner(false, ShopPanel(transform())); }

// A number outside 0 to 3 still restyles the tabs and changes _tab, but leaves the slots as they
// were.
void CharacterShopCtrl::OnClickQuerySkin(int n) {
  StyleTabs(n);
  switch (n) {
    case 0: OnQuerySkin(UnlockTypes::Coin); break;
    case 1: OnQuerySkin(UnlockTypes::Ads); break;
    case 2: OnQuerySkin(UnlockTypes::Level); break;
    case 3: OnQuerySkin(UnlockTypes::Other); break;
    default: break;
  }
}

void CharacterShopCtrl::StyleTabs(int n) {
  _tab = n;
  for (size_t k = 0; k < _btnQuerySkin.size(); ++k) {
    UIButton* tab = _btnQuerySkin[k].get();
    if (!tab) continue;
    const bool on = static_cast<int>(k) == n;
    if (Image* img = tab->gameObject()->GetComponent<Image>()) img->SetColor(on ? _tabOn : _tabOff);
    // The first child is the tab's icon: full strength on the chosen tab,
    // faded on the others.
    Transform* t = tab->transform();
    if (t->childCount() > 0)
      if (Image* icon = t->GetChild(0)->gameObject()->GetComponent<Image>())
        icon->SetColor(Color(1, 1, 1, on ? 1.0f : kTabIconFaded));
    // Its label reads dark on the chosen tab's light ground.
    for (Text* label : tab->gameObject()->GetComponentsInChildren<Text>(true))
      label->SetColor(on ? Color(0.17f, 0.18f, 0.26f, 1) : Color::White());
    // The button's own press and hover feedback springs back to this scale.
    const float scale = on ? kTabChosenScale : 1.0f;
    tab->vec3Default = Vector3(scale, scale, 1);
    // Ends a scale still running from an earlier tab change, so two tweens don't pull the tab to
    // different sizes.
    Tweens::Kill(t);
    Tweens::Scale(t, Vector3(scale, scale, 1), kTabScaleSeconds);
  }
}

// Packs the matching rows into the first slots in catalogue order: with 10 slots and 4 coin
// heroes, slots 0 to 3 are filled and 4 to 9 hidden. The closing click on slot 0 means a tab
// change also moves the preview and, when that hero is open, the stored selection.
void CharacterShopCtrl::OnQuerySkin(UnlockTypes type) {
  // Points into the catalogue instead of copying it; the pointers are used only within this call,
  // and each slot stores its own copy of the row.
  std::vector<const SkinCharacter*> rows;
  if (_config) {
    for (const SkinCharacter& row : _config->TotalSkins) {
      const UnlockTypes k = row.TypeOpen;
      // The last tab gathers three kinds; every other tab matches exactly one.
      const bool listed = type == UnlockTypes::Other
                              ? (k == UnlockTypes::Premium || k == UnlockTypes::Spin || k == UnlockTypes::Daily_Reward)
                              : k == type;
      if (listed) rows.push_back(&row);
    }
  }
  for (size_t i = 0; i < _listSkin.size(); ++i) {
    ItemSkin* slot = _listSkin[i].get();
    if (!slot) continue;
    const bool shown = i < rows.size();
    slot->gameObject()->SetActive(shown);
    if (shown) slot->OnSetSkin(*rows[i]);
  }
  // A new tab starts at its first row.
  if (ItemSkin* templ = _prfSkin.get())
    if (Transform* grid = templ->transform()->parent())
      if (ScrollGrid* scroll = grid->gameObject()->GetComponentInParent<ScrollGrid>()) scroll->ScrollToTop();
  // An empty tab leaves the preview on whatever slot 0 held last.
  if (!_listSkin.empty())
    if (ItemSkin* first = _listSkin[0].get()) first->OnClickSkin();
}

std::string CharacterShopCtrl::PriceLabel(const SkinCharacter& skin, int level, const std::string& current) {
  if (HeroLook::IsOpen(skin.TypeHero)) return kSelected;
  const std::string price = std::to_string(skin.Price);
  switch (skin.TypeOpen) {
    case UnlockTypes::Coin: return Format("{0}<sprite=3>", price);
    case UnlockTypes::Ads: return Format("{0}/{1} <sprite=4>", std::to_string(ShopWatched(skin.TypeHero)), price);
    case UnlockTypes::Spin: return "抽奖获得";
    case UnlockTypes::Daily_Reward: return "奖励获得";
    // For this kind Price is a level. With Price 10, level 9 shows "解锁于 Lv.10", while level 10
    // offers the hero for an advert, the same limit OnClickBuyLevel applies.
    case UnlockTypes::Level: return level < skin.Price ? Format("解锁于 Lv.{0}", price) : "Get <sprite=4>";
    // Kinds without wording of their own, such as Premium, leave the label as it is.
    default: return current;
  }
}

void CharacterShopCtrl::SetLabel(const std::string& text) {
  if (Text* label = _txtPrice.get()) label->SetText(text);
}

// Reached through a slot's callback. It copies the hero and index for the unlock button to use
// later, since the slot may be refilled by then.
void CharacterShopCtrl::OnClickSkin(const SkinCharacter& skin, int id) {
  _cacheSkin = skin;
  _cacheID = id;
  _previewed = true;
  for (size_t i = 0; i < _listSkin.size(); ++i)
    if (ItemSkin* slot = _listSkin[i].get()) slot->OnSelect(static_cast<int>(i) == id);
  HeroLook::Wear(_mainSkin.get(), skin.TypeHero);
  if (Text* name = _txtName.get()) name->SetText(skin.HeroName);
  const bool open = HeroLook::IsOpen(skin.TypeHero);
  if (UIButton* unlock = _btnUnlock.get()) unlock->SetInteractable(!open);
  // Previewing a locked hero leaves the stored selection untouched.
  if (open) PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, static_cast<int>(skin.TypeHero));
  SetLabel(PriceLabel(skin, PlayerLevel(), _txtPrice ? _txtPrice->text() : std::string()));
}

// _previewed guards the time before the first touch, when _cacheSkin is not yet a catalogue row.
// Coin, advert and level heroes are paid for here; spin and daily reward only lead to another
// screen, and the remaining kinds do nothing.
void CharacterShopCtrl::OnClickUnlock() {
  // The button is switched off while an open hero is previewed; a binding
  // that still reaches here must not pay twice.
  if (!_previewed || HeroLook::IsOpen(_cacheSkin.TypeHero)) return;
  switch (_cacheSkin.TypeOpen) {
    case UnlockTypes::Coin: OnClickBuyCoin(); break;
    case UnlockTypes::Ads: OnClickBuyAds(); break;
    case UnlockTypes::Level: OnClickBuyLevel(); break;
    case UnlockTypes::Spin:
      if (GameController* gc = GameController::Instance) gc->OnDirectToSpin();
      break;
    case UnlockTypes::Daily_Reward:
      if (GameController* gc = GameController::Instance) gc->OnDirectToReward();
      break;
    default: break;
  }
}

void CharacterShopCtrl::OnClickBuyCoin() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  // A balance equal to the price is enough: 500 coins buy a 500-coin hero and leave 0.
  if (gc->CurrentCoin() < _cacheSkin.Price) {
    gc->OnShowAndHideGuide("Not Enough Coin !");
    return;
  }
  gc->OnChangeCoin(-_cacheSkin.Price);
  OnOpenHero();
}

void CharacterShopCtrl::OnClickBuyAds() {
  // The reward belongs to the hero asked for, even if the preview moved on.
  Ref<CharacterShopCtrl> self(this);
  const SkinCharacter hero = _cacheSkin;
  const int id = _cacheID;
  ServiceCalls::ShowReward(
      [self, hero, id] {
        // Counts the advert just watched. With Price 3 and 2 stored, this one makes 3 and opens
        // the hero at once, without storing the 3.
        const int count = ShopWatched(hero.TypeHero) + 1;
        CharacterShopCtrl* shop = self.get();
        if (count >= hero.Price) return OpenPaidHero(shop, hero, id);
        // Stored before the shop is checked, so an advert finished after the panel is gone still
        // counts.
        PlayerPrefs::SetInt(Keys::HeroAds(hero.TypeHero), count);
        if (!shop) return;
        // The label belongs to the hero on preview, so it changes only if that is still the hero
        // the advert was for.
        if (shop->_cacheSkin.TypeHero == hero.TypeHero)
          shop->SetLabel(Format("{0}/{1} <sprite=4>", std::to_string(count), std::to_string(hero.Price)));
        // After a tab change this slot may hold another hero, so it is redrawn with its own skin
        // and not with the captured one.
        if (id >= 0 && id < static_cast<int>(shop->_listSkin.size()))
          if (ItemSkin* slot = shop->_listSkin[id].get()) slot->OnSetSkin(slot->mySkin());
      },
      RewardType::Unlock_Hero);
}

// Needs both the level and one advert: the level only allows the claim, and the hero opens in the
// reward callback.
void CharacterShopCtrl::OnClickBuyLevel() {
  if (PlayerLevel() < _cacheSkin.Price) {
    if (GameController* gc = GameController::Instance)
      gc->OnShowAndHideGuide(Format("解锁英雄于 lv.{0} !", std::to_string(_cacheSkin.Price)));
    return;
  }
  Ref<CharacterShopCtrl> self(this);
  const SkinCharacter hero = _cacheSkin;
  const int id = _cacheID;
  ServiceCalls::ShowReward(
      [self, hero, id] { OpenPaidHero(self.get(), hero, id); },
      RewardType::Claim_Skin);
}

void CharacterShopCtrl::OpenPaidHero(CharacterShopCtrl* shop, const SkinCharacter& hero, int id) {
  if (shop) {
    // OnOpenHero works from the cached pair, so the paid hero is put back there first in case
    // another was touched meanwhile.
    shop->_cacheSkin = hero;
    shop->_cacheID = id;
    shop->OnOpenHero();
    return;
  }
  // Without a shop only the stored result matters. These are the same two values OnOpenHero
  // writes, so a change to one place belongs in the other too.
  PlayerPrefs::SetInt(Keys::HeroOpen(hero.TypeHero), 1);
  PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, static_cast<int>(hero.TypeHero));
}

void CharacterShopCtrl::OnOpenHero() {
  if (UiBurst* fx = _fxFirework.get()) fx->Play();
  ShopPlaySound(SoundType::FireWork);
  OnPlayAnim("Win" + std::to_string(Random::Range(1, 3)), "Idle1");
  SetLabel(kSelected);
  // Has to come before OnUnlock below, whose tag is drawn from this flag.
  PlayerPrefs::SetInt(Keys::HeroOpen(_cacheSkin.TypeHero), 1);
  PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, static_cast<int>(_cacheSkin.TypeHero));
  if (UIButton* unlock = _btnUnlock.get()) unlock->SetInteractable(false);
  if (_cacheID >= 0 && _cacheID < static_cast<int>(_listSkin.size()))
    if (ItemSkin* slot = _listSkin[_cacheID].get()) slot->OnUnlock();
}

// Loops `curent` on the preview and changes to `next` after kCelebrations full rounds. Without a
// figure or animation state it does nothing.
void CharacterShopCtrl::OnPlayAnim(const std::string& curent, const std::string& next) {
  SkeletonGraphic* figure = _mainSkin.get();
  AnimationState* state = figure ? figure->animationState() : nullptr;
  if (!state) return;
  std::shared_ptr<TrackEntry> entry = state->SetAnimation(0, curent, true);
  if (!entry) return;
  Ref<SkeletonGraphic> view(figure);
  // Shared, so that copies of the listener go on counting in the same place.
  auto count = std::make_shared<int>(0);
  entry->AddCompleteListener(
      [view, next, count](TrackEntry&) {
        // Rounds 1 and 2 return here and round 3 goes on. Testing for equality makes the change
        // happen once, even if the entry completes again later.
        if (++*count != kCelebrations) return;
        if (SkeletonGraphic* f = view.get())
          if (AnimationState* s = f->animationState()) s->SetAnimation(0, next, true);
      },
      figure);
}
