// The hero panel: the menu's hand-placed view of every hero, one HeroItem per
// hero number under _heroContainer (child i is hero i, because the stored
// "hero-selected" number is used as an entry index). Tapping an open entry
// selects its hero; tapping a locked one unlocks it by its kind. It shares the
// skin shop's stored flags, so a hero opened in one view is open in the other.
// The banner advert is hidden while the panel is open.
#pragma once

#include <string>
#include <vector>

#include "game/flow/Enums.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/ui/PointerEvents.h"
#include "platform/runtime/ui/Text.h"
#include "platform/skeleton/SkeletonGraphic.h"

template <class C>
class ClassBuilder;

class HeroItem : public Behaviour, public IPointerHandler, public IDragHandler {
 public:
  static constexpr float kLabelSize = 70;
  static constexpr float kFlourishMin = 3;
  static constexpr float kFlourishMax = 7;

  static void Reflect(ClassBuilder<HeroItem>& b);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // Drags that start on the entry scroll the panel.
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void OnSelectHero(bool isSelect);
  void OnOpenHero();
  void OnUpdateSkin();
  void OnUnlockHero();

  bool IsOpen = false;
  HeroType heroType() const { return _heroType; }
  UnlockTypes typeUnlock() const { return _typeUnlock; }
  Text* priceText() const { return _txtPrice.get(); }
  bool framed() const { return _objFrame && _objFrame->activeSelf(); }
  float timeFree() const { return _timeFree; }

 private:
  Ref<SkeletonGraphic> _skeleton;
  Ref<Text> _txtPrice;
  Ref<GameObject> _icAds;
  Ref<GameObject> _objFrame;
  Ref<GameObject> _objLock;  // padlock badge, shown while the hero is locked (optional)
  UnlockTypes _typeUnlock = UnlockTypes::Free;
  HeroType _heroType = HeroType::Default;
  int _numberUnlock = 0;
  std::vector<std::string> _anims{"Idle2", "Idle3", "Win1", "Win2", "Win3"};
  float _countTime = 0;
  float _timeFree = 5;
};

class HeroCtrl : public Behaviour {
 public:
  static void Reflect(ClassBuilder<HeroCtrl>& b);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickHero(int n);
  void OnBackToMenu();

  // The banner strip would cover the heroes panel's page buttons, so it is
  // hidden while the panel is open, whichever page shows: a page that opens
  // hides it, and a page that closes brings it back only with the panel.
  static void PageBanner(bool pageShown, const GameObject* panel);

  const std::vector<Ref<HeroItem>>& heroes() const { return _listHero; }

 private:
  Ref<Transform> _heroContainer;
  Ref<GameObject> _panel;  // what the back button closes; this object when unset
  std::vector<Ref<HeroItem>> _listHero;
  bool _built = false;
};
