// PrizeItem: one gift box of the best-prize panel. A closed box wiggles now
// and then; claimed, it opens and pays coins (one time in ten) or the lowest
// hero not yet open. A free box claims at once; once the panel's free box
// has paid, the others ask for a rewarded advert.
#pragma once

#include <functional>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

template <class C>
class ClassBuilder;
class Animator;
class SkeletonGraphic;
class Text;
class UIButton;
class UiBurst;

class PrizeItem : public Behaviour {
 public:
  static constexpr int kCoinChance = 10;  // draws below this pay coins
  static constexpr int kFirstHero = 1;    // the heroes a box may open, by number
  static constexpr int kLastHero = 49;

  static void Reflect(ClassBuilder<PrizeItem>& b);

  void Start() override;
  void Update() override;

  // Closed and free again (every showing of the panel).
  void OnInitGift();
  // Closed boxes now cost an advert.
  void OnChange2WatchAds();
  // The claim button.
  void OnGetReward();
  void OnReward();
  Routine IEReward();
  void OnSetEvt(std::function<void()> evt) { _evtGetReward = std::move(evt); }

  // The lowest hero from 1 to 49 not yet open, or -1 when all are.
  static int NextLockedHero();

  bool isFree() const { return _isFree; }
  bool hasReward() const { return _hasReward; }

 private:
  Ref<Animator> _animGift;
  Ref<Text> _txtCoinReward;
  Ref<SkeletonGraphic> _skelSkin;
  Ref<UIButton> _btnClaim;
  Ref<UiBurst> _fxConfety;
  bool _isFree = true;
  bool _hasReward = false;
  float _countMotion = 0;
  float _timeMotion = 5;
  std::function<void()> _evtGetReward;
};
