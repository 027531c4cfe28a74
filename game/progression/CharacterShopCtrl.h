// The skin shop: the whole hero catalogue as a grid of slots in four tabs by
// unlock kind, a large preview of the hero last touched, and one unlock button
// whose label tells that hero's state or price. CharacterShopCtrl drives the
// panel; every slot is an ItemSkin, copied once per catalogue row from the
// template slot placed in the grid.
//
// A hero is open when it is Default or its "hero-opened-" flag is not 0.
// Touching an open hero's slot selects it ("hero-selected", read by the runner
// when it is created); the unlock button pays for a locked one by its kind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/flow/CharacterConfig.h"
#include "game/flow/Enums.h"
#include "game/flow/UIButton.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "game/progression/UiBurst.h"
#include "platform/runtime/ui/Image.h"
#include "platform/runtime/ui/PointerEvents.h"
#include "platform/runtime/ui/Text.h"
#include "platform/skeleton/SkeletonGraphic.h"

template <class C>
class ClassBuilder;

// A slot background: the vertical gradient of the slot's rounded box.
struct BGSprite {
  Color Top = Color::White();
  Color Bottom = Color::White();
  static void Reflect(ClassBuilder<BGSprite>& b);
};

// One slot background per unlock kind.
struct BGItem {
  UnlockTypes Types = UnlockTypes::Free;
  BGSprite BG;
  static void Reflect(ClassBuilder<BGItem>& b);
};

namespace HeroLook {
// The figure's skin: "Skin" + (hero number + 2), "Skin2" for Default.
std::string ShopSkin(HeroType hero);
// Default is an orange stick figure; every other hero is drawn untinted.
Color ShopTint(HeroType hero);
// Puts a skin and tint on a user-interface figure: setup pose, drawn now.
void Dress(SkeletonGraphic* figure, const std::string& skin, Color tint);
// Dresses the figure as the hero.
void Wear(SkeletonGraphic* figure, HeroType hero);
// The open rule every hero view shares.
bool IsOpen(HeroType hero);
}  // namespace HeroLook

class ItemSkin : public Behaviour, public IPointerHandler, public IDragHandler {
 public:
  using SelectEvent = std::function<void(const SkinCharacter&, int)>;

  static void Reflect(ClassBuilder<ItemSkin>& b);

  void Awake() override;
  // Drags that start on the slot scroll the grid it sits in.
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  // The slot's own button: hands the shop this slot's hero and index.
  void OnClickSkin();
  void OnSetID(SelectEvent evt, int id);
  void OnSelect(bool isSelect);
  void OnSetSkin(const SkinCharacter& skin);
  void OnUnlock();

  const SkinCharacter& mySkin() const { return _mySkin; }
  int myID() const { return _myID; }
  bool locked() const;
  bool highlighted() const;
  // The small tag under the figure: its price, advert count or level, or a
  // tick once the hero is open (empty without a tag label).
  std::string tagText() const;

 private:
  void UpdateTag();

  Ref<GameObject> _boderLight;
  Ref<GameObject> _maskLock;
  Ref<SkeletonGraphic> _skelHero;
  Ref<Image> _imgBG;
  std::vector<BGItem> _allBG;
  Ref<Text> _txtTag;
  SkinCharacter _mySkin;
  int _myID = 0;
  SelectEvent _evtSelect;
  bool _hasSkin = false;
};

class CharacterShopCtrl : public Behaviour {
 public:
  static constexpr int kCelebrations = 3;  // win animations before the preview idles
  static constexpr float kTabChosenScale = 1.2f;  // the chosen tab stands out by this much
  static constexpr float kTabScaleSeconds = 0.2f;
  static constexpr float kTabIconFaded = 0.6f;  // alpha of the other tabs' icons

  static void Reflect(ClassBuilder<CharacterShopCtrl>& b);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickQuerySkin(int n);
  void OnQuerySkin(UnlockTypes type);
  void OnClickSkin(const SkinCharacter& skin, int id);
  void OnClickUnlock();
  void OnClickBuyCoin();
  void OnClickBuyAds();
  void OnClickBuyLevel();
  void OnOpenHero();
  // A paid advert's hero is opened (and selected) whether or not the shop
  // that asked for it still exists.
  static void OpenPaidHero(CharacterShopCtrl* shop, const SkinCharacter& hero, int id);
  void OnPlayAnim(const std::string& curent, const std::string& next);

  // The label under the preview for `skin` as the shop shows it.
  static std::string PriceLabel(const SkinCharacter& skin, int level, const std::string& current);

  // For tests, tools and the dump.
  const std::vector<Ref<ItemSkin>>& slots() const { return _listSkin; }
  const SkinCharacter& cacheSkin() const { return _cacheSkin; }
  int cacheID() const { return _cacheID; }
  int tab() const { return _tab; }
  Text* priceText() const { return _txtPrice.get(); }
  UIButton* unlockButton() const { return _btnUnlock.get(); }
  SkeletonGraphic* preview() const { return _mainSkin.get(); }

 private:
  void StyleTabs(int n);
  void SetLabel(const std::string& text);

  const CharacterConfig* _config = nullptr;
  Ref<ItemSkin> _prfSkin;
  std::vector<Ref<UIButton>> _btnQuerySkin;
  Ref<SkeletonGraphic> _mainSkin;
  Ref<Text> _txtPrice;
  Ref<UIButton> _btnUnlock;
  Ref<UiBurst> _fxFirework;  // drawn in the panel's canvas, over the preview
  Ref<Text> _txtName;  // the previewed hero's display name, when placed
  Color _tabOn = Color(253 / 255.0f, 190 / 255.0f, 19 / 255.0f, 1);  // gold, the chosen tab
  Color _tabOff = Color(137 / 255.0f, 98 / 255.0f, 0, 1);             // dark gold, the others
  std::vector<Ref<ItemSkin>> _listSkin;
  SkinCharacter _cacheSkin;
  int _cacheID = 0;
  int _tab = 0;
  bool _previewed = false;
  bool _built = false;
};
